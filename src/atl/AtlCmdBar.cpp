/*
 * Makes a toolbar behave as a menu bar, one button for each top-level menu item. A message hook on
 * the thread offers input to the bar first, and the OnHook and OnParent handlers turn it into a
 * keyboard mode, a switch between menus or a posted request to open one. While a menu is shown,
 * CTrackingScope holds the state shared by all bars and m_stackMenuWnd lists the open menu
 * windows. SwitchMenu only closes the current menu and notes the next; EndPopup then posts the
 * request that opens it.
 */
#include "atl/AtlCmdBar.h"

#include "atl/AtlException.h"

#include <iterator>

namespace WTL {

// Both statics are set for the length of a CTrackingScope and are guarded by m_csWindowCreate.
HHOOK CCommandBarCtrlBase::s_hCreateHook = nullptr;
CCommandBarCtrlBase* CCommandBarCtrlBase::s_pCurrentBar = nullptr;

namespace {

// What menu item texts hold; a longer text is cut.
constexpr int kButtonTextLength = 100;

// One hook serves all bars of a thread; the count tells when the last one has gone.
struct CThreadHook
{
    HHOOK handle = nullptr;
    int count = 0;
};

thread_local CThreadHook t_messageHook;

bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
           || (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The bar of the message's top-level window, which its subclass names.
HWND FindBar(HWND window)
{
    const HWND root = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    return root ? reinterpret_cast<HWND>(::SendMessageW(root, CCommandBarCtrlBase::GetGetBarMessage(), 0, 0))
                : nullptr;
}

LRESULT CALLBACK MessageHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // Only messages being removed from the queue count, or one that is first peeked at and then
    // fetched would be handled twice. The hook cannot withhold a message, so one the bar consumed
    // is turned into an empty WM_NULL.
    if (code == HC_ACTION && wParam == PM_REMOVE && IsInput(msg->message)) {
        const HWND bar = FindBar(msg->hwnd);
        if (bar && ::SendMessageW(bar, WM_FORWARDMSG, 0, lParam)) {
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return ::CallNextHookEx(t_messageHook.handle, code, wParam, lParam);
}

bool HasSubMenu(HMENU menu, UINT id)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU;
        // Compared by the low word, because WM_MENUSELECT carries an item's id in 16 bits.
        if (::GetMenuItemInfoW(menu, i, TRUE, &info) && LOWORD(info.wID) == id)
            return info.hSubMenu != nullptr;
    }
    return false;
}

// The character after the single '&' of a menu item's text, 0 for none.
wchar_t MnemonicOf(HMENU menu, int index)
{
    wchar_t text[kButtonTextLength] = {};
    if (::GetMenuStringW(menu, static_cast<UINT>(index), text, kButtonTextLength, MF_BYPOSITION) <= 0)
        return 0;
    for (const wchar_t* c = text; *c; ++c) {
        // A doubled '&' stands for the character itself and is skipped as a pair: "A && &B" gives
        // B. A single '&' at the end returns the terminator, which is 0 as for none.
        if (*c == L'&' && c[1] != L'&')
            return c[1];
        if (*c == L'&')
            ++c;
    }
    return 0;
}

bool SameLetter(wchar_t a, wchar_t b)
{
    // CharUpperW takes a single character instead of a string when the pointer's upper bits are
    // zero, and returns it in the same form.
    return ::CharUpperW(reinterpret_cast<wchar_t*>(static_cast<ULONG_PTR>(a)))
           == ::CharUpperW(reinterpret_cast<wchar_t*>(static_cast<ULONG_PTR>(b)));
}

// The band of the rebar that holds the child, -1 for none.
int FindBand(HWND rebar, HWND child)
{
    const int count = static_cast<int>(::SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        REBARBANDINFOW band{};
        band.cbSize = REBARBANDINFOW_V6_SIZE;
        band.fMask = RBBIM_CHILD;
        if (::SendMessageW(rebar, RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&band))
            && band.hwndChild == child)
            return index;
    }
    return -1;
}

}  // namespace

// Registering the same string gives the same number in each window of the session, clear of other
// messages. The static keeps it to one registration.
UINT CCommandBarCtrlBase::GetAutoPopupMessage() noexcept
{
    static const UINT message = ::RegisterWindowMessageW(L"qzr.CommandBar.AutoPopup");
    return message;
}

UINT CCommandBarCtrlBase::GetGetBarMessage() noexcept
{
    static const UINT message = ::RegisterWindowMessageW(L"qzr.CommandBar.GetBar");
    return message;
}

CCommandBarCtrlBase::~CCommandBarCtrlBase()
{
    if (m_bHookAdded)
        RemoveMessageHook();
    if (m_fontMenu)
        ::DeleteObject(m_fontMenu);
}

CCommandBarCtrlBase::CTrackingScope::CTrackingScope(CCommandBarCtrlBase& bar, HOOKPROC createHook) : m_bar(bar)
{
    // Thrown before the lock is taken: the destructor does not run for a constructor that throws,
    // so nothing would release it.
    if (FAILED(ATL::_AtlWinModule.m_hrInit))
        ATL::AtlThrow(ATL::_AtlWinModule.m_hrInit);
    ATL::_AtlWinModule.m_csWindowCreate.Lock();
    s_pCurrentBar = &bar;
    // Without the hook the menu still works; only the switching between the
    // bar's menus does not.
    s_hCreateHook = ::SetWindowsHookExW(WH_CBT, createHook, nullptr, ::GetCurrentThreadId());
    bar.m_bPopupItem = false;
    bar.m_bMenuActive = true;
}

// The hook goes before s_pCurrentBar is cleared, so it cannot run without a bar, and the lock is
// released last because it guards both.
CCommandBarCtrlBase::CTrackingScope::~CTrackingScope()
{
    m_bar.m_bMenuActive = false;
    if (s_hCreateHook)
        ::UnhookWindowsHookEx(s_hCreateHook);
    s_hCreateHook = nullptr;
    s_pCurrentBar = nullptr;
    m_bar.m_stackMenuWnd.clear();
    ATL::_AtlWinModule.m_csWindowCreate.Unlock();
}

// The hook and its count are thread-local, so a bar must add and remove its hook on the same
// thread. A failed call leaves the count alone and must not be paired with RemoveMessageHook.
bool CCommandBarCtrlBase::AddMessageHook() noexcept
{
    if (t_messageHook.count == 0) {
        t_messageHook.handle = ::SetWindowsHookExW(WH_GETMESSAGE, MessageHookProc, nullptr, ::GetCurrentThreadId());
        if (!t_messageHook.handle)
            return false;
    }
    ++t_messageHook.count;
    return true;
}

void CCommandBarCtrlBase::RemoveMessageHook() noexcept
{
    m_bHookAdded = false;
    if (--t_messageHook.count == 0) {
        ::UnhookWindowsHookEx(t_messageHook.handle);
        t_messageHook.handle = nullptr;
    }
}

// Button index, command id and menu position are the same number, which the other methods rely on
// when they pass an index from one to another. A null menu leaves the bar empty. When an item
// fails, the exception leaves the buttons inserted so far.
void CCommandBarCtrlBase::BuildButtons(HMENU menu)
{
    while (GetButtonCount() > 0)
        DeleteButton(0);
    m_hMenu = menu;
    const int count = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t text[kButtonTextLength] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = kButtonTextLength;
        if (!::GetMenuItemInfoW(menu, i, TRUE, &info))
            ATL::AtlThrowLastWin32();
        // For the other item types dwTypeData does not hold a text, so the button gets none.
        const bool hasText = (info.fType & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)) == 0;
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = i;
        button.fsState = (info.fState & (MFS_GRAYED | MFS_DISABLED)) ? 0 : TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_DROPDOWN | BTNS_AUTOSIZE;
        button.iString = hasText ? reinterpret_cast<INT_PTR>(text) : -1;
        if (!InsertButton(i, button))
            ATL::AtlThrow(E_FAIL);
    }
}

void CCommandBarCtrlBase::PushMenuWindow(HWND window)
{
    m_stackMenuWnd.push_back(window);
    // The keys below are meant for the outermost menu; submenus opened from it get none.
    if (m_stackMenuWnd.size() != 1)
        return;
    if (m_bSelectFirst) {
        m_bSelectFirst = false;
        ::PostMessageW(window, WM_KEYDOWN, VK_DOWN, 1);
    }
    // For item 2 the repeat count is 3: from no selection to 0, 1 and 2.
    if (m_nChevronItem >= 0) {
        // Down as often as the item's place from no selection, the repeat
        // count in the low word; then Right opens its menu.
        ::PostMessageW(window, WM_KEYDOWN, VK_DOWN, static_cast<LPARAM>(m_nChevronItem) + 1);
        ::PostMessageW(window, WM_KEYDOWN, VK_RIGHT, 1);
        m_nChevronItem = -1;
    }
}

void CCommandBarCtrlBase::PopMenuWindow() noexcept
{
    if (!m_stackMenuWnd.empty())
        m_stackMenuWnd.pop_back();
}

void CCommandBarCtrlBase::ReadMenuSettings() noexcept
{
    BOOL alwaysShowCues = FALSE;
    // The system setting says that underlines are always shown, so the flag is its opposite: true
    // means hidden until the keyboard is used. A failed query counts as hidden.
    m_bUseKeyboardCues = !::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &alwaysShowCues, 0) || !alwaysShowCues;
    BOOL flat = FALSE;
    m_bFlatMenus = ::SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0) && flat;
    ShowKeyboardCues(!m_bUseKeyboardCues || m_bKeyboardMode);
}

void CCommandBarCtrlBase::ShowKeyboardCues(bool show) noexcept
{
    SetDrawTextFlags(DT_HIDEPREFIX, show ? 0 : DT_HIDEPREFIX);
    Invalidate();
}

bool CCommandBarCtrlBase::IsButtonEnabledAt(int index) const noexcept
{
    TBBUTTON button{};
    return index >= 0 && GetButton(index, &button) && (button.fsState & TBSTATE_ENABLED);
}

// Walks around the bar, past disabled buttons: with four buttons, index 0 and step -1 give (-1 % 4
// + 4) % 4 = 3, and index -1 with step 1 gives 0. Returns the index unchanged, even -1, when there
// are no buttons or none is enabled.
int CCommandBarCtrlBase::StepButton(int index, int step) const noexcept
{
    const int count = GetButtonCount();
    for (int k = 1; k <= count; ++k) {
        const int next = ((index + step * k) % count + count) % count;
        if (IsButtonEnabledAt(next))
            return next;
    }
    return index;
}

// From the menu's texts rather than the toolbar's mnemonics: the toolbar
// may leave out the buttons it hides for want of room.
int CCommandBarCtrlBase::FindMnemonic(wchar_t character) const noexcept
{
    const int count = m_hMenu && character ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int index = 0; index < count; ++index) {
        const wchar_t mnemonic = MnemonicOf(m_hMenu, index);
        // A disabled item is passed over, so a later one with the same letter can still be found.
        if (mnemonic && SameLetter(mnemonic, character) && IsButtonEnabledAt(index))
            return index;
    }
    return -1;
}

bool CCommandBarCtrlBase::IsButtonClipped(int index) const noexcept
{
    RECT client{};
    RECT item{};
    return GetClientRect(&client) && GetItemRect(index, &item) && item.right > client.right;
}

void CCommandBarCtrlBase::PopupFromChevron(int index) noexcept
{
    const HWND rebar = GetParent();
    const int band = FindBand(rebar, m_hWnd);
    // Counts back to the first clipped button, where the chevron's list starts: with 3, 4 and 5
    // clipped, index 5 gives first 3 and item 2 of the list.
    int first = index;
    while (first > 0 && IsButtonClipped(first - 1))
        --first;
    if (band < 0)
        return;
    // The chevron's popup lists the clipped menus in order; it is shown by
    // the rebar's owner, through TrackPopupMenu.
    m_nChevronItem = index - first;
    ::SendMessageW(rebar, RB_PUSHCHEVRON, static_cast<WPARAM>(band), 0);
    // PushMenuWindow clears this when a menu opens. If none did, the item must not linger, or the
    // next menu would receive its keys.
    m_nChevronItem = -1;
    if (m_bKeyboardMode)
        GiveFocusBack();
}

void CCommandBarCtrlBase::EnterKeyboardMode(int hotIndex) noexcept
{
    // When the mode is already on, the remembered focus window is kept and only the hot button
    // moves.
    if (!m_bKeyboardMode) {
        ShowBar();
        const HWND focus = ::GetFocus();
        m_hWndFocus = focus != m_hWnd ? focus : nullptr;
        m_bKeyboardMode = true;
        SetFocus();
    }
    SetHotItem(hotIndex);
    if (m_bUseKeyboardCues)
        ShowKeyboardCues(true);
}

void CCommandBarCtrlBase::LeaveKeyboardMode(bool restoreFocus) noexcept
{
    if (!m_bKeyboardMode)
        return;
    // Cleared before the focus moves, because SetFocus sends WM_KILLFOCUS to the bar at once and
    // OnKillFocus calls this method again; that inner call then returns here.
    m_bKeyboardMode = false;
    const HWND previous = m_hWndFocus;
    m_hWndFocus = nullptr;
    // Focus is handed back only while the bar still has it, so a window that took it meanwhile
    // keeps it.
    if (restoreFocus && ::GetFocus() == m_hWnd && ::IsWindow(previous))
        ::SetFocus(previous);
    SetHotItem(-1);
    if (m_bUseKeyboardCues)
        ShowKeyboardCues(false);
}

bool CCommandBarCtrlBase::SwitchMenu(int index, bool keyboard) noexcept
{
    // Without an open menu window there is nothing to close, and the button whose menu is open
    // needs no switch.
    if (m_stackMenuWnd.empty() || index == m_nPopBtn)
        return false;
    m_nNextPopBtn = index;
    m_bNextPopKeyboard = keyboard;
    const HWND innermost = m_stackMenuWnd.back();
    // A posted button-up takes the cursor's position, so from the keyboard,
    // with the cursor perhaps resting on an item, it could choose that item.
    if (!keyboard)
        ::PostMessageW(innermost, WM_LBUTTONUP, 0, 0);
    ::PostMessageW(innermost, WM_KEYDOWN, VK_ESCAPE, 1);
    return true;
}

void CCommandBarCtrlBase::EndPopup(int index, UINT result) noexcept
{
    PressButton(index, FALSE);
    m_nPopBtn = -1;
    m_bSelectFirst = false;
    // The next menu is posted rather than opened here, so the present one can finish first. The
    // last parameter is 1 for the mouse and 0 for the keyboard.
    if (m_nNextPopBtn >= 0) {
        ::PostMessageW(m_hWnd, GetAutoPopupMessage(), m_nNextPopBtn, m_bNextPopKeyboard ? 0 : 1);
        m_nNextPopBtn = -1;
        return;
    }
    // A result of 0 keeps the keyboard mode on with this button hot; another result gives the
    // focus back.
    if (m_bKeyboardMode && result == 0) {
        SetHotItem(index);
        return;
    }
    if (m_bKeyboardMode)
        GiveFocusBack();
    else
        SetHotItem(-1);
}

POINT CCommandBarCtrlBase::GetForwardedPoint() const noexcept
{
    const LPARAM lParam = m_pForwardedMsg->lParam;
    // Messages to the bar itself carry client coordinates, read as signed so that 0xFFFF is -1.
    // For other windows the message's screen position is converted instead. m_pForwardedMsg must
    // be set.
    if (m_pForwardedMsg->hwnd == m_hWnd)
        return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    POINT point = m_pForwardedMsg->pt;
    ScreenToClient(&point);
    return point;
}

LRESULT CCommandBarCtrlBase::OnHookMouseMove(UINT, WPARAM, LPARAM, BOOL& handled)
{
    handled = FALSE;
    // A next button already noted means a switch is under way, so further mouse moves must not
    // post more closing keys.
    if (!m_bMenuActive || m_bContextMenu || m_nPopBtn < 0 || m_nNextPopBtn >= 0)
        return 0;
    const int index = HitTest(GetForwardedPoint());
    if (index >= 0 && index < GetButtonCount() && IsButtonEnabledAt(index))
        handled = SwitchMenu(index, false);
    return 0;
}

LRESULT CCommandBarCtrlBase::OnHookMouseDown(UINT, WPARAM, LPARAM, BOOL& handled)
{
    if (m_bKeyboardMode && !m_bMenuActive)
        GiveFocusBack();
    // The click still reaches the window it was meant for.
    handled = FALSE;
    return 0;
}

LRESULT CCommandBarCtrlBase::OnHookSysKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Alt or F10 with a menu open closes it and ends the menu mode altogether.
    if (m_bMenuActive && (wParam == VK_MENU || wParam == VK_F10))
        LeaveKeyboardMode(true);
    // Kept for OnParentSysCommand, which needs to know which key led to the command. With a menu
    // open it is 0, so the key that closes the menu does not enter the keyboard mode again.
    m_uSysKey = m_bMenuActive ? 0 : static_cast<UINT>(wParam);
    handled = FALSE;
    return 0;
}

LRESULT CCommandBarCtrlBase::OnHookSysChar(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // Bit 29 is set while Alt is down. Space is excluded below, which leaves Alt+Space to the
    // window's system menu.
    const bool altDown = (lParam & (1 << 29)) != 0;
    const int index = altDown && !m_bMenuActive && wParam != L' ' ? FindMnemonic(static_cast<wchar_t>(wParam)) : -1;
    if (index < 0) {
        handled = FALSE;
        return 0;
    }
    EnterKeyboardMode(index);
    PostMessage(GetAutoPopupMessage(), index, 0);
    return 0;
}

LRESULT CCommandBarCtrlBase::OnHookKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (m_bMenuActive) {
        // Inside a submenu Left belongs to the menu, which goes back one level; Right belongs to
        // it when the selected item opens a submenu.
        const bool left = wParam == VK_LEFT && m_stackMenuWnd.size() <= 1;
        const bool right = wParam == VK_RIGHT && !m_bPopupItem;
        handled = !m_bContextMenu && m_nPopBtn >= 0 && (left || right)
                  && SwitchMenu(StepButton(m_nPopBtn, left ? -1 : 1), true);
        return 0;
    }
    if (!m_bKeyboardMode) {
        handled = FALSE;
        return 0;
    }
    // Every key is the bar's in the keyboard mode: the toolbar itself would
    // send a button's index as a command on Space or Enter.
    const int hot = GetHotItem();
    switch (wParam) {
    case VK_LEFT:
    case VK_RIGHT:
        SetHotItem(StepButton(hot, wParam == VK_LEFT ? -1 : 1));
        return 0;
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN:
        if (hot >= 0)
            PostMessage(GetAutoPopupMessage(), hot, 0);
        return 0;
    case VK_ESCAPE:
        GiveFocusBack();
        return 0;
    default:
        break;
    }
    // Gives the key's unshifted character; the cast drops the high bit that marks a dead key.
    const auto character = static_cast<wchar_t>(::MapVirtualKeyW(static_cast<UINT>(wParam), MAPVK_VK_TO_CHAR));
    if (!character)
        return 0;  // Shift, Ctrl and the like
    const int index = FindMnemonic(character);
    if (index < 0) {
        ::MessageBeep(MB_OK);
        return 0;
    }
    SetHotItem(index);
    PostMessage(GetAutoPopupMessage(), index, 0);
    return 0;
}

LRESULT CCommandBarCtrlBase::OnParentMenuSelect(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    if (m_bMenuActive) {
        const auto menu = reinterpret_cast<HMENU>(lParam);
        // With MF_POPUP the low word is a position instead of an id, so the flag is tested first.
        // A null menu, sent when the menu closes, resets the state.
        m_bPopupItem = menu && ((HIWORD(wParam) & MF_POPUP) || HasSubMenu(menu, LOWORD(wParam)));
    }
    handled = FALSE;
    return 0;
}

LRESULT CCommandBarCtrlBase::OnParentSysCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    const bool f10 = m_uSysKey == VK_F10 && !(::GetKeyState(VK_SHIFT) & 0x8000);
    // The low four bits of wParam are the system's own and are masked off. A zero lParam means the
    // key was pressed without a letter, and Shift+F10 is left alone as the context menu key.
    handled = (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && (m_uSysKey == VK_MENU || f10);
    if (!handled)
        return 0;
    m_uSysKey = 0;
    // A second Alt or F10 leaves the mode that the first one entered.
    if (m_bKeyboardMode)
        GiveFocusBack();
    else if (!m_bMenuActive && GetButtonCount() > 0)
        EnterKeyboardMode(StepButton(-1, 1));
    return 0;
}

// Called for a letter that the open menu does not know, which is then tried on the bar. MNC_CLOSE
// in the high word tells the system to close the menu, and EndPopup goes on to the new one.
LRESULT CCommandBarCtrlBase::OnParentMenuChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    const int index = m_bMenuActive && !m_bContextMenu ? FindMnemonic(LOWORD(wParam)) : -1;
    handled = index >= 0 && SwitchMenu(index, true);
    return handled ? MAKELRESULT(0, MNC_CLOSE) : 0;
}

LRESULT CCommandBarCtrlBase::OnParentActivate(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        LeaveKeyboardMode(false);
    handled = FALSE;
    return 0;
}

LRESULT CCommandBarCtrlBase::OnParentHotItemChange(int, NMHDR* header, BOOL& handled)
{
    if (header->hwndFrom != m_hWnd) {
        handled = FALSE;
        return 0;
    }
    // The mouse takes the hot button neither from an open menu nor from
    // the keyboard mode.
    const DWORD flags = reinterpret_cast<NMTBHOTITEM*>(header)->dwFlags;
    // Returning 1 refuses the change of the hot button.
    return (m_bMenuActive || m_bKeyboardMode) && (flags & (HICF_MOUSE | HICF_LEAVING)) ? 1 : 0;
}

LRESULT CCommandBarCtrlBase::OnParentCustomDraw(int, NMHDR* header, BOOL& handled)
{
    if (header->hwndFrom != m_hWnd) {
        handled = FALSE;
        return 0;
    }
    auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(header);
    // Item notifications arrive only if they are asked for at this stage.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    const bool lit = (draw->nmcd.uItemState & (CDIS_HOT | CDIS_SELECTED)) != 0;
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT || !m_bFlatMenus || !lit)
        return CDRF_DODEFAULT;
    // Flat menus light the button as a menu item, without edges.
    ::FillRect(draw->nmcd.hdc, &draw->nmcd.rc, ::GetSysColorBrush(COLOR_MENUHILIGHT));
    draw->clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    return TBCDRF_NOEDGES | TBCDRF_NOOFFSET | TBCDRF_NOBACKGROUND;
}

LRESULT CCommandBarCtrlBase::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // A loss of focus while a menu is open does not end the mode, since EndPopup still has to
    // decide whether it goes on.
    if (!m_bMenuActive)
        LeaveKeyboardMode(false);
    handled = FALSE;
    return 0;
}

}  // namespace WTL
