/*
 * Checks values that carry a display name, first the decimal default and then names taken from
 * string resources. Single entries and ranges go into tables, and InvokeCapturingError turns a
 * thrown error into a record. After a failure the table size shows which entries were kept.
 */
#include "foundation/NamedValues.h"
#include "resources/strings/foundation.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

namespace {

TEST(CNamedValue, IsNamedByItsValueInDecimal)
{
    EXPECT_EQ(L"4294967295", CNamedDword(4294967295u).m_name);
    EXPECT_EQ(L"-1", CNamedInt(-1).m_name);
    EXPECT_EQ(L"65535", CNamedWord(65535).m_name);
}

TEST(SetResourceString, ReplacesTheNameByTheText)
{
    std::wstring name = L"7";
    SetResourceString(name, IDS_TERMINATED_BY_USER);
    EXPECT_EQ(L"Terminated by user", name);
    // Id 0 stands for no text and empties the name instead of raising an error.
    SetResourceString(name, 0);
    EXPECT_TRUE(name.empty());
}

TEST(CNamedValues, AddNamesTheEntryByItsText)
{
    CNamedDwords table;
    table.Add(IDS_TERMINATED_BY_USER, 3);
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ(L"Terminated by user", table[0]->m_name);
    EXPECT_EQ(3u, table[0]->m_value);

    CSimpleErr err;
    // No text has this id. The error must come before the entry is stored, so the size stays 1.
    InvokeCapturingError(err, [&] { table.Add(64999, 4); });
    EXPECT_EQ(IDS_RESOURCE_STRING_MISSING, err.m_id);
    EXPECT_EQ(1u, table.size());
}

TEST(CNamedValues, AddRangeCountsValuesAndTextIdsTogether)
{
    CNamedInts table;
    // The arguments are first value, count and first text id; a count of 0 adds nothing.
    table.AddRange(5, 0, IDS_INTERNAL_ERROR);
    EXPECT_TRUE(table.empty());

    table.AddRange(-1, 3, 64010);
    ASSERT_EQ(3u, table.size());
    const INT32 values[] = {-1, 0, 1};
    const wchar_t* names[] = {L"first", L"second", L"third"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(values[i], table[i]->m_value);
        EXPECT_EQ(names[i], table[i]->m_name);
    }
}

TEST(CNamedValues, AddRangeKeepsTheEntriesBeforeAMissingText)
{
    // The texts 64010 to 64012 exist, 64013 does not.
    CNamedInts table;
    CSimpleErr err;
    // Asks for five entries from 64011: values 0 and 1 get "second" and "third", then 64013 stops
    // the run with two entries in place.
    InvokeCapturingError(err, [&] { table.AddRange(0, 5, 64011); });
    EXPECT_EQ(IDS_RESOURCE_STRING_MISSING, err.m_id);
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(L"third", table[1]->m_name);
}

}  // namespace
