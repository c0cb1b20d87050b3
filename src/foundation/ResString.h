#pragma once

#include "foundation/Exception.h"

#include <string>

// The string-table text of id; empty when it is missing and throwIfMissing
// is false.
std::wstring LoadResourceText(UINT id, bool throwIfMissing = true);

// A string-table text together with the id it came from (0: none, empty
// text). A missing text throws IDS_RESOURCE_STRING_MISSING.
class CResString
{
public:
    CResString() = default;
    explicit CResString(UINT id) { SetId(id); }

    // Reloads only when the id changes.
    void SetId(UINT id);
    UINT GetId() const { return m_id; }
    const std::wstring& Get() const { return m_text; }
    operator const std::wstring&() const { return m_text; }
    bool IsEmpty() const { return m_text.empty(); }

private:
    std::wstring m_text;
    UINT m_id = 0;
};
