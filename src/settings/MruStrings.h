#pragma once

#include "settings/ListElements.h"
#include "uikit/bound_controls/SettingRange.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

// Recently used texts, newest first (the address bar adds to it).
struct CMruStrings
{
    CMruStrings() = default;
    CMruStrings(const CMruStrings&) = delete;
    CMruStrings& operator=(const CMruStrings&) = delete;

    // The items of other (their texts shared), MaxSize and SaveContents.
    void Assign(const CMruStrings& other)
    {
        if (this != &other)
            Items.assign(other.Items.begin(), other.Items.end());
        MaxSize = other.MaxSize;
        SaveContents = other.SaveContents;
    }

    // The text becomes the newest item: an equal item (same case) moves to
    // the front, and the oldest go beyond MaxSize. An empty text is not kept.
    void Add(const std::wstring& text)
    {
        if (text.empty())
            return;
        const auto same = std::find_if(Items.begin(), Items.end(), [&](const auto& item) { return *item == text; });
        if (same != Items.end())
            Items.erase(same);
        Items.push_front(std::make_shared<std::wstring>(text));
        while (Items.size() > MaxSize)
            Items.pop_back();
    }

    // A list is read up to kMaxListItems items.
    static constexpr CSettingRange<UINT64> kMaxSize{0, kMaxListItems};

    CSharedTextList Items;
    UINT64 MaxSize = 20;
    // When false the settings file keeps MaxSize but not the items.
    bool SaveContents = true;
};
