#pragma once

#include "settings/ListElements.h"
#include "settings/SettingFields.h"
#include "uikit/bound_controls/SettingRange.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

// Recently used texts, newest first (the address bar adds to it).
struct CMruStrings
{
    // A copy shares the texts of the items.
    CMruStrings() = default;
    CMruStrings(const CMruStrings&) = delete;
    CMruStrings& operator=(const CMruStrings&) = default;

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

    // MaxSize into its range, then the items beyond it go.
    void ClampToRanges()
    {
        ClampFields(*this);
        if (Items.size() > MaxSize)
            Items.resize(static_cast<size_t>(MaxSize));
    }

    CSharedTextList Items;
    UINT64 MaxSize = 20;
    // When false the settings file keeps MaxSize but not the items.
    bool SaveContents = true;

    // The items stand in the file only while SaveContents.
    struct CItemsExchange
    {
        template <class Io, class List>
        bool operator()(Io& io, IXMLDOMNode* node, List& list) const
        {
            return !list.SaveContents || io.TextList(node, L"Items", L"Item", list.Items);
        }
    };

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"SaveContents", &CMruStrings::SaveContents),
                          Custom(CItemsExchange{}, &CMruStrings::Items),
                          Field(L"MaxSize", &CMruStrings::MaxSize, kMaxSize)};
    }
};
