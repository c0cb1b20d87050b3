/*
 * Checks that an icon group lists the sizes in its resource and picks one of them for a wanted
 * size. The tests load a group by resource id or name, ask for its sizes or for a single one, and
 * compare them as text such as 17x17, so that a mismatch prints readable sizes. A cleared or
 * unloaded group answers with an empty list, the size 0x0 or false.
 */
#include "resources/strings/foundation.h"
#include "uikit/drawing/IconGroup.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

namespace {

// Sizes 28, 9, 21, 14, 17, 24 and 17 again at another depth.
constexpr WORD kSquareGroup = 64400;
// Sizes 256 (stored as 0), 16 and 32.
constexpr WORD kLargeGroup = 64401;

std::wstring Text(SIZE size)
{
    return std::to_wstring(size.cx) + L"x" + std::to_wstring(size.cy);
}

std::wstring Texts(const std::vector<SIZE>& sizes)
{
    std::wstring text;
    // A space follows each size, the last one too, so the expected strings end in a space.
    for (const SIZE& size : sizes)
        text += Text(size) + L" ";
    return text;
}

}  // namespace

TEST(CIconGroup, ListsDistinctSizesSmallestFirst)
{
    CIconGroup group;
    group.Load(MAKEINTRESOURCEW(kSquareGroup));
    std::vector<SIZE> sizes;
    group.GetSizes(sizes);
    EXPECT_EQ(Texts(sizes), L"9x9 14x14 17x17 21x21 24x24 28x28 ");

    group.Clear();
    group.GetSizes(sizes);
    EXPECT_TRUE(sizes.empty());
    EXPECT_EQ(Text(group.FindBestSize({20, 20})), L"0x0");
    EXPECT_EQ(Text(group.FindCoveringSize({20, 20})), L"0x0");
}

TEST(CIconGroup, PicksTheBestAndTheCoveringSize)
{
    CIconGroup group;
    group.Load(MAKEINTRESOURCEW(kSquareGroup));
    struct Case
    {
        SIZE wanted;
        const wchar_t* best;
        const wchar_t* covering;
    };
    // The best size is the largest that fits in both directions, the covering size the smallest
    // that is no smaller in either. For 28 x 20 the height limits the best to 17, while the width
    // needs 28 to be covered. If none qualifies, the nearest end of the list is taken: 9 for a
    // wanted 8, 28 for a wanted 30.
    const Case cases[] = {
        {{20, 20}, L"17x17", L"21x21"}, {{30, 30}, L"28x28", L"28x28"}, {{8, 8}, L"9x9", L"9x9"},
        {{28, 20}, L"17x17", L"28x28"}, {{20, 40}, L"17x17", L"28x28"}, {{21, 21}, L"21x21", L"21x21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.wanted));
        EXPECT_EQ(Text(group.FindBestSize(c.wanted)), c.best);
        EXPECT_EQ(Text(group.FindCoveringSize(c.wanted)), c.covering);
    }
}

TEST(CIconGroup, AnEntryOfSizeZeroMeans256)
{
    CIconGroup group;
    group.Load(MAKEINTRESOURCEW(kLargeGroup));
    std::vector<SIZE> sizes;
    group.GetSizes(sizes);
    // The stored 0 counts as 256 before the sort, so that entry comes last instead of first.
    EXPECT_EQ(Texts(sizes), L"16x16 32x32 256x256 ");
    EXPECT_EQ(Text(group.FindBestSize({20, 20})), L"16x16");
    EXPECT_EQ(Text(group.FindBestSize({300, 300})), L"256x256");
    EXPECT_EQ(Text(group.FindCoveringSize({48, 48})), L"256x256");
}

TEST(CIconGroup, AMissingGroupFailsWithTheLoaderError)
{
    CIconGroup group;
    my::CException err{0};
    InvokeCapturingError(err, [&] { group.Load(MAKEINTRESOURCEW(64999)); });
    EXPECT_EQ(err.m_id, IDS_RESOURCE_DATA_MISSING);
    std::vector<SIZE> sizes;
    group.GetSizes(sizes);
    EXPECT_TRUE(sizes.empty());
}

TEST(CIconGroup, LoadsTheBestFittingIconAsABitmap)
{
    CIconGroup group;
    group.Load(L"FOUR_SIZES");
    std::shared_ptr<Gdiplus::Bitmap> bitmap;
    ASSERT_TRUE(group.LoadBestFit(bitmap, {40, 40}));
    EXPECT_EQ(bitmap->GetWidth(), 32u);
    Gdiplus::Color color;
    bitmap->GetPixel(16, 16, &color);
    EXPECT_EQ(color.GetValue(), 0xFF00FF00u) << "the 32-pixel entry is green";

    CIconGroup empty;
    EXPECT_FALSE(empty.LoadBestFit(bitmap, {40, 40}));
    EXPECT_EQ(bitmap->GetWidth(), 32u) << "a group without sizes leaves the holder alone";
}
