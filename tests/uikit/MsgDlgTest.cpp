#include "uikit/messages/MsgDlg.h"

#include "support/DialogDpiManager.h"
#include "support/DialogDriver.h"
#include "support/MessagePump.h"
#include "support/PngWriter.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr WORD kMessageDialog = 53252;
constexpr int kIcon = 53283;
const int kReference[14] = {13, 32, 100, 26, 450, 32, 13, 26, 13, 13, 13, 26, 13, 6};

uint32_t SysColorRgb(int index)
{
    const COLORREF c = ::GetSysColor(index);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

HFONT DialogFont(HWND dialog)
{
    return reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
}

// tmHeight and the text's DT_CALCRECT size in the dialog font.
struct CMeasure
{
    int h = 0;
    SIZE text{};
};

CMeasure Measure(HWND dialog, const std::wstring& text, int wrapWidth)
{
    CMeasure m;
    const HDC dc = ::GetDC(dialog);
    const HGDIOBJ old = ::SelectObject(dc, DialogFont(dialog));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    m.h = metrics.tmHeight;
    RECT rect{0, 0, wrapWidth, 65535};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_NOFULLWIDTHCHARBREAK | DT_CALCRECT);
    m.text = {rect.right, rect.bottom};
    ::SelectObject(dc, old);
    ::ReleaseDC(dialog, dc);
    return m;
}

void ExpectRect(const RECT& actual, int left, int top, int width, int height, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.left, left);
    EXPECT_EQ(actual.top, top);
    EXPECT_EQ(actual.right - actual.left, width);
    EXPECT_EQ(actual.bottom - actual.top, height);
}

// The layout of an OK/Cancel message with an icon, from the font's height
// alone; returns the band's top.
int CheckIconOkCancelLayout(HWND dialog, const std::wstring& text)
{
    const int h = Measure(dialog, text, 0).h;
    std::vector<int> s(14);
    for (int k = 0; k < 14; ++k)
        s[k] = static_cast<int>(static_cast<long long>(h) * kReference[k] / 13);
    const int iconSpan = s[10] + s[1];
    const CMeasure m = Measure(dialog, text, s[4] - s[8] - s[6] - iconSpan);
    const int th = std::max<int>(m.text.cy, s[5]);
    const int rowWidth = s[13] + 2 * s[2];
    const int content = std::max<int>(m.text.cx + iconSpan, rowWidth);
    const int band = s[7] + th + s[11];
    const int x = s[6] + (content - rowWidth) / 2;
    ExpectRect(fvt_test::ChildRect(dialog, kIcon), s[6], s[7], s[1], s[1], "icon");
    ExpectRect(fvt_test::ChildRect(dialog, IDOK), x, band + s[12], s[2], s[3], "OK");
    ExpectRect(fvt_test::ChildRect(dialog, IDCANCEL), x + s[2] + s[13], band + s[12], s[2], s[3], "Cancel");
    RECT client{};
    ::GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, content + s[8] + s[6]);
    EXPECT_EQ(client.bottom, s[9] + s[3] + s[12] + band);
    return band;
}

bool IsDefault(HWND dialog, int id)
{
    return (::GetWindowLongPtrW(::GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// The dialog's client as it painted it. Read from the screen it could still
// show a dialog that stood there before: under Wine a window reaches the
// screen a little later, and a test bed without a window manager was seen
// to keep the former dialog's text at the edge of a narrower one.
fvt_test::CPixels PaintedDialog(HWND dialog)
{
    ::UpdateWindow(dialog);
    return fvt_test::CapturePainted(dialog);
}

bool IsShown(HWND dialog, int id)
{
    return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE;
}

// Under Wine the dialog manager keeps its first font whatever WM_SETFONT
// says; this dialog answers WM_GETFONT with the font the test gives it.
class CRefontedMsgDlg : public CMsgDlg
{
public:
    CRefontedMsgDlg() : CMsgDlg(kMessageDialog) {}

    BEGIN_MSG_MAP(CRefontedMsgDlg)
        MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
        CHAIN_MSG_MAP(CMsgDlg)
    END_MSG_MAP()

    LRESULT OnGetFont(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        handled = m_font != nullptr;
        return reinterpret_cast<LRESULT>(m_font);
    }

    HFONT m_font = nullptr;
};

}  // namespace

// The rightmost column holding ink at or after the left column, -1 for none.
int InkRight(const fvt_test::CPixels& pixels, int left, int bottom, uint32_t background)
{
    int right = -1;
    for (int y = 0; y < bottom && y < pixels.height; ++y) {
        for (int x = std::max(left, right + 1); x < pixels.width; ++x) {
            if ((pixels.At(x, y) & 0xFFFFFF) != background)
                right = x;
        }
    }
    return right;
}

// How far right the text's ink reaches from its left edge, drawn unclipped
// in the font at the wrap width.
int ReferenceInkWidth(HFONT font, const std::wstring& text, int wrapWidth)
{
    const int width = wrapWidth + 200;
    const int height = 400;
    const HDC screen = ::GetDC(nullptr);
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT all{0, 0, width, height};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    RECT rect{0, 0, wrapWidth, height};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_NOFULLWIDTHCHARBREAK | DT_NOCLIP);
    int right = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = right + 1; x < width; ++x) {
            if ((::GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF)
                right = x;
        }
    }
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return right + 1;
}

// The family of the font file the dialog font was made from: its face name
// alone would not tell a missing face from its stand-in.
std::wstring FamilyOf(HWND dialog)
{
    const HDC dc = ::GetDC(dialog);
    const HGDIOBJ old = ::SelectObject(dc, DialogFont(dialog));
    std::vector<BYTE> buffer(::GetOutlineTextMetricsW(dc, 0, nullptr));
    std::wstring family;
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (!buffer.empty() && ::GetOutlineTextMetricsW(dc, static_cast<UINT>(buffer.size()), metrics))
        family = reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<size_t>(metrics->otmpFamilyName));
    ::SelectObject(dc, old);
    ::ReleaseDC(dialog, dc);
    return family;
}

namespace {

const std::wstring kLongTexts[] = {
    L"Specified file is not found.\nUse the first file of the folder alternatively",
    L"Z:\\" + std::wstring(300, L'y') + L"\\photo.jpg",
    L"Failed to load XML document - not well-formed (line 12, column 7)\n\nC:\\Users\\yy\\Fotiva64.config",
    L"Specified file is not found.\nUse the first file of the folder alternatively\n\n"
    L"Z:\\home\\someone\\Pictures\\Holidays 2026\\no such photo.jpg\n\n"
    L"Nothing of this name is in Z:\\home\\someone\\Pictures\\Holidays 2026, which is shown from its first "
    L"picture instead.",
};

// Beside the text the dialog keeps a margin a glyph's overhang never fills.
constexpr int kLeastRightMargin = 4;

// The painted text reaches as far as the same text drawn unclipped in the
// dialog's font, and stays inside the dialog's margin.
void ExpectTextWhole(HWND dialog, const CMsgDlg& dlg, const std::wstring& text, const fvt_test::CPixels& pixels)
{
    const RECT textRect = dlg.GetTextRect();
    const int ink = InkRight(pixels, textRect.left, dlg.GetBandTop(), SysColorRgb(COLOR_WINDOW));
    const int width = textRect.right - textRect.left;
    EXPECT_EQ(ink + 1 - textRect.left, ReferenceInkWidth(DialogFont(dialog), text, width));
    EXPECT_GE(pixels.width - 1 - ink, kLeastRightMargin) << "the text touches the dialog's right edge";
}

}  // namespace

// The dialog leaves a DPI change to the dialog manager, which gives it a
// font for the new DPI (Wine's sends no WM_DPICHANGED and scales nothing:
// the stand-in does what Windows documents), and then lays itself out in
// that font with the text whole.
TEST(CMsgDlg, LaysOutByTheFontHeightAndAgainAfterADpiChange)
{
    // A shared icon keeps the size it was first loaded at, as after a system
    // message box: the dialog's icon still takes the font's size.
    ::LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, 48, 48, LR_SHARED);
    CMsgDlg msgDlg(kMessageDialog);
    const std::wstring& text = kLongTexts[0];
    // Outlives the dialog, whose controls keep the manager's font.
    std::unique_ptr<fvt_test::CDialogDpiManager> manager;
    fvt_test::CDialogDriver driver;
    driver.Then(L"Layout", [&](HWND dialog) {
        EXPECT_TRUE(IsShown(dialog, kIcon));
        const int band = CheckIconOkCancelLayout(dialog, text);
        const fvt_test::CPixels pixels = PaintedDialog(dialog);
        EXPECT_PIXEL(pixels, pixels.width - 3, band - 3, SysColorRgb(COLOR_WINDOW));
        EXPECT_PIXEL(pixels, pixels.width - 3, band + 3, SysColorRgb(COLOR_BTNFACE));

        const int h = Measure(dialog, text, 0).h;
        manager = std::make_unique<fvt_test::CDialogDpiManager>(dialog, 96);
        EXPECT_TRUE(manager->ChangeDpi(192)) << "the dialog kept WM_DPICHANGED from the dialog manager";
        fvt_test::PumpMessages();
        EXPECT_NEAR(Measure(dialog, text, 0).h, 2 * h, 1);
        CheckIconOkCancelLayout(dialog, text);
        ExpectTextWhole(dialog, msgDlg, text, PaintedDialog(dialog));
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(msgDlg.Run(nullptr, text, L"Layout", MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
}

// Under Wine a line's glyphs reach past the width the text measures: drawn
// clipped to it, "alternatively" lost its "y" and a long path its last
// letters. The dialog font is the test prefixes' own face, whatever fonts
// the machine has.
TEST(CMsgDlg, TheTextIsNeverClipped)
{
    CMsgDlgMsg msg(kMessageDialog);
    for (const std::wstring& text : kLongTexts) {
        SCOPED_TRACE(testing::Message() << text.size());
        fvt_test::CDialogDriver driver;
        driver.Then(L"Clip", [&](HWND dialog) {
            EXPECT_EQ(FamilyOf(dialog), L"Liberation Sans");
            ExpectTextWhole(dialog, msg.m_dlg, text, PaintedDialog(dialog));
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(msg.ShowMessage(text, L"Clip", MB_OK | MB_ICONERROR), IDOK);
        EXPECT_TRUE(driver.Finished());
    }
}

namespace {

// Keeps a picture of what a test saw in the folder "shots" beside the test
// program, for a person to look at; the checks do not depend on it.
void SaveShot(const fvt_test::CPixels& pixels, const std::wstring& name)
{
    fvt_test::CPngFrame frame{pixels.width, pixels.height, pixels.bits};
    for (uint32_t& pixel : frame.pixels)
        pixel |= 0xFF000000;
    wchar_t program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    const std::filesystem::path folder = std::filesystem::path(program).parent_path() / L"shots";
    std::filesystem::create_directories(folder);
    const std::string png = fvt_test::WritePng({frame});
    std::ofstream(folder / (name + L".png"), std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
}

// The folder of the font set the test prefix is given (scripts/wine-fonts.conf,
// named by FONTCONFIG_FILE), as Wine shows the Linux root: drive Z:. Empty
// when no font set is given.
std::wstring FontSetFolder()
{
    const wchar_t* config = ::_wgetenv(L"FONTCONFIG_FILE");
    if (!config || !*config)
        return L"";
    std::wstring path = L"Z:" + std::filesystem::path(config).parent_path().wstring();
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

}  // namespace

// Other machines give the dialog font other sans faces (the sets Ghostscript,
// DejaVu and Noto bring); in each, the dialog measures and draws with that
// one face and shows every line whole. DejaVu Sans is a face of the test
// prefix's font set; the others lie beside it, in a folder the prefix does
// not load, so that it never chooses them.
TEST(CMsgDlg, EveryLineIsWholeInTheSansFacesOfOtherFontSets)
{
    struct CFace
    {
        const wchar_t* file;  // in the font set's folder
        const wchar_t* family;
        const char* package;  // the Debian package scripts/setup installs it from
        const wchar_t* shot;
    };
    const CFace faces[] = {
        {L"wine-fonts-other-sets\\NimbusSans-Regular.otf", L"Nimbus Sans", "fonts-urw-base35", L"msgdlg-nimbus-sans"},
        {L"wine-fonts\\DejaVuSans.ttf", L"DejaVu Sans", "fonts-dejavu-core", L"msgdlg-dejavu-sans"},
        {L"wine-fonts-other-sets\\NotoSans-Regular.ttf", L"Noto Sans", "fonts-noto-core", L"msgdlg-noto-sans"},
    };
    const std::wstring folder = FontSetFolder();
    ASSERT_FALSE(folder.empty()) << "no font set given (FONTCONFIG_FILE): run the test through scripts/test";
    const HDC screen = ::GetDC(nullptr);
    const int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    for (const CFace& face : faces) {
        SCOPED_TRACE(testing::Message() << face.family);
        const std::wstring file = folder + L"\\" + face.file;
        if (::AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr) == 0) {
            ADD_FAILURE() << "the face is missing from the test prefix's font set: " << testing::PrintToString(file)
                          << " (scripts/setup installs it with " << face.package << ")";
            continue;
        }
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        ::lstrcpynW(logFont.lfFaceName, face.family, LF_FACESIZE);
        const HFONT font = ::CreateFontIndirectW(&logFont);
        for (size_t i = 0; i < std::size(kLongTexts); ++i) {
            CRefontedMsgDlg dlg;
            dlg.m_font = font;
            fvt_test::CDialogDriver driver;
            driver.Then(L"Face", [&](HWND dialog) {
                EXPECT_EQ(FamilyOf(dialog), face.family);
                const fvt_test::CPixels pixels = PaintedDialog(dialog);
                ExpectTextWhole(dialog, dlg, kLongTexts[i], pixels);
                SaveShot(pixels, face.shot + std::to_wstring(i + 1));
                ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            });
            EXPECT_EQ(dlg.Run(nullptr, kLongTexts[i], L"Face", MB_OK | MB_ICONERROR), IDOK);
            EXPECT_TRUE(driver.Finished());
        }
        ::DeleteObject(font);
        ::RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
    }
}

TEST(CMsgDlg, ShowsTheTypesButtonsWithItsDefault)
{
    CMsgDlgMsg msg(kMessageDialog);
    fvt_test::CDialogDriver driver;
    driver.Then(L"Three", [](HWND dialog) {
        for (const int id : {IDYES, IDNO, IDCANCEL})
            EXPECT_TRUE(IsShown(dialog, id)) << id;
        for (const int id : {IDOK, IDABORT, IDRETRY, IDIGNORE, IDTRYAGAIN, IDCONTINUE})
            EXPECT_FALSE(IsShown(dialog, id)) << id;
        EXPECT_TRUE(IsDefault(dialog, IDCANCEL));
        EXPECT_FALSE(IsDefault(dialog, IDYES));
        EXPECT_FALSE(IsDefault(dialog, IDNO));
        EXPECT_FALSE(IsShown(dialog, kIcon));
        // Tab order: right behind the icon control, in the set's order.
        const HWND yes = ::GetWindow(::GetDlgItem(dialog, kIcon), GW_HWNDNEXT);
        EXPECT_EQ(yes, ::GetDlgItem(dialog, IDYES));
        EXPECT_EQ(::GetWindow(yes, GW_HWNDNEXT), ::GetDlgItem(dialog, IDNO));
        ::PostMessageW(dialog, WM_COMMAND, IDNO, 0);
    });
    EXPECT_EQ(msg.ShowMessage(L"Save?", L"Three", MB_YESNOCANCEL | MB_DEFBUTTON3), IDNO);

    driver.Then(L"Escape", [](HWND dialog) {
        EXPECT_TRUE(IsShown(dialog, IDYES));
        EXPECT_FALSE(IsShown(dialog, IDCANCEL));
        ::PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(msg.ShowMessage(L"Go on?", L"Escape", MB_YESNO), IDCANCEL);

    // Button groups past the table show OK alone.
    driver.Then(L"Odd", [](HWND dialog) {
        EXPECT_TRUE(IsShown(dialog, IDOK));
        EXPECT_FALSE(IsShown(dialog, IDCANCEL));
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(msg.ShowMessage(L"Odd", L"Odd", 9), IDOK);
    EXPECT_TRUE(driver.Finished());
}

TEST(CMsgDlg, AMessageDuringAnOpenOneGetsADialogOfItsOwn)
{
    CMsgDlgMsg msg(kMessageDialog);
    int inner = 0;
    HWND outerDialog = nullptr;
    fvt_test::CDialogDriver driver;
    driver.Then(L"Outer", [&](HWND dialog) {
        outerDialog = dialog;
        inner = msg.ShowMessage(L"A timer failed", L"Inner", MB_OK | MB_ICONERROR);
        std::wstring caption(16, L'\0');
        caption.resize(::GetWindowTextW(dialog, caption.data(), 16));
        EXPECT_EQ(caption, L"Outer");
        ::PostMessageW(dialog, WM_COMMAND, IDYES, 0);
    });
    driver.Then(L"Inner", [&](HWND dialog) {
        EXPECT_NE(dialog, outerDialog);
        EXPECT_EQ(::GetWindow(dialog, GW_OWNER), outerDialog);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(msg.ShowMessage(L"Continue?", L"Outer", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(inner, IDOK);
    EXPECT_TRUE(driver.Finished());
}
