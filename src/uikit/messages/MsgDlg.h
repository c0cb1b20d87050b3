#pragma once

#include "atl/AtlCrack.h"
#include "resources/Dialogs.h"
#include "uikit/dialog_templates/TemplateDlg.h"
#include "uikit/messages/Msg.h"
#include "uikit/windows/DialogDpi.h"

#include <windows.h>

#include <string>
#include <vector>

// The program's own message box: the standard icon of the type, the text
// drawn by the dialog on a window-coloured band, the type's buttons centred
// below, sized to the text and the dialog font; ends with the pressed
// button's id. Made from a copy of its dialog resource (an icon control
// IDC_DIALOG_ICON and nine hidden buttons with the dialog-result ids).
class CMsgDlg : public CTemplateDlgImpl<CMsgDlg>, public CDialogDpiImpl<CMsgDlg>
{
public:
    static constexpr int kIconId = IDC_DIALOG_ICON;

    explicit CMsgDlg(WORD dialogId);

    WORD GetTemplateId() const { return m_dialogId; }

    // Runs the dialog modally over owner for one message: -1 when it cannot
    // be created; IDS_CAST_ERROR for a result outside the int range.
    int Run(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

    // The resource copy with the type's default button marked and the font
    // applied; IDS_INTERNAL_ERROR for an extended template whose dlgVer is not
    // 1.
    void BuildTemplate();
    void DoInitTemplate() { BuildTemplate(); }
    // Measures the text with the dialog font and places icon, buttons and
    // band, then sizes the client area to them.
    void Layout();

    // Results of the last layout, in client coordinates.
    int GetBandTop() const { return m_bandTop; }
    const RECT& GetTextRect() const { return m_textRect; }

    BEGIN_MSG_MAP_EX(CMsgDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_COMMAND(OnCommand)
        MSG_WM_PAINT(OnPaint)
        MSG_WM_CTLCOLORSTATIC(OnCtlColorStatic)
        CHAIN_MSG_MAP(CDialogDpiImpl<CMsgDlg>)
        MSG_WM_DESTROY(OnDestroy)
    END_MSG_MAP()

private:
    friend class CDialogDpiImpl<CMsgDlg>;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnCommand(UINT notifyCode, int id, HWND control);
    void OnPaint(HDC dc);
    HBRUSH OnCtlColorStatic(HDC dc, HWND control);
    // After the dialog manager scaled the dialog: laid out in its new font.
    void OnDpiChanged();
    void OnDestroy();

    void PlaceIcon(const std::vector<int>& s, LPCWSTR icon);

    WORD m_dialogId;
    UINT m_type = 0;
    UINT m_textFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_NOFULLWIDTHCHARBREAK;
    std::wstring m_caption;
    std::wstring m_text;
    std::vector<int> m_metrics;
    int m_bandTop = 0;
    RECT m_textRect{};
    HICON m_icon = nullptr;
};

// A CMsg that shows everything in the message dialog of dialogId. A message
// asked for while its dialog is still open (a timer's error during a
// question) gets a dialog of its own; the open one keeps its text and
// answer.
class CMsgDlgMsg : public CMessageBoxMsg
{
public:
    explicit CMsgDlgMsg(WORD dialogId) : m_dlg(dialogId) {}
    ~CMsgDlgMsg() = default;

    // Owned by the active window, else the fallback owner.
    int ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type) override;

    CMsgDlg m_dlg;
};

// The window's client area becomes width x height, its top-left corner kept.
void ResizeWindowToClient(HWND window, int width, int height);
