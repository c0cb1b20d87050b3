/*
 * Collects menu texts as keys for command ids. CollectMenuTexts walks a menu recursively and hands
 * each command to Add, which rejects one text standing for two ids.
 */
#include "uikit/menus/NamedIdMap.h"

#include "foundation/ErrorGuard.h"
#include "uikit/menus/MenuItemText.h"

void CNamedIdMap::Add(const std::wstring& key, WORD id)
{
    // emplace leaves an existing entry untouched, so the first id stays when Add throws.
    const auto [entry, inserted] = m_map.emplace(key, id);
    if (!inserted && entry->second != id)
        ThrowKeyExists(m_name, key);
}

void CollectMenuTexts(CNamedIdMap& map, HMENU menu)
{
    if (!menu)
        return;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_SUBMENU | MIIM_ID;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        // An item that opens a submenu contributes only its contents, not its own text.
        if (info.hSubMenu) {
            CollectMenuTexts(map, info.hSubMenu);
            continue;
        }
        if (info.wID == 0)
            continue;
        const std::wstring text = GetMenuItemText(menu, position);
        if (!text.empty())
            map.Add(text, static_cast<WORD>(info.wID));
    }
}
