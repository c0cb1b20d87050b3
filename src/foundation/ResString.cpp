/*
 * Loads string-table texts and keeps one paired with its id.
 */
#include "foundation/ResString.h"

std::wstring LoadResourceText(UINT id, bool throwIfMissing)
{
    std::wstring text;
    LoadResourceString(text, id, throwIfMissing);
    return text;
}

void CResString::SetId(UINT id)
{
    if (id == m_id)
        return;
    // Loaded aside first, so a throw leaves the old text and id together.
    std::wstring text;
    if (id != 0)
        LoadResourceString(text, id);
    m_text = std::move(text);
    m_id = id;
}
