/*
 * Turns a setting of face, style bits and size into GDI and GDI+ fonts, and takes sizes and
 * metrics back from them. Sizes are pixels at 96 dpi with the sign GDI gives lfHeight: negative
 * for character height, positive for cell height. The creating methods end in GetLogFont, which
 * reads the setting through its getters, and CSimpleFontSettingEx can take its face from a parent.
 * Where the sign does not match the height asked for, a font is made and measured.
 */
#include "uikit/drawing/FontSetting.h"

#include "uikit/windows/Dpi.h"

namespace {

int HeightForDpi(int height, int dpi)
{
    // -12 at 144 dpi becomes -18; a dpi of 0 or less leaves the height as it is.
    return dpi > 0 ? MulDiv(height, dpi, 96) : height;
}

// Makes the font at height and reads its metrics on the screen DC; the DC,
// the selection and the font are released on every path.
bool MeasureFont(const CSimpleFontSetting& setting, int height, TEXTMETRICW& metrics)
{
    // Zeroed first, so a caller that ignores the result, such as GetTextMetrics, gets zeros when
    // no font can be made.
    metrics = {};
    HFONT font = nullptr;
    if (!setting.CreateFont(font, height))
        return false;
    bool measured = false;
    if (const HDC dc = GetDC(nullptr)) {
        const HGDIOBJ previous = SelectObject(dc, font);
        measured = GetTextMetricsW(dc, &metrics) != FALSE;
        // A font must not be deleted while it is selected, so the old one goes back first.
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
    }
    DeleteObject(font);
    if (!measured)
        metrics = {};
    return measured;
}

void GetSystemLogFont(int source, LOGFONTW& logFont)
{
    logFont = {};
    if (source == 1)
        SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(logFont), &logFont, 0);
    else
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
}

}  // namespace

void CSimpleFontSetting::GetLogFont(LOGFONTW& logFont, int height) const
{
    logFont = {};
    logFont.lfHeight = height;
    const DWORD style = GetStyle();
    logFont.lfWeight = (style & FontStyle::BOLD) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (style & FontStyle::ITALIC) ? 255 : 0;
    logFont.lfUnderline = (style & FontStyle::UNDERLINE) ? 1 : 0;
    logFont.lfStrikeOut = (style & FontStyle::STRIKEOUT) ? 1 : 0;
    // Copies at most 31 characters and the terminator; a longer face name is cut.
    lstrcpynW(logFont.lfFaceName, GetFace().c_str(), LF_FACESIZE);
}

// Compares the stored fields, whereas IsSameFont compares what the getters return.
bool CSimpleFontSetting::operator==(const CSimpleFontSetting& other) const
{
    return m_face == other.m_face && m_style == other.m_style && m_size == other.m_size;
}

bool CSimpleFontSetting::IsSameFont(const CSimpleFontSetting& other) const
{
    return GetFace() == other.GetFace() && GetStyle() == other.GetStyle() && GetSize() == other.GetSize();
}

void CSimpleFontSetting::InitFromSystemFont(int source, int size, bool cellHeight)
{
    LOGFONTW system;
    GetSystemLogFont(source, system);
    m_face = system.lfFaceName;
    m_style = 0;
    // Weights above 400, medium (500) included, become bold, as the style has just one bit for
    // weight.
    if (system.lfWeight > FW_NORMAL)
        m_style |= FontStyle::BOLD;
    if (system.lfItalic)
        m_style |= FontStyle::ITALIC;
    if (system.lfStrikeOut)
        m_style |= FontStyle::STRIKEOUT;

    m_size = size;
    // 0 asks for the system font's own height, brought back to 96 dpi: -18 at 144 dpi gives -12.
    if (m_size == 0) {
        const CDpi* dpi = CDpi::Get();
        m_size = (dpi && dpi->m_dpiY != 0 && dpi->m_dpiY != 96) ? MulDiv(system.lfHeight, 96, dpi->m_dpiY)
                                                                : system.lfHeight;
    }
    TEXTMETRICW metrics;
    // Replaces the character height with the measured cell height, which is positive. This needs
    // the face and style set above; if measuring fails, the negative size stays.
    if (cellHeight && m_size < 0 && MeasureFont(*this, m_size, metrics))
        m_size = metrics.tmHeight;
}

int CSimpleFontSetting::GetPointSize(bool cellHeight) const
{
    const int size = GetSize();
    if (size == 0)
        return 0;
    // The sign already matches the height asked for, so no font is needed: 16 pixels give 12
    // points.
    if (cellHeight && size > 0)
        return MulDiv(size, 72, 96);
    if (!cellHeight && size < 0)
        return MulDiv(-size, 72, 96);
    TEXTMETRICW metrics;
    if (!MeasureFont(*this, size, metrics))
        return 0;
    // The cell height includes the internal leading and the character height does not: 16 with a
    // leading of 3 leaves 13 pixels, which round to 10 points.
    const int height = cellHeight ? metrics.tmHeight : metrics.tmHeight - metrics.tmInternalLeading;
    return MulDiv(height, 72, 96);
}

int CSimpleFontSetting::GetHeightForDpi(int dpi) const
{
    return HeightForDpi(GetSize(), dpi);
}

void CSimpleFontSetting::GetTextMetrics(TEXTMETRICW& metrics) const
{
    MeasureFont(*this, GetSize(), metrics);
}

HFONT CSimpleFontSetting::CreateFont(HFONT& font) const
{
    return CreateFont(font, GetSize());
}

HFONT CSimpleFontSetting::CreateFont(HFONT& font, int height) const
{
    LOGFONTW logFont;
    GetLogFont(logFont, height);
    // The caller owns the new handle and has to delete it. A handle already in font is
    // overwritten, so it must be released beforehand.
    font = CreateFontIndirectW(&logFont);
    return font;
}

HFONT CSimpleFontSetting::CreateFontForDpi(HFONT& font, int dpi) const
{
    return CreateFontForDpi(font, dpi, GetSize());
}

HFONT CSimpleFontSetting::CreateFontForDpi(HFONT& font, int dpi, int height) const
{
    // height is meant at 96 dpi and is scaled once here; CreateFont takes its height as final.
    return CreateFont(font, HeightForDpi(height, dpi));
}

void CSimpleFontSetting::CreateGdiplusFont(CGdiplusFontPtr& font) const
{
    CreateGdiplusFont(font, GetSize());
}

void CSimpleFontSetting::CreateGdiplusFont(CGdiplusFontPtr& font, int height) const
{
    // A holder that already has a font is left alone, even when the height differs; it must be
    // emptied to get a new one.
    if (font)
        return;
    LOGFONTW logFont;
    GetLogFont(logFont, height);
    const HDC dc = GetDC(nullptr);
    auto created = std::make_shared<Gdiplus::Font>(dc, &logFont);
    ReleaseDC(nullptr, dc);
    // A font GDI+ could not make stays out of the holder.
    if (created->GetLastStatus() == Gdiplus::Ok)
        font = std::move(created);
}

void CSimpleFontSetting::CreateGdiplusFontForDpi(CGdiplusFontPtr& font, int dpi) const
{
    CreateGdiplusFont(font, HeightForDpi(GetSize(), dpi));
}

void CSimpleFontSetting::CreateGdiplusFontForDpi(CGdiplusFontPtr& font, int dpi, int height) const
{
    CreateGdiplusFont(font, HeightForDpi(height, dpi));
}

std::wstring CSimpleFontSettingEx::GetFace() const
{
    // m_face counts only with no parent or with m_useCustomFace set; otherwise it is kept but not
    // returned.
    if (m_parent && !m_useCustomFace)
        return m_parent->GetFace();
    return m_face;
}

// Leaves m_parent alone, so with m_useCustomFace off the target goes on taking its face from its
// own parent, not from that of other.
CSimpleFontSettingEx& CSimpleFontSettingEx::AssignKeepParent(const CSimpleFontSettingEx& other)
{
    m_face = other.m_face;
    m_style = other.m_style;
    m_size = other.m_size;
    m_useCustomFace = other.m_useCustomFace;
    return *this;
}

bool CSimpleFontSettingEx::operator==(const CSimpleFontSettingEx& other) const
{
    // The parent is compared as a pointer, so two parents with equal contents still make the
    // settings differ.
    return CSimpleFontSetting::operator==(other) && m_parent == other.m_parent
        && m_useCustomFace == other.m_useCustomFace;
}
