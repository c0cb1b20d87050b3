#pragma once

#include "settings/ListElements.h"
#include "uikit/SettingRange.h"

#include <windows.h>

// Recently used texts, newest first (the address bar adds to it).
struct CHistoryList
{
    CHistoryList() = default;
    CHistoryList(const CHistoryList&) = delete;
    CHistoryList& operator=(const CHistoryList&) = delete;

    // The items of other (their texts shared), MaxSize and SaveContents.
    void Assign(const CHistoryList& other)
    {
        if (this != &other)
            Items.assign(other.Items.begin(), other.Items.end());
        MaxSize = other.MaxSize;
        SaveContents = other.SaveContents;
    }

    // A list is read up to kMaxListItems items.
    static constexpr CSettingRange<UINT64> kMaxSize{0, kMaxListItems};

    CSharedTextList Items;
    UINT64 MaxSize = 20;
    // When false the settings file keeps MaxSize but not the items.
    bool SaveContents = true;
};
