/*
 * Gathers the item texts of a menu and its submenus as keys for their command ids, in a map that
 * takes a repeated key only with the same id.
 */
#include "uikit/NamedIdMap.h"

#include "foundation/ErrorGuard.h"

#include <vector>

namespace {

std::wstring MenuItemText(HMENU menu, int position)
{
    const int length = ::GetMenuStringW(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    // The count passed includes the terminating null, hence one more than the text length.
    const int copied = ::GetMenuStringW(menu, static_cast<UINT>(position), buffer.data(), length + 1, MF_BYPOSITION);
    return std::wstring(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

}  // namespace

void CNamedIdMap::Add(const std::wstring& key, WORD id)
{
    const auto [entry, inserted] = m_map.emplace(key, id);
    // After a key was added with 5, adding it with 5 again changes nothing, while 6 goes to
    // ThrowKeyExists and the map keeps 5.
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
        // The caption of a submenu is not collected, only the items inside it.
        if (info.hSubMenu) {
            CollectMenuTexts(map, info.hSubMenu);
            continue;
        }
        if (info.wID == 0)
            continue;
        const std::wstring text = MenuItemText(menu, position);
        if (!text.empty())
            map.Add(text, static_cast<WORD>(info.wID));
    }
}
