#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Item lists of string combos whose shown text is the value itself.
using CSameNamedString = std::wstring;

// Appends a shared copy of the text unless an equal string (same case) is
// listed already; true when it appended.
inline bool AppendSharedString(std::vector<std::shared_ptr<const std::wstring>>& list, const std::wstring& text)
{
    const bool present =
        std::any_of(list.begin(), list.end(), [&](const std::shared_ptr<const std::wstring>& item) { return *item == text; });
    if (!present)
        list.push_back(std::make_shared<const std::wstring>(text));
    return !present;
}

class CSameNamedStrings : public std::vector<std::shared_ptr<const CSameNamedString>>
{
public:
    // Nothing when an equal string (same case) is already listed.
    void Add(const std::wstring& text) { AppendSharedString(*this, text); }
};
