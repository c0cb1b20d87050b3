#pragma once

#include "resources/Dialogs.h"
#include "atl/AtlCrack.h"
#include "dialogs/CloseCmdHandler.h"
#include "resources/CommandIds.h"
#include "uikit/dialog_templates/TemplateDlg.h"
#include "uikit/windows/DialogDpi.h"

#include <windows.h>

// The program's icon, its title with version and platform, the legal notice
// of its version resource and a link to the homepage, which the shell opens
// when clicked. The link is underlined, coloured and shows the hand cursor.
class CAboutDlg : public CTemplateDlgImpl<CAboutDlg>, public CDialogDpiImpl<CAboutDlg>
{
public:
    static constexpr WORD IDD = IDD_ABOUT;
    static constexpr int kIconId = IDC_DIALOG_ICON;
    static constexpr int kVersionId = IDC_ABOUT_VERSION;
    static constexpr int kLegalNoticeId = IDC_ABOUT_LEGAL;
    static constexpr int kLinkId = ID_OPEN_HOMEPAGE;  // the link opens the homepage

    CAboutDlg() = default;
    ~CAboutDlg() override;
    CAboutDlg(const CAboutDlg&) = delete;
    CAboutDlg& operator=(const CAboutDlg&) = delete;

    // Each byte the average of the two, rounded down.
    static COLORREF MixColors(COLORREF a, COLORREF b);

    BEGIN_MSG_MAP_EX(CAboutDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MSG_WM_CTLCOLORSTATIC(OnCtlColorStatic)
        CHAIN_MSG_MAP(CDialogDpiImpl<CAboutDlg>)
        COMMAND_ID_HANDLER(kLinkId, OnLinkClicked)
        CLOSE_CMD_HANDLER(EndDialog)
    END_MSG_MAP()

private:
    friend class CDialogDpiImpl<CAboutDlg>;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    LRESULT OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    HBRUSH OnCtlColorStatic(HDC dc, HWND control);
    // After the dialog manager scaled the dialog: the icon at its control's
    // new size, the link underlined in the new dialog font.
    void OnDpiChanged();
    LRESULT OnLinkClicked(WORD, WORD, HWND, BOOL&);

    void ShowIcon();
    // Puts the underlined dialog font on the link and widens it to its text.
    void UnderlineLink(HFONT font);
    void ReplaceLinkFont(HFONT font);

    HFONT m_linkFont = nullptr;
    HICON m_icon = nullptr;
};
