/*
 * Checks cursors made from an icon resource by reading back their bitmaps, and the numbered cursor
 * kinds by comparing handles with the system's own. Cursors made here are destroyed by the test
 * that made them, while the system's are left alone.
 */
#include "app/AppCursor.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kTestIcon = 64720;

SIZE CursorSize(HCURSOR cursor)
{
    ICONINFO info{};
    // GetIconInfo creates new bitmaps that the caller owns, so both are deleted below; otherwise
    // this helper would itself leave GDI objects behind.
    EXPECT_TRUE(GetIconInfo(cursor, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof(bitmap), &bitmap);
    // Decides how the mask is measured: without a colour bitmap, a 32-pixel cursor has a mask 64
    // high.
    const bool hasColor = info.hbmColor != nullptr;
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 0u);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // A mask without colour bitmap holds the AND and XOR halves one above the other.
    return {bitmap.bmWidth, hasColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

}  // namespace

TEST(AppCursor, MadeFromTheIconAtTheSizeAskedWithTheHotSpotTopLeft)
{
    for (int size : {32, 48}) {
        SCOPED_TRACE(size);
        const HCURSOR cursor = MakeCursorFromIcon(kTestIcon, size);
        ASSERT_NE(cursor, nullptr);
        const SIZE made = CursorSize(cursor);
        EXPECT_EQ(made.cx, size);
        EXPECT_EQ(made.cy, size);
        DestroyCursor(cursor);
    }
}

TEST(AppCursor, SystemKindsAreSharedAndUnknownKindsGiveNone)
{
    // System cursors are shared, so equal handles show that no copy was made.
    EXPECT_EQ(LoadAppCursor(0, 32), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(LoadAppCursor(1, 48), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_EQ(LoadAppCursor(4, 32), LoadCursorW(nullptr, IDC_SIZEWE));
    EXPECT_EQ(LoadAppCursor(5, 32), nullptr);
    EXPECT_EQ(LoadAppCursor(-1, 32), nullptr);
    EXPECT_EQ(MakeCursorFromIcon(64721, 32), nullptr);
}

TEST(AppCursor, MakingCursorsLeavesNoGdiObjects)
{
    auto makeRound = [] {
        for (int size : {32, 48}) {
            const HCURSOR cursor = MakeCursorFromIcon(kTestIcon, size);
            ASSERT_NE(cursor, nullptr);
            DestroyCursor(cursor);
        }
    };
    makeRound();  // first use may create shared objects
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (before == 0)
        GTEST_SKIP() << "the platform does not count GDI objects";
    // Repeating multiplies a small loss: one object left per cursor would raise the count by 40.
    for (int round = 0; round < 20; ++round)
        makeRound();
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}
