/*
 * Checks the table that links command names with menu ids, the default shortcut keys, and the
 * templates taken from a command list. Load fills all of these, with or without such a list.
 * Publish then makes the object reachable through CCommandNames::Get and GetCommandNames until it
 * is destroyed.
 */
#include "settings/CommandNames.h"

#include "foundation/Exception.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <set>

TEST(CCommandNames, NamesEveryCommandOfTheProgram)
{
    CCommandNames names;
    // Without a command list the ids and default keys are still filled in, so this test needs no
    // menu.
    names.Load(nullptr);
    const std::map<std::wstring, WORD>& ids = names.m_menuIds.GetMap();
    EXPECT_EQ(names.m_menuIds.GetName(), L"MenuIDs");

    const std::pair<const wchar_t*, WORD> samples[] = {
        {L"FILE_OPEN", ID_FILE_OPEN},
        {L"OPEN_NEXT", ID_OPEN_NEXT},
        {L"EDIT_COPY", ID_EDIT_COPY},
        {L"RATE_FIT", ID_RATE_FIT},
        {L"RATE_FULL", ID_RATE_FULL},
        {L"RATE_1_10", ID_RATE_1_10},
        {L"RATE_1_1", ID_RATE_1_1},
        {L"RATE_10_1", ID_RATE_10_1},
        {L"LOUPE_RATE_1_1", ID_LOUPE_RATE_1_1},
        {L"LOUPE_SIZE_400", ID_LOUPE_SIZE_400},
        {L"LOUPE_SIZE_900", ID_LOUPE_SIZE_900},
        {L"RATIO_9X16", ID_RATIO_9X16},
        {L"SET_ROWS_10", ID_SET_ROWS_10},
        {L"SORT_RANDOM", ID_SORT_RANDOM},
        {L"SLIDESHOW_TIME_300000", ID_SLIDESHOW_TIME_300000},
        {L"TRANSITION_TIME_5000", ID_TRANSITION_TIME_5000},
        {L"TRANSITION_RIPPLE_FADE", ID_TRANSITION_RIPPLE_FADE},
        {L"ZOOMING", ID_ZOOMING},
        {L"SPOTLIGHT", ID_SPOTLIGHT},
        {L"APP_EXIT", ID_APP_EXIT},
        {L"OPEN_USAGE", ID_OPEN_USAGE},
    };
    for (const auto& [name, id] : samples) {
        SCOPED_TRACE(testing::Message() << static_cast<const void*>(name));
        const auto found = ids.find(name);
        // Stops here when the name is absent, because the next line dereferences the iterator.
        ASSERT_NE(found, ids.end());
        EXPECT_EQ(found->second, id);
    }

    // One name per id.
    std::set<WORD> distinct;
    // insert reports false when the id is already in the set, which exposes two names sharing an
    // id. The filled set also serves the check of the default keys below.
    for (const auto& entry : ids)
        EXPECT_TRUE(distinct.insert(entry.second).second) << entry.second;

    // Every default key names a command of the table.
    ASSERT_EQ(names.m_defaultKeys.size(), 54u);
    for (const CAccelPtr& accel : names.m_defaultKeys)
        EXPECT_TRUE(distinct.count(accel->cmd)) << accel->cmd;
}

TEST(CCommandNames, TemplatesTakeTheMenuPathsOfAllCommands)
{
    CAccels allCommands;
    // This command has no key of its own, so the Escape found later must come from the default
    // keys, while the menu path and index must come from this object.
    auto stop = std::make_shared<CAccel>(0, 0, ID_STOP);
    stop->m_menuPath = L"Slideshow > Stop";
    stop->m_index = 30;
    allCommands.push_back(stop);

    CCommandNames names;
    names.Load(&allCommands);
    const CAccel* found = names.m_defaultKeys.FindCommand(ID_STOP);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->key, VK_ESCAPE);
    EXPECT_EQ(found->m_menuPath, L"Slideshow > Stop");
    EXPECT_EQ(found->m_index, 30u);
    // The templates are the whole command list, copied.
    ASSERT_EQ(names.m_commandTemplates, allCommands);
    // Different pointers in lists that compare equal show that the comparison goes by content and
    // that a later change to a template leaves the caller's command alone.
    EXPECT_NE(names.m_commandTemplates[0], allCommands[0]);
}

TEST(CCommandNames, IsReachableWhilePublished)
{
    // Holds only if no other test in the process has left an object published. Get reports that
    // state with null, GetCommandNames with an exception.
    EXPECT_EQ(CCommandNames::Get(), nullptr);
    EXPECT_THROW(GetCommandNames(), my::CException);
    {
        CCommandNames names;
        names.Publish();
        EXPECT_EQ(&GetCommandNames(), &names);
    }
    EXPECT_EQ(CCommandNames::Get(), nullptr);
}
