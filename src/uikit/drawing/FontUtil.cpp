/*
 * Builds LOGFONT records for the dialog, menu, GUI and icon-title fonts, makes fonts from some of
 * them, and does small jobs on windows, such as sizing a label to its text. The dialog path runs
 * from the screen's DPI and character set into a LOGFONT and from there into a font handle.
 * CSelectObject remembers what a DC held before, and FitStaticToText relies on it while measuring.
 * The Write functions turn records into text.
 */
#include "uikit/drawing/FontUtil.h"

#include <cwchar>
#include <string>

namespace {

constexpr int kDialogFontPoints = 9;

// The size the menu font has had since Windows Vista, without the padded
// border of later versions.
constexpr UINT kNonClientMetricsSize = 504;

int ScreenDialogFontHeight()
{
    const HDC dc = GetDC(nullptr);
    // Points become pixels as 9 * DPI / 72, so 96 DPI gives -12 and 144 DPI gives -18. The minus
    // sign asks for a character height, not a cell height.
    const int height = -MulDiv(kDialogFontPoints, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(nullptr, dc);
    return height;
}

BYTE ScreenTextCharset()
{
    const HDC dc = GetDC(nullptr);
    // A fresh screen DC has the system font selected, so this is that font's character set.
    const int charset = GetTextCharset(dc);
    ReleaseDC(nullptr, dc);
    return static_cast<BYTE>(charset);
}

}  // namespace

HRESULT CreateDialogFont(HFONT& font)
{
    LOGFONTW logFont;
    InitDialogLogFont(logFont);
    font = CreateFontIndirectW(&logFont);
    return font ? S_OK : E_FAIL;
}

void InitDialogLogFont(LOGFONTW& logFont)
{
    InitDialogLogFont(logFont, ScreenDialogFontHeight());
}

void InitDialogLogFont(LOGFONTW& logFont, int height)
{
    logFont = {};
    logFont.lfHeight = height;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = ScreenTextCharset();
    logFont.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpynW(logFont.lfFaceName, L"MS Shell Dlg", LF_FACESIZE);
}

void GetDefaultGuiLogFont(LOGFONTW& logFont)
{
    logFont = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
}

bool GetMenuLogFont(HFONT font, LOGFONTW& logFont)
{
    // GetObjectW returns the number of bytes stored, so anything but the full size means the
    // handle did not yield a complete LOGFONTW.
    if (font)
        return GetObjectW(font, sizeof(logFont), &logFont) == sizeof(logFont);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = kNonClientMetricsSize;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0))
        return false;
    logFont = metrics.lfMenuFont;
    return true;
}

bool IsSameLogFont(const LOGFONTW& a, const LOGFONTW& b)
{
    // Compared field by field because a memcmp would also see the characters after the face name's
    // terminator, which may differ between equal fonts.
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement
           && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic
           && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet
           && a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision
           && a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily
           && wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

void GetIconTitleLogFont(LOGFONTW& logFont)
{
    logFont = {};
    SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(logFont), &logFont, 0);
}

HFONT FindWindowFont(HWND window)
{
    // A window that uses the system font answers 0 and is passed over. GetParent gives the owner
    // of an owned popup, so the search can continue from a dialog into its owner window.
    for (; window; window = GetParent(window)) {
        if (const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)))
            return font;
    }
    return nullptr;
}

HFONT CreateUnderlinedFont(HWND window, HFONT& font)
{
    font = nullptr;
    LOGFONTW logFont{};
    const auto current = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    // No font from WM_GETFONT means the window draws with the system font, so that one is
    // underlined instead.
    if (!GetObjectW(current ? static_cast<HGDIOBJ>(current) : GetStockObject(SYSTEM_FONT), sizeof(logFont), &logFont))
        return nullptr;
    logFont.lfUnderline = TRUE;
    font = CreateFontIndirectW(&logFont);
    return font;
}

void FitStaticToText(HWND control)
{
    const HDC dc = GetDC(control);
    if (!dc)
        return;
    TEXTMETRICW metrics{};
    RECT rect{};
    {
        // The inner block ends before ReleaseDC so that the DC has its old font back when it is
        // released.
        const CSelectObject font(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc, &metrics);
        // One extra character holds the terminator; the resize then cuts the string to what was
        // really copied. For "Name" the buffer has 5 characters and the text ends up with 4.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        GetWindowRect(control, &rect);
        // GetWindowRect answers in screen coordinates, while MoveWindow expects the parent's
        // client coordinates. The RECT is mapped as two points.
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
        const RECT start = rect;
        // DT_CALCRECT draws nothing and only resizes the rectangle; of its result just the right
        // edge is kept, the other three come from start.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT);
        rect.left = start.left;
        rect.top = start.top;
        rect.bottom = start.bottom;
    }
    ReleaseDC(control, dc);
    // An italic font leans past the measured box.
    const LONG right = rect.right + (metrics.tmItalic ? metrics.tmHeight / 2 : 0);
    // With text 60 pixels wide and a font height of 16, an italic font gives a width of 68, an
    // upright one 60.
    MoveWindow(control, rect.left, rect.top, right - rect.left, rect.bottom - rect.top, TRUE);
}

void ClearDefPushButtonStyle(HWND button)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
    // Bit 0 turns BS_PUSHBUTTON (0) into BS_DEFPUSHBUTTON (1). It belongs to the button type, so
    // this is for push buttons only: an automatic check box (3) would become a plain one (2).
    SendMessageW(button, BM_SETSTYLE, style & 0xFFFE, TRUE);
}

CSelectObject::CSelectObject(HDC dc, HGDIOBJ object)
{
    Select(dc, object);
}

CSelectObject::~CSelectObject()
{
    Restore();
}

void CSelectObject::Select(HDC dc, HGDIOBJ object)
{
    // The previous object is recorded only on entering a DC. Later selections into the same DC
    // leave m_previous alone, so Restore brings back the object from before the first one.
    if (dc != m_dc) {
        Restore();
        m_dc = dc;
        if (m_dc)
            m_previous = SelectObject(m_dc, object);
        return;
    }
    if (m_dc)
        SelectObject(m_dc, object);
}

void CSelectObject::Restore()
{
    if (m_dc && m_previous)
        SelectObject(m_dc, m_previous);
    m_dc = nullptr;
    m_previous = nullptr;
}

void WriteLogFont(std::wostream& out, const LOGFONTW& f)
{
    out << f.lfFaceName << L"[" << int(f.lfCharSet) << L"]" << L", H:" << f.lfHeight << L", W:" << f.lfWidth
        << L", Es:" << f.lfEscapement << L", Or:" << f.lfOrientation << L", Wg:" << f.lfWeight << L", It:"
        << int(f.lfItalic) << L", Un:" << int(f.lfUnderline) << L", St:" << int(f.lfStrikeOut) << L", Op:"
        << int(f.lfOutPrecision) << L", Cp:" << int(f.lfClipPrecision) << L", Qa:" << int(f.lfQuality)
        << L", Paf:" << int(f.lfPitchAndFamily);
}

void WriteTextMetric(std::wostream& out, const TEXTMETRICW& m)
{
    // The first, last, default and break characters are written as characters, the fields cast to
    // int as numbers.
    out << L"H: " << m.tmHeight << L", A: " << m.tmAscent << L", D: " << m.tmDescent << L", IL: "
        << m.tmInternalLeading << L", EL: " << m.tmExternalLeading << L", Ave: " << m.tmAveCharWidth << L", Max: "
        << m.tmMaxCharWidth << L", W: " << m.tmWeight << L", Oh: " << m.tmOverhang << L", AX: "
        << m.tmDigitizedAspectX << L", AY: " << m.tmDigitizedAspectY << L", FC: " << m.tmFirstChar << L", LC: "
        << m.tmLastChar << L", DC: " << m.tmDefaultChar << L", BC: " << m.tmBreakChar << L", I: " << int(m.tmItalic)
        << L", U: " << int(m.tmUnderlined) << L", S: " << int(m.tmStruckOut) << L", PF: "
        << int(m.tmPitchAndFamily) << L", CS: " << int(m.tmCharSet);
}

void WriteVector3(std::wostream& out, const float (&vector)[3])
{
    out << L"(" << vector[0] << L", " << vector[1] << L", " << vector[2] << L")";
}
