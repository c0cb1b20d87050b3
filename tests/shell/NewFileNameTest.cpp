/*
 * Checks how a free file name is chosen in a folder, by two functions that take the folder, the
 * stem and the extension without its dot. CalcNewFileName tries the plain name first and then
 * numbers in brackets, while CalcNumberedFileName raises the first number in the stem. The cases
 * are tables that ExpectNames runs, with a fresh temporary folder for each row.
 */
#include "resources/strings/foundation.h"
#include "shell/NewFileName.h"

#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <span>

using namespace shell_test;

namespace {

struct NameCase
{
    // Slots that a case leaves out are null, and ExpectNames skips them.
    const wchar_t* existing[3];
    const wchar_t* stem;
    const wchar_t* extension;
    const wchar_t* expected;
};

// Runs each case in a folder of its own that holds the case's existing files.
template <class TCalc>
void ExpectNames(std::span<const NameCase> cases, TCalc calc)
{
    for (const NameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected);
        fvt_test::CTempDir dir;
        for (const wchar_t* name : c.existing) {
            if (name)
                MakeFile(dir.Path() / name);
        }
        EXPECT_EQ(c.expected, calc(dir.Path().wstring(), c.stem, c.extension));
    }
}

TEST(NewFileNameTest, NewNameIsTheFirstFreeNumber)
{
    const NameCase cases[] = {
        {{}, L"New file", L"txt", L"New file.txt"},
        {{L"New file.txt", L"New file (1).txt"}, L"New file", L"txt", L"New file (2).txt"},
        {{L"New folder"}, L"New folder", L"", L"New folder (1)"},
        // A free gap is filled.
        {{L"a.png", L"a (2).png"}, L"a", L"png", L"a (1).png"},
        // Another extension does not count.
        {{L"a.jpg"}, L"a", L"png", L"a.png"},
    };
    ExpectNames(cases, CalcNewFileName);
}

TEST(NewFileNameTest, NumberedNameCountsOnFromTheFirstNumber)
{
    // Later numbers in the stem stay as they are. A stem without an ASCII number is treated as by
    // CalcNewFileName: with plain.txt taken, the result is "plain (1).txt".
    const NameCase cases[] = {
        // Leading zeros are lost; the next number is used even when the stem is free.
        {{}, L"IMG_0099", L"jpg", L"IMG_100.jpg"},
        {{L"IMG_100.jpg", L"IMG_101.jpg"}, L"IMG_0099", L"jpg", L"IMG_102.jpg"},
        {{}, L"photo 7 copy 3", L"png", L"photo 8 copy 3.png"},
        {{}, L"7", L"", L"8"},
        {{L"plain.txt"}, L"plain", L"txt", L"plain (1).txt"},
        // Digits that are not ASCII are no number.
        {{}, L"page \xFF11", L"txt", L"page \xFF11.txt"},
    };
    ExpectNames(cases, CalcNumberedFileName);
}

TEST(NewFileNameTest, MissingFolderMakesTheFirstCandidateFree)
{
    // Neither folder exists, so no candidate can be taken. An empty extension adds no dot.
    EXPECT_EQ(L"New file.txt", CalcNewFileName(L"Q:\\no\\such\\folder", L"New file", L"txt"));
    EXPECT_EQ(L"x2", CalcNumberedFileName(L"", L"x1", L""));
}

TEST(NewFileNameTest, NumberPastTheIntLimitIsAnInternalError)
{
    // The first number is the largest int, so counting on would overflow; the second does not fit
    // an int at all. Both must end in the exception and not in a wrapped number.
    for (const wchar_t* stem : {L"a2147483647", L"a99999999999999999999"}) {
        SCOPED_TRACE(testing::Message() << stem);
        try {
            CalcNumberedFileName(L"Q:\\none", stem, L"txt");
            FAIL() << "no exception";
        } catch (const my::CException& e) {
            EXPECT_EQ(IDS_INTERNAL_ERROR, e.m_id);
            EXPECT_NE(std::wstring::npos, e.m_text.find(L"CalcNewFileName() exceed int limit"));
        }
    }
    // One less still works: 2147483646 + 1 is the largest number a name can get.
    EXPECT_EQ(L"a2147483647.txt", CalcNumberedFileName(L"Q:\\none", L"a2147483646", L"txt"));
}

}  // namespace
