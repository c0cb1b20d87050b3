/*
 * Runs an open menu: a modal loop pumps the thread's messages, and the root popup, as the filter,
 * takes mouse and key input before it is dispatched. Mouse moves pass down the chain of open
 * sub-menus, while keys go to the deepest popup. The chain is linked by m_parent and m_child, and
 * the result, the state and the remembered buttons are used on the root. Closing destroys the
 * root's window, which ends the loop and lets TrackPopupMenu report the choice.
 */
#include "uikit/menus/PopupMenu.h"

#include "uikit/windows/InputUtil.h"
#include "uikit/windows/ModalPump.h"

#include <algorithm>

namespace qzr {

namespace {

// An item with this id closes the menu through Choose without setting a result.
constexpr UINT kNoCommand = static_cast<UINT>(-1);

bool operator==(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

UINT CPopupMenu::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, const TPMPARAMS* params)
{
    // Read before the popup opens, so that OnButtonUp can recognise the release of a button that
    // was already down.
    m_buttonsAtOpening = GetMouseKeyState();
    if (!Popup(menu, flags, {x, y}, params ? &params->rcExclude : nullptr, nullptr))
        return 0;
    RunLoop();
    if (flags & TPM_RETURNCMD)
        return m_result;
    // WM_COMMAND carries the id in the low word, so a larger id is not posted and the call returns
    // 0.
    if (m_owner && m_result != 0 && m_result <= 0xFFFF) {
        ::PostMessageW(m_owner, WM_COMMAND, LOWORD(m_result), 0);
        return 1;
    }
    return 0;
}

void CPopupMenu::RunLoop()
{
    // A popup hidden in state kClosing still has its window, so the loop keeps filtering until the
    // button release arrives.
    while (m_hWnd) {
        // A WM_QUIT ends the menu and stays queued for the program's own loop.
        if (!PumpOneMessage(this)) {
            Cancel();
            break;
        }
    }
}

BOOL CPopupMenu::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd)
        return FALSE;
    // Message handlers are not given the window a message was meant for; OnFilterNcButtonDown
    // reads it from here.
    m_currentMessage = msg;
    LRESULT result = 0;
    const BOOL handled = ProcessWindowMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam, result, 1);
    m_currentMessage = nullptr;
    return handled;
}

CPopupMenu& CPopupMenu::GetRoot()
{
    CPopupMenu* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return *root;
}

CPopupMenu& CPopupMenu::GetDeepest()
{
    CPopupMenu* deepest = this;
    while (deepest->m_child)
        deepest = deepest->m_child.get();
    return *deepest;
}

void CPopupMenu::SendCloseNotification() const
{
    if (m_owner)
        ::SendMessageW(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
}

// Destroys the sub-menus, so a popup below the root that calls it must
// touch nothing of itself afterwards.
void CPopupMenu::Cancel()
{
    CPopupMenu& root = GetRoot();
    if (root.m_state == kClosed)
        return;
    // From kClosing, the notification has been sent and the sub-menus closed by OnButtonDown, so
    // only the window is left to destroy.
    const bool wasOpen = root.m_state == kOpen;
    // Set before anything is sent: a Cancel re-entered from the owner's handler then returns at
    // once.
    root.m_state = kClosed;
    if (wasOpen) {
        root.SendCloseNotification();
        root.CloseSubMenus();
    }
    root.DestroyWindow();
}

void CPopupMenu::Choose(UINT id)
{
    CPopupMenu& root = GetRoot();
    // A result is taken only while the menu is open; in any other state the call just goes on to
    // Cancel.
    if (root.m_state == kOpen && id != kNoCommand) {
        root.m_rightButtonChosen = false;
        root.m_result = id;
    }
    root.Cancel();
}

// Handled in the window's own map because WM_ACTIVATEAPP is sent, not posted, and so does not come
// through the loop's filter. Losing activation closes the whole chain, whichever popup hears of
// it.
LRESULT CPopupMenu::OnActivateApp(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam) {
        handled = FALSE;
        return 0;
    }
    Cancel();
    return 0;
}

LRESULT CPopupMenu::OnFilterMouseMove(UINT, WPARAM, LPARAM, BOOL&)
{
    OnMouseMove(GetMessagePoint());
    return 0;
}

LRESULT CPopupMenu::OnFilterButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    OnButtonDown(GetMessagePoint());
    return 0;
}

LRESULT CPopupMenu::OnFilterButtonUp(UINT message, WPARAM, LPARAM, BOOL&)
{
    OnButtonUp(GetMessagePoint(), message == WM_RBUTTONUP);
    return 0;
}

LRESULT CPopupMenu::OnFilterNcButtonDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    const HWND target = m_currentMessage ? m_currentMessage->hwnd : nullptr;
    Cancel();
    // A press on a close button is consumed and replaced by a posted WM_CLOSE. The menu's window
    // is gone by then, so the message is left for the loop that runs after this one.
    if (wParam == HTCLOSE && target) {
        ::PostMessageW(target, WM_CLOSE, 0, 0);
        return 0;
    }
    handled = FALSE;  // a click on a caption goes on to its window
    return 0;
}

LRESULT CPopupMenu::OnFilterMouseWheel(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The wheel message is consumed with or without a target. Sending it directly keeps it from
    // coming back through the filter.
    if (m_wheelTarget)
        ::SendMessageW(m_wheelTarget, WM_MOUSEWHEEL, wParam, lParam);
    return 0;
}

LRESULT CPopupMenu::OnFilterKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // Alt and F10 arrive as system keys, Escape as a plain one, and each closes the whole chain
    // rather than one level. Other system keys go on to OnKey, so Alt with a letter works as a
    // mnemonic.
    const bool closes = message == WM_SYSKEYDOWN ? wParam == VK_MENU || wParam == VK_F10 : wParam == VK_ESCAPE;
    if (closes)
        Cancel();
    else
        GetDeepest().OnKey(static_cast<UINT>(wParam), LOWORD(lParam));
    return 0;
}

bool CPopupMenu::HitsClient(POINT point) const
{
    if (!m_hWnd || !IsWindowVisible())
        return false;
    RECT client{};
    GetClientRect(&client);
    ::ScreenToClient(m_hWnd, &point);
    return ::PtInRect(&client, point) != FALSE;
}

CPopupMenu* CPopupMenu::FindDeepestHit(POINT point)
{
    CPopupMenu* hit = nullptr;
    // Walks from the root down and keeps the last hit, so where popups overlap the sub-menu wins
    // over its parent.
    for (CPopupMenu* popup = &GetRoot(); popup; popup = popup->m_child.get()) {
        if (popup->HitsClient(point))
            hit = popup;
    }
    return hit;
}

void CPopupMenu::OnMouseMove(POINT point)
{
    if (!m_parent) {
        // Windows also sends mouse moves when the cursor has not moved, for instance when a window
        // appears under it. Without this test such a message would undo a selection made by
        // keyboard. Sub-menus skip the test, as their moves come from the root.
        if (point == m_lastMousePoint)
            return;
        m_lastMousePoint = point;
    }
    if (m_child)
        m_child->OnMouseMove(point);
    if (IsRootCollapsed()) {
        // A collapsed menu opens out only after a real movement from where the cursor was at
        // opening, not from a slight jitter.
        if (IsBeyondDragDistance(point, m_openingCursor) && HitsClient(point)) {
            m_collapsed = false;
            Update();
        }
        return;
    }
    POINT local = point;
    ::ScreenToClient(m_hWnd, &local);
    int index = m_items.HitTest(local);
    // While a sub-menu is open, a cursor off this popup's items keeps the item selected. Otherwise
    // moving into the sub-menu would clear the selection and close it.
    if (index < 0 && m_selection >= 0 && m_child)
        index = m_selection;
    if (SetSelection(index)) {
        CloseSubMenus();
        OpenSubMenu(index);
    }
}

void CPopupMenu::OnButtonDown(POINT point)
{
    if (FindDeepestHit(point) || m_state != kOpen)
        return;
    // The menu hides but its window stays until the button is released, so both halves of the
    // click are consumed and neither reaches the window below.
    m_state = kClosing;
    SendCloseNotification();
    CloseSubMenus();
    ShowWindow(SW_HIDE);
}

void CPopupMenu::OnButtonUp(POINT point, bool right)
{
    if (CPopupMenu* hit = FindDeepestHit(point)) {
        POINT local = point;
        ::ScreenToClient(hit->m_hWnd, &local);
        const int index = hit->IsRootCollapsed() ? -1 : hit->m_items.HitTest(local);
        if (index >= 0) {
            const Gdiplus::CMenuItem& item = *hit->m_items[index];
            // A release on a disabled item or on one with a sub-menu leaves the menu open.
            if (item.IsDisabled() || item.m_subMenu)
                return;
            m_rightButtonChosen = right;
            m_result = item.m_id;
        }
    }
    // The release of the button that opened the menu closes nothing unless
    // it chose an item.
    const WPARAM button = right ? MK_RBUTTON : MK_LBUTTON;
    if (m_result == 0 && (m_buttonsAtOpening & button)) {
        // Clearing the bit spares one release only. If the right button was down at opening, its
        // first release off the items is ignored and the next one closes the menu.
        m_buttonsAtOpening &= ~button;
        return;
    }
    Cancel();
}

bool CPopupMenu::ExpandIfCollapsed()
{
    if (!IsRootCollapsed())
        return false;
    m_collapsed = false;
    Update();
    return true;
}

void CPopupMenu::OnKey(UINT key, int repeat)
{
    switch (key) {
    case VK_RETURN:
        if (m_selection >= 0) {
            const Gdiplus::CMenuItem& item = *m_items[m_selection];
            if (item.m_subMenu) {
                CloseSubMenus();
                OpenSubMenu(m_selection, true);
            } else if (!item.IsDisabled()) {
                Choose(item.m_id);  // may destroy this popup
            }
        }
        return;
    case VK_LEFT:
        if (m_parent)
            m_parent->CloseSubMenus();  // destroys this popup
        return;
    case VK_UP:
    case VK_DOWN:
        ExpandIfCollapsed();
        // The key's repeat count becomes the step: a Down message with count 3 asks for three
        // steps forward, an Up message for three back.
        SetSelection(m_items.Step(m_selection, key == VK_DOWN ? repeat : -repeat));
        return;
    case VK_RIGHT:
        ExpandIfCollapsed();
        if (m_selection >= 0 && m_items[m_selection]->m_subMenu) {
            CloseSubMenus();
            OpenSubMenu(m_selection, true);
        }
        return;
    default:
        OnMnemonic(key);
    }
}

void CPopupMenu::OnMnemonic(UINT key)
{
    const std::vector<int> matches = IsRootCollapsed() ? std::vector<int>() : m_items.FindMnemonic(key);
    if (matches.empty()) {
        ::MessageBeep(MB_OK);
        return;
    }
    if (matches.size() == 1) {
        const int index = matches.front();
        const Gdiplus::CMenuItem& item = *m_items[index];
        if (!item.m_subMenu) {
            Choose(item.m_id);  // may destroy this popup
        } else if (SetSelection(index)) {
            CloseSubMenus();
            OpenSubMenu(index, true);
        }
        return;
    }
    // Several items with the same mnemonic are visited in turn and not chosen. With matches 1, 4
    // and 6 and item 4 selected, the key selects 6, then wraps to 1.
    const auto next = std::find_if(matches.begin(), matches.end(), [this](int i) { return i > m_selection; });
    SetSelection(next != matches.end() ? *next : matches.front());
}

// Returns whether the selection changed, which callers use to decide on reopening a sub-menu. An
// index of -1 clears the selection without telling the owner.
bool CPopupMenu::SetSelection(int index)
{
    if (index == m_selection)
        return false;
    if (index >= 0 && m_owner) {
        // As the system's menus say it: an item that opens a sub-menu by its
        // place and MF_POPUP (its id may be 0, as a menu resource leaves it;
        // a menu bar then took the next Right for its own), any other by its
        // id.
        const Gdiplus::CMenuItem& item = *m_items[index];
        const WPARAM selected =
            item.m_subMenu ? MAKEWPARAM(index, MF_POPUP | MF_HILITE) : MAKEWPARAM(item.m_id, MF_HILITE);
        ::SendMessageW(m_owner, WM_MENUSELECT, selected, reinterpret_cast<LPARAM>(m_menu));
    }
    m_selection = index;
    bool changed = false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        UINT& state = m_items[i]->m_state;
        const UINT wanted = static_cast<int>(i) == index ? state | MFS_HILITE : state & ~MFS_HILITE;
        changed = changed || wanted != state;
        state = wanted;
    }
    if (changed)
        Update();
    return true;
}

std::shared_ptr<CPopupMenu> CPopupMenu::CreateSubMenu()
{
    // The child shares the font and icons instead of loading them again. It gets no title or wheel
    // target: only the root filters messages.
    auto child = std::make_shared<CPopupMenu>();
    child->m_owner = m_owner;
    child->m_fontHandle = m_fontHandle;
    child->m_font = m_font;
    child->m_fontHeight = m_fontHeight;
    child->m_metrics = m_metrics;
    child->m_toolBar = m_toolBar;
    child->m_imageList = m_imageList;
    return child;
}

void CPopupMenu::OpenSubMenu(int index, bool selectFirst)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()) || !m_items[index]->m_subMenu)
        return;
    const Gdiplus::CMenuItem& item = *m_items[index];
    const CPopupMenuMetrics s = ScaleMetrics(m_metrics, m_fontHeight);
    // Raised by the top margin so that the child's first item lines up with this one: for an item
    // top of 50 and a margin of 3, the child starts at 47.
    POINT point{item.m_rect.right, item.m_rect.top - s.marginTop};
    ClientToScreen(&point);
    RECT window{};
    GetWindowRect(&window);
    // The parent's window less its margins, so the child may overlap the border but is asked to
    // keep off the items. The maximums stop the rectangle from inverting when the window is
    // smaller than its margins.
    RECT exclusion{window.left + s.marginLeft, window.top + s.marginTop, 0, 0};
    exclusion.right = std::max<LONG>(window.right - s.marginRight, exclusion.left);
    exclusion.bottom = std::max<LONG>(window.bottom - s.marginBottom, exclusion.top);
    // Callers run CloseSubMenus first, because this assignment would drop an open child without
    // destroying its window in order.
    m_child = CreateSubMenu();
    if (m_child->Popup(item.m_subMenu, 0, point, &exclusion, this) && selectFirst)
        m_child->SetSelection(m_child->m_items.Step(-1, 1));
}

void CPopupMenu::CloseSubMenus()
{
    if (!m_child)
        return;
    // Held here until its window is gone: the child may be the caller.
    const std::shared_ptr<CPopupMenu> child = std::move(m_child);
    child->CloseSubMenus();
    child->DestroyWindow();
}

}  // namespace qzr
