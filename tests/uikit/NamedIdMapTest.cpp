/*
 * Checks how CollectMenuTexts fills a CNamedIdMap from menu resources and how the map treats a
 * repeated name: the same id is accepted without a new entry, another id throws.
 */
#include "resources/strings/foundation.h"
#include "uikit/menus/NamedIdMap.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

namespace {

class CMenu
{
public:
    // Loads from the test program's own resources; a failed load leaves m_menu null.
    explicit CMenu(WORD id) : m_menu(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id))) {}
    ~CMenu() { ::DestroyMenu(m_menu); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_menu;
};

}  // namespace

TEST(CollectMenuTexts, MapsTheTextsOfLeafItemsToTheirIds)
{
    CMenu menu(64300);
    ASSERT_NE(menu.m_menu, nullptr);
    CNamedIdMap map(L"MenuIDs");
    CollectMenuTexts(map, menu.m_menu);
    // The key is the item's whole text, with its ampersand and the part after the tab.
    const std::map<std::wstring, WORD> expected{
        {L"FILE_OPEN", 101}, {L"OPEN_PREV", 102}, {L"EDIT_COPY", 103}, {L"&Paste\tCtrl+V", 104}};
    EXPECT_EQ(map.GetMap(), expected);

    // A null menu adds nothing and leaves the four entries in place.
    CollectMenuTexts(map, nullptr);
    EXPECT_EQ(map.GetMap().size(), 4u);
}

TEST(CollectMenuTexts, ANameWithTwoIdsFailsAndKeepsWhatCameBefore)
{
    CMenu menu(64301);
    CNamedIdMap map(L"MenuIDs");
    my::CException err{0};
    InvokeCapturingError(err, [&] { CollectMenuTexts(map, menu.m_menu); });
    EXPECT_EQ(err.m_id, IDS_KEY_ALREADY_EXISTS);
    my::CException expected(IDS_KEY_ALREADY_EXISTS, L"MenuIDs", L"RATE_FIT");
    EXPECT_EQ(err.m_text, expected.m_text);
    // The entry added before the clash stays, with its first id.
    const std::map<std::wstring, WORD> kept{{L"RATE_FIT", 5}};
    EXPECT_EQ(map.GetMap(), kept);
}

TEST(CNamedIdMap, KeysAreCaseSensitive)
{
    CNamedIdMap map(L"Test");
    map.Add(L"Zoom", 1);
    map.Add(L"zoom", 2);
    map.Add(L"Zoom", 1);
    EXPECT_EQ(map.GetMap().size(), 2u);
    EXPECT_THROW(map.Add(L"zoom", 3), my::CException);
}
