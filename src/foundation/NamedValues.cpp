/*
 * Fills a display name from the string table.
 */
#include "foundation/NamedValues.h"

void SetResourceString(std::wstring& name, UINT id)
{
    if (id == 0) {
        name.clear();
        return;
    }
    // Loaded into a local, so a throw leaves name as it was.
    std::wstring text;
    LoadResourceString(text, id, true);
    name = std::move(text);
}
