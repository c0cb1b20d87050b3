/*
 * Captures one key with its modifiers in a popup that runs in a message loop of its own. The loop
 * in CDoModalImpl hands each key press to OnKeyDown, which stores the key and sends IDOK to its
 * own window; a click or a close request sends IDCANCEL, and both end in OnEnd, which stops the
 * loop. Creation turns the input method off and sizes the window to its text, and destruction
 * gives the input contexts back.
 */
#include "settings_dialog/AccelTypeDlg.h"

#include "resources/strings/settings_dialog.h"
#include "uikit/messages/MsgDlg.h"

#include <algorithm>

namespace {

// A held key sets the high bit of the SHORT, which makes it negative; the toggle state in the low
// bit does not count.
bool IsKeyDown(int key)
{
    return ::GetKeyState(key) < 0;
}

}  // namespace

HWND CAccelTypeDlg::CreateModalWindow(HWND owner)
{
    const CResString caption(IDS_SHORTCUT_KEY_INPUT_TITLE);
    RECT rect{0, 0, 640, 480};
    return Create(owner, rect, caption.Get().c_str());
}

void CAccelTypeDlg::OnKeyDown(UINT key)
{
    // A modifier alone leaves the loop running, so Ctrl followed by K ends as one capture of K
    // with FCONTROL.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)
        return;
    m_key = static_cast<WORD>(key);
    m_fVirt = FVIRTKEY | FNOINVERT;
    if (IsKeyDown(VK_MENU))
        m_fVirt |= FALT;
    if (IsKeyDown(VK_CONTROL))
        m_fVirt |= FCONTROL;
    if (IsKeyDown(VK_SHIFT))
        m_fVirt |= FSHIFT;
    // Sent, not posted: OnEnd has cleared the running flag before this returns, so the loop takes
    // no second key that would overwrite the first.
    SendMessage(WM_COMMAND, IDOK);
}

LRESULT CAccelTypeDlg::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    SwitchOffInputMethod(m_hWnd);
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // Must be known before FitToText measures with it; when null, measuring and painting both use
    // the default font of their device context.
    m_font = owner ? reinterpret_cast<HFONT>(::SendMessageW(owner, WM_GETFONT, 0, 0)) : nullptr;
    m_text.SetId(IDS_TYPE_SHORTCUT_KEY);
    FitToText();
    return 0;
}

// DoModal clears the running flag before it destroys the window itself, so the result of a normal
// end is not replaced by a cancel.
LRESULT CAccelTypeDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    RestoreInputMethods();
    // Destroyed from outside (its owner went): the run ends as a cancel.
    if (IsRunning())
        EndModal(IDCANCEL);
    handled = FALSE;
    return 0;
}

void CAccelTypeDlg::FitToText()
{
    RECT text{};
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ oldFont = m_font ? ::SelectObject(screen, m_font) : nullptr;
    ::DrawTextW(screen, m_text.Get().c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
    if (oldFont)
        ::SelectObject(screen, oldFont);
    ::ReleaseDC(nullptr, screen);
    const int width = text.right - text.left + kMarginLeft + kMarginRight;
    // One and a half text heights plus the margins: a text 16 pixels high gives 24 + 40 + 60 =
    // 124.
    const int height = (text.bottom - text.top) * 3 / 2 + kMarginTop + kMarginBottom;
    ResizeWindowToClient(m_hWnd, width, height);
    CenterWindow(::GetWindow(m_hWnd, GW_OWNER));
}

LRESULT CAccelTypeDlg::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (!m_text.IsEmpty()) {
        RECT client{};
        GetClientRect(&client);
        client.left += kMarginLeft;
        client.top += kMarginTop;
        client.right -= kMarginRight;
        client.bottom -= kMarginBottom;
        const HGDIOBJ oldFont = m_font ? ::SelectObject(dc, m_font) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextW(dc, m_text.Get().c_str(), -1, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        if (oldFont)
            ::SelectObject(dc, oldFont);
    }
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CAccelTypeDlg::OnCancelRequest(UINT, WPARAM, LPARAM, BOOL&)
{
    SendMessage(WM_COMMAND, IDCANCEL);
    return 0;
}

LRESULT CAccelTypeDlg::OnSetFont(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    m_font = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam))
        Invalidate(TRUE);
    return 0;
}

LRESULT CAccelTypeDlg::OnEnd(WORD, WORD id, HWND, BOOL&)
{
    EndModal(id);
    return 0;
}

void CAccelTypeDlg::SwitchOffInputMethod(HWND window)
{
    // A second entry would record the null context as the former one, and restoring in order would
    // then leave the window without its input method.
    const auto known = std::find_if(m_switchedOff.begin(), m_switchedOff.end(),
                                    [window](const auto& entry) { return entry.first == window; });
    if (known != m_switchedOff.end())
        return;
    m_switchedOff.emplace_back(window, ::ImmAssociateContext(window, nullptr));
}

void CAccelTypeDlg::RestoreInputMethods()
{
    for (const auto& [window, context] : m_switchedOff)
        ::ImmAssociateContext(window, context);
    m_switchedOff.clear();
}
