/*
 * Checks a list of recent texts that puts the newest first, moves a repeated text to the front and
 * drops the oldest beyond MaxSize.
 */
#include "settings/MruStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Texts(const CMruStrings& list)
{
    std::vector<std::wstring> texts;
    for (const auto& item : list.Items)
        texts.push_back(*item);
    return texts;
}

}  // namespace

TEST(MruStrings, AddPutsTheTextFirstOnceAndKeepsMaxSize)
{
    CMruStrings list;
    list.MaxSize = 3;
    for (const wchar_t* text : {L"a", L"b", L"", L"A", L"b", L"c", L"d"})
        list.Add(text);
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"d", L"c", L"b"}));

    list.Add(L"c");
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c", L"d", L"b"})) << "moved, not repeated";

    // The new limit takes effect at the next Add, which then empties the list.
    list.MaxSize = 0;
    list.Add(L"e");
    EXPECT_TRUE(list.Items.empty());
}
