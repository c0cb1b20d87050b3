/*
 * Tests how search texts are matched against targets, in two opposite uses. TestTarget lets a
 * target pass when the search filter matches its name, whereas ExcludeTargets and AnyExcludes hide
 * a target when any file filter in use matches it. Items are built in memory with just a name and
 * a display name, so no files are needed.
 */
#include "document/TargetMatch.h"

#include "TargetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using fvt::CSearchText;
using fvt::CTargetPtr;
using fvt::CTargets;
using fvt::SearchTextFlags::ESCAPE_REGEX;
using fvt::SearchTextFlags::NOT;

CTargetPtr Named(const std::wstring& name, const std::wstring& displayName = std::wstring())
{
    auto item = std::make_shared<CFileItem>();
    item->SetName(name);
    item->SetDisplayName(displayName);
    return target_test::MakeTarget(item);
}

TEST(TargetMatchTest, SearchFilterTestsTheMatchName)
{
    // NOT does not simply flip every result: an empty pattern passes everything and a malformed
    // one passes nothing, both with NOT set. The literal row would match axb if the dot were still
    // a wildcard.
    struct Case
    {
        const char* name;
        CSearchText filter;
        CTargetPtr target;
        bool passes;
    } const cases[] = {
        {"found anywhere", {true, 0, L"", L"ol"}, Named(L"holiday.jpg"), true},
        {"not found", {true, 0, L"", L"xyz"}, Named(L"holiday.jpg"), false},
        {"case ignored", {true, 0, L"", L"HOLI"}, Named(L"holiday.jpg"), true},
        {"display name first", {true, 0, L"", L"^trip$"}, Named(L"IMG_1.jpg", L"trip"), true},
        {"shortcut by its file name", {true, 0, L"", L"\\.lnk$"}, Named(L"trip.lnk", L"trip"), true},
        {"not in use", {false, 0, L"", L"xyz"}, Named(L"holiday.jpg"), true},
        {"empty pattern", {true, NOT, L"", L""}, Named(L"holiday.jpg"), true},
        {"literal text", {true, ESCAPE_REGEX, L"", L"a.b"}, Named(L"axb"), false},
        {"inverted", {true, NOT, L"", L"\\.jpg$"}, Named(L"holiday.jpg"), false},
        {"bad pattern", {true, NOT, L"", L"("}, Named(L"holiday.jpg"), false},
        {"no item", {true, 0, L"", L"a"}, target_test::MakeTarget(nullptr), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.passes, fvt::TestTarget(c.filter, *c.target));
    }
}

TEST(TargetMatchTest, FileFiltersHideWhatTheyMatch)
{
    fvt::CSearchTexts filters;
    filters.push_back(std::make_shared<CSearchText>(false, 0, L"RAW images", L"\\.(crw|cr2|nef|arw|pef|orf)$"));
    filters.push_back(std::make_shared<CSearchText>(
        false, NOT, L"Not image formats", L"\\.(jpg|jpeg|jpe|jfif|png|gif|tif|tiff|bmp|dib|ico|hdp|wdp)$"));
    const CTargets targets{Named(L"IMG_0001.CR2"), Named(L"a.JPG"), Named(L"notes.txt")};

    // The result list starts with a leftover target, so the check also proves that the list is
    // replaced. Both filters are still switched off and hide nothing.
    CTargets shown{targets[2]};
    fvt::ExcludeTargets(filters, shown, targets);
    EXPECT_EQ(targets, shown);
    EXPECT_FALSE(fvt::AnyExcludes(filters, *targets[0]));

    filters[0]->SetUse(true);
    fvt::ExcludeTargets(filters, shown, targets);
    EXPECT_EQ((CTargets{targets[1], targets[2]}), shown);
    EXPECT_TRUE(fvt::AnyExcludes(filters, *targets[0]));

    // With NOT this filter matches names without a listed ending, so it hides notes.txt and also
    // the CR2 file, which the first filter already hides. Only a.JPG is left.
    filters[1]->SetUse(true);
    fvt::ExcludeTargets(filters, shown, targets);
    EXPECT_EQ(CTargets{targets[1]}, shown);
    EXPECT_TRUE(fvt::AnyExcludes(filters, *targets[2]));
    EXPECT_FALSE(fvt::AnyExcludes(filters, *targets[1]));
}

}  // namespace
