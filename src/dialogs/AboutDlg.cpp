/*
 * Fills the about dialog from GetAppInfo and makes a static control act as a link, with its own
 * font, colour, cursor and click. The dialog owns the underlined font: it is made when the dialog
 * opens, made again after a DPI change and freed in the destructor. In both places a new font goes
 * onto the link before ReplaceLinkFont deletes the old one, so the control never draws with a
 * deleted font.
 */
#include "dialogs/AboutDlg.h"

#include "foundation/AppInfo.h"
#include "foundation/Exception.h"
#include "foundation/HelpAddress.h"
#include "uikit/drawing/DlgIcon.h"
#include "uikit/drawing/FontUtil.h"
#include "uikit/windows/WindowUtil.h"

CAboutDlg::~CAboutDlg()
{
    if (m_icon)
        ::DestroyIcon(m_icon);
    ReplaceLinkFont(nullptr);
}

// For the bytes 0xFF and 0x02 the shared bits are 0x02 and the differing ones 0xFD, masked to 0xFC
// and halved to 0x7E, together 0x80. The mask clears the lowest bit of each byte, which the shift
// would otherwise push into the byte below.
COLORREF CAboutDlg::MixColors(COLORREF a, COLORREF b)
{
    // The shared bits plus half the differing ones: no byte carries into the next.
    return (a & b) + (((a ^ b) & 0xFEFEFEFE) >> 1);
}

BOOL CAboutDlg::OnInitDialog(HWND, LPARAM)
{
    CenterWindow();
    ShowIcon();
    const AppInfo& info = GetAppInfo();
    SetWindowTextString(GetDlgItem(kVersionId), info.GetVersionString());
    if (const HWND legalNotice = GetDlgItem(kLegalNoticeId))
        SetWindowTextString(legalNotice, info.m_legalNotice);
    HFONT underlined = nullptr;
    CreateUnderlinedFont(m_hWnd, underlined);
    if (!info.m_homepage.empty()) {
        SetWindowTextString(GetDlgItem(kLinkId), info.m_homepage);
        UnderlineLink(underlined);
    }
    // Without a homepage the link does not use the font, but it is handed over here all the same
    // so that it gets freed.
    ReplaceLinkFont(underlined);
    return TRUE;
}

LRESULT CAboutDlg::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // wParam is the window under the cursor; for others than the link, handled = FALSE leaves the
    // cursor to default processing.
    if (reinterpret_cast<HWND>(wParam) != GetDlgItem(kLinkId)) {
        handled = FALSE;
        return FALSE;
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

HBRUSH CAboutDlg::OnCtlColorStatic(HDC dc, HWND control)
{
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    ::SetTextColor(dc, control == GetDlgItem(kLinkId) ? MixColors(::GetSysColor(COLOR_HIGHLIGHT), text) : text);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    // A system colour brush belongs to the system, so nobody has to delete it.
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

// Unlike the first show, the link is underlined whether or not there is a
// homepage address.
void CAboutDlg::OnDpiChanged()
{
    ShowIcon();
    HFONT underlined = nullptr;
    CreateUnderlinedFont(m_hWnd, underlined);
    UnderlineLink(underlined);
    ReplaceLinkFont(underlined);
}

LRESULT CAboutDlg::OnLinkClicked(WORD, WORD, HWND, BOOL&)
{
    std::wstring address;
    // The address is the text the link shows, so OnInitDialog's text is also what gets opened.
    GetWindowTextString(GetDlgItem(kLinkId), address);
    TrimIf(address, IsSpaceOrCr);
    try {
        OpenHelpAddress(address);
    } catch (const my::CException&) {
        ::MessageBeep(MB_OK);
    }
    return 0;
}

void CAboutDlg::ShowIcon()
{
    SetDlgIcon(GetDlgItem(kIconId), m_icon, MAKEINTRESOURCEW(GetAppInfo().m_iconId));
}

void CAboutDlg::UnderlineLink(HFONT font)
{
    const HWND link = GetDlgItem(kLinkId);
    ::SendMessageW(link, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    FitStaticToText(link);
}

// Takes ownership of the font; null just frees the current one, and passing the same font again
// deletes nothing.
void CAboutDlg::ReplaceLinkFont(HFONT font)
{
    if (m_linkFont && m_linkFont != font)
        ::DeleteObject(m_linkFont);
    m_linkFont = font;
}
