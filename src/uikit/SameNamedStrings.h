#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Item lists of string combos whose shown text is the value itself.
using CSameNamedString = std::wstring;

class CSameNamedStrings : public std::vector<std::shared_ptr<const CSameNamedString>>
{
public:
    // Nothing when an equal string (same case) is already listed.
    void Add(const std::wstring& text)
    {
        const bool present =
            std::any_of(begin(), end(), [&](const std::shared_ptr<const CSameNamedString>& item) { return *item == text; });
        if (!present)
            push_back(std::make_shared<const CSameNamedString>(text));
    }
};
