/*
 * Asks for the length first, then copies into a buffer with room for the terminator; the result is
 * as long as the second call reports.
 */
#include "uikit/menus/MenuItemText.h"

#include <vector>

std::wstring GetMenuItemText(HMENU menu, int position)
{
    const int length = ::GetMenuStringW(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const int copied = ::GetMenuStringW(menu, static_cast<UINT>(position), buffer.data(), length + 1, MF_BYPOSITION);
    return std::wstring(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}
