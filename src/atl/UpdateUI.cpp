/*
 * Keeps the wanted state of a fixed set of command ids and carries it to child controls and menu
 * items. The setters change flags and text in m_states, which runs parallel to m_map, and mark the
 * entry pending. Controls change only when UIUpdateChildWindows runs and clears the child window
 * mark. Menus do not wait for a mark: OnInitMenuPopup writes the state of the popup entries
 * whenever such a menu is about to open.
 */
#include "atl/AtlUpdateUI.h"

#include <algorithm>

namespace WTL {

namespace {

// A menu item has no third state, so UPDUI_CHECKED2 shows there as an ordinary check.
constexpr WORD kCheckFlags = UPDUI_CHECKED | UPDUI_CHECKED2 | UPDUI_RADIO;

// A full check or radio mark wins: UPDUI_RADIO together with UPDUI_CHECKED2 gives BST_CHECKED.
UINT ButtonCheck(WORD flags) noexcept
{
    if (flags & (UPDUI_CHECKED | UPDUI_RADIO))
        return BST_CHECKED;
    return flags & UPDUI_CHECKED2 ? BST_INDETERMINATE : BST_UNCHECKED;
}

bool IsButton(HWND window) noexcept
{
    // A longer class name is cut to 15 characters, which still cannot equal the six of "Button".
    wchar_t name[16]{};
    ::GetClassNameW(window, name, 16);
    return ::lstrcmpiW(name, L"Button") == 0;
}

// The item keeps its other type bits; only the check style follows the state.
void UpdateMenuItem(HMENU menu, UINT id, WORD flags, const std::wstring& text)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE | MIIM_FTYPE;
    // The map may hold ids that this menu lacks; the query fails for them and they are passed
    // over.
    if (!::GetMenuItemInfoW(menu, id, FALSE, &item))
        return;
    // The old marks go first, so a state that was taken back since the last opening disappears;
    // the remaining state bits are kept.
    item.fState &= ~(MFS_DISABLED | MFS_CHECKED | MFS_DEFAULT);
    if (flags & UPDUI_DISABLED)
        item.fState |= MFS_DISABLED;
    if (flags & kCheckFlags)
        item.fState |= MFS_CHECKED;
    if (flags & UPDUI_DEFAULT)
        item.fState |= MFS_DEFAULT;
    item.fType = (item.fType & ~MFT_RADIOCHECK) | (flags & UPDUI_RADIO ? MFT_RADIOCHECK : 0);
    // dwTypeData wants a writable pointer, so the text is copied, and the copy must live until the
    // item is set. Without UPDUI_TEXT the item keeps its own text.
    std::wstring buffer = text;
    if (flags & UPDUI_TEXT) {
        item.fMask |= MIIM_STRING;
        item.dwTypeData = buffer.data();
    }
    ::SetMenuItemInfoW(menu, id, FALSE, &item);
}

}  // namespace

// The span does not own its entries, so the caller's table must outlive this object. One index
// serves both m_map and m_states, so their sizes must stay equal.
CUpdateUIBase::CUpdateUIBase(std::span<const CUpdateUIEntry> map) : m_map(map), m_states(map.size())
{
}

// Answers m_map.size() for an unknown id, which callers must test before indexing. With duplicate
// ids the first entry wins.
size_t CUpdateUIBase::Find(int id) const
{
    const auto found = std::find_if(m_map.begin(), m_map.end(),
                                    [id](const CUpdateUIEntry& entry) { return entry.m_id == id; });
    return static_cast<size_t>(found - m_map.begin());
}

void CUpdateUIBase::MarkPending(size_t index)
{
    m_states[index].m_pending |= m_map[index].m_kinds;
}

// FALSE means only that the id is unknown; an unchanged flag still gives TRUE. With force the
// entry is marked pending even without a change, so the next update writes it again.
BOOL CUpdateUIBase::SetFlag(int id, WORD flag, bool on, bool force)
{
    const size_t index = Find(id);
    if (index == m_map.size())
        return FALSE;
    WORD& flags = m_states[index].m_flags;
    const WORD wanted = on ? (flags | flag) : (flags & ~flag);
    if (wanted != flags || force) {
        flags = wanted;
        MarkPending(index);
    }
    return TRUE;
}

BOOL CUpdateUIBase::UIEnable(int id, BOOL enable, BOOL force)
{
    // The flag stores the opposite of the argument, so a state without flags means an enabled
    // item.
    return SetFlag(id, UPDUI_DISABLED, !enable, force);
}

BOOL CUpdateUIBase::UISetCheck(int id, int check, BOOL force)
{
    const size_t index = Find(id);
    if (index == m_map.size())
        return FALSE;
    WORD& flags = m_states[index].m_flags;
    const WORD mark = check == 1 ? UPDUI_CHECKED : check == 2 ? UPDUI_CHECKED2 : 0;
    // Both marks are cleared before one is set, so going from 1 to 2 leaves only UPDUI_CHECKED2; a
    // check other than 1 or 2 leaves neither.
    const WORD wanted = static_cast<WORD>((flags & ~(UPDUI_CHECKED | UPDUI_CHECKED2)) | mark);
    if (wanted != flags || force) {
        flags = wanted;
        MarkPending(index);
    }
    return TRUE;
}

BOOL CUpdateUIBase::UISetRadio(int id, BOOL radio, BOOL force)
{
    return SetFlag(id, UPDUI_RADIO, radio, force);
}

BOOL CUpdateUIBase::UISetDefault(int id, BOOL isDefault, BOOL force)
{
    return SetFlag(id, UPDUI_DEFAULT, isDefault, force);
}

BOOL CUpdateUIBase::UISetText(int id, const wchar_t* text, BOOL force)
{
    const size_t index = Find(id);
    if (index == m_map.size())
        return FALSE;
    CState& state = m_states[index];
    const std::wstring wanted = text ? text : L"";
    if (wanted != state.m_text || force) {
        state.m_text = wanted;
        // Null or empty text drops UPDUI_TEXT, so later updates leave the shown text alone instead
        // of blanking it.
        state.m_flags = static_cast<WORD>(wanted.empty() ? state.m_flags & ~UPDUI_TEXT : state.m_flags | UPDUI_TEXT);
        MarkPending(index);
    }
    return TRUE;
}

WORD CUpdateUIBase::UIGetState(int id) const
{
    const size_t index = Find(id);
    // An unknown id gives 0, the same as a known id with no flags set.
    return index == m_map.size() ? 0 : m_states[index].m_flags;
}

bool CUpdateUIBase::UIIsPending(int id, WORD kind) const
{
    const size_t index = Find(id);
    return index != m_map.size() && (m_states[index].m_pending & kind) != 0;
}

BOOL CUpdateUIBase::UIAddChildWindowContainer(HWND container)
{
    if (!container || std::find(m_containers.begin(), m_containers.end(), container) != m_containers.end())
        return FALSE;
    m_containers.push_back(container);
    return TRUE;
}

BOOL CUpdateUIBase::UIUpdateChildWindows()
{
    for (size_t index = 0; index < m_map.size(); ++index) {
        if (!(m_states[index].m_pending & UPDUI_CHILDWINDOW))
            continue;
        for (const HWND container : m_containers)
            UpdateChild(container, index);
        // Cleared once all containers had their turn, even if none has the control; marks of other
        // kinds stay. A container added later sees only entries marked after this.
        m_states[index].m_pending &= ~UPDUI_CHILDWINDOW;
    }
    return TRUE;
}

void CUpdateUIBase::UpdateChild(HWND container, size_t index) const
{
    // Containers stay in the list after their windows are destroyed, so each handle is tested
    // before use.
    if (!::IsWindow(container))
        return;
    const HWND control = ::GetDlgItem(container, m_map[index].m_id);
    if (!control)
        return;
    const CState& state = m_states[index];
    ::EnableWindow(control, !(state.m_flags & UPDUI_DISABLED));
    // Other controls read BM_SETCHECK's number as a message of their own.
    if (IsButton(control))
        ::SendMessageW(control, BM_SETCHECK, ButtonCheck(state.m_flags), 0);
    if (state.m_flags & UPDUI_DEFAULT)
        ::SendMessageW(container, DM_SETDEFID, m_map[index].m_id, 0);
    if (state.m_flags & UPDUI_TEXT)
        ::SetWindowTextW(control, state.m_text.c_str());
}

void CUpdateUIBase::UIUpdateMenu(HMENU menu) const
{
    if (!menu)
        return;
    for (size_t index = 0; index < m_map.size(); ++index) {
        // Looks at the map's kinds and not at the pending marks, since a popup can be a different
        // menu at each opening.
        if (m_map[index].m_kinds & UPDUI_MENUPOPUP)
            UpdateMenuItem(menu, m_map[index].m_id, m_states[index].m_flags, m_states[index].m_text);
    }
}

// The window's own menu (HIWORD set) has no map entries; other handlers
// still see the message.
LRESULT CUpdateUIBase::OnInitMenuPopup(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    handled = FALSE;
    if (!HIWORD(lParam))
        UIUpdateMenu(reinterpret_cast<HMENU>(wParam));
    return 0;
}

}  // namespace WTL
