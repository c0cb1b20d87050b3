/*
 * Walks Win32 menus in two ways: one builds a list of commands with their menu paths, the other
 * shows the keys of a list in the item texts. Both walks take ids and submenus from GetMenuItem,
 * recurse into submenus and pass over items with id 0.
 */
#include "settings/Accel.h"

#include "uikit/menus/MenuItemText.h"

#include <algorithm>

namespace {

const wchar_t kPathSeparator[] = L" > ";

struct CMenuItem
{
    UINT id = 0;
    HMENU submenu = nullptr;
};

CMenuItem GetMenuItem(HMENU menu, int position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_SUBMENU | MIIM_ID;
    // A failed query yields id 0 and no submenu, which makes both walks skip the item.
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
        return {};
    return {info.wID, info.hSubMenu};
}

}  // namespace

void CAccels::NameCommandsFromMenu(HMENU menu, const std::wstring& prefix, const std::wstring& separator)
{
    // GetMenuItemCount returns -1 on failure, and the loop then does not run.
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        std::wstring text = GetMenuItemText(menu, position);
        if (text.empty())
            continue;
        text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
        // With an empty prefix "&File" gives the path "File", and "&Open" inside it gives "File >
        // Open". The caller's separator is used at the outer level only.
        const std::wstring path = prefix.empty() ? text : prefix + separator + text;
        const CMenuItem item = GetMenuItem(menu, position);
        if (item.submenu) {
            NameCommandsFromMenu(item.submenu, path, kPathSeparator);
            continue;
        }
        const WORD cmd = static_cast<WORD>(item.id);
        // The first menu position found for a command names it; a command already in the list
        // keeps its entry.
        if (cmd == 0 || FindCommand(cmd))
            continue;
        auto accel = std::make_shared<CAccel>(0, 0, cmd);
        accel->LoadCommandName();
        accel->m_menuPath = path;
        push_back(std::move(accel));
    }
}

void CAccels::ApplyToMenu(HMENU menu) const
{
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const CMenuItem item = GetMenuItem(menu, position);
        if (item.submenu)
            ApplyToMenu(item.submenu);
        else if (item.id != 0)
            AppendShortcutText(menu, static_cast<UINT>(position));
    }
}

void CAccels::AppendShortcutText(HMENU menu, UINT position) const
{
    const CMenuItem item = GetMenuItem(menu, static_cast<int>(position));
    const std::wstring old = GetMenuItemText(menu, static_cast<int>(position));
    // Cutting at the tab drops keys shown earlier, so repeated calls do not pile them up.
    // "Open\tF3" with the keys Ctrl+O and F3 becomes "Open\tCtrl+O, F3", and an item without keys
    // loses its old key text.
    std::wstring text = old.substr(0, old.find(L'\t'));
    bool first = true;
    for (const CAccelPtr& accel : *this) {
        if (!accel || accel->cmd != item.id)
            continue;
        text += first ? L"\t" : L", ";
        text += accel->GetKeyText();
        first = false;
    }
    if (text == old)
        return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
    ::SetMenuItemInfoW(menu, position, TRUE, &info);
}
