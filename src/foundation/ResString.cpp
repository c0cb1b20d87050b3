#include "foundation/ResString.h"

void CResString::SetId(UINT id)
{
    if (id == m_id)
        return;
    std::wstring text;
    if (id != 0)
        LoadResourceString(text, id);
    m_text = std::move(text);
    m_id = id;
}
