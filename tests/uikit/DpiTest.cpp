/*
 * Checks the scaling of sizes between screen resolutions, the lookup of the live CDpi object, and
 * the measuring of icons. The scaling uses coarse factors, not the exact ratio, and the cursor
 * sizes in CDpi are built on it. Values that depend on the machine are compared with what the
 * system reports; the rest are fixed tables.
 */
#include "uikit/windows/Dpi.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase
{
    int dpi;
    int n;
    int up;
    int down;
};

}  // namespace

TEST(DpiScale, GrowsInHalfStepsAndShrinksBack)
{
    // The factor is 1 up to 127 dpi, 1.5 from 128 to 383 and 2 from 384 on. Results are rounded to
    // the nearest: 32 / 1.5 gives 21, and 21 * 1.5 = 31.5 gives 32, so this size survives the way
    // down and up again.
    const ScaleCase cases[] = {
        {72, 32, 32, 32},  {96, 32, 32, 32},  {120, 32, 32, 32}, {127, 32, 32, 32},
        {128, 32, 48, 21}, {144, 32, 48, 21}, {192, 32, 48, 21}, {383, 32, 48, 21},
        {384, 32, 64, 16}, {480, 32, 64, 16}, {144, 21, 32, 14},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << ", n " << c.n);
        EXPECT_EQ(DpiScaleUp(c.dpi, c.n), c.up);
        EXPECT_EQ(DpiScaleDown(c.dpi, c.n), c.down);
    }
}

TEST(GetSystemMetricsForDpi, ConvertsOnlyBetweenDifferentDpis)
{
    const int raw = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(GetSystemMetricsForDpi(SM_CXVSCROLL, 144, 144), raw);
    // The second argument is the dpi the raw metric is taken to be in, the third the one wanted.
    EXPECT_EQ(GetSystemMetricsForDpi(SM_CXVSCROLL, 144, 96), MulDiv(raw, 96, 144));
    EXPECT_EQ(GetSystemMetricsForDpi(SM_CXVSCROLL, 96, 192), raw * 2);
}

TEST(CDpi, IsReachableWhileItLivesAndMeasuresTheScreen)
{
    // Holds only while no other CDpi is alive; the inner block below ends the object's life before
    // the last check.
    EXPECT_EQ(CDpi::Get(), nullptr);
    {
        CDpi dpi;
        dpi.Create();
        EXPECT_EQ(CDpi::Get(), &dpi);
        const HDC dc = GetDC(nullptr);
        EXPECT_EQ(dpi.m_dpiX, GetDeviceCaps(dc, LOGPIXELSX));
        EXPECT_EQ(dpi.m_dpiY, GetDeviceCaps(dc, LOGPIXELSY));
        ReleaseDC(nullptr, dc);
        EXPECT_GT(dpi.m_cursorSize.cx, 0);
        EXPECT_EQ(dpi.m_cursorSize96.cx, DpiScaleDown(dpi.m_dpiX, dpi.m_cursorSize.cx));
        EXPECT_EQ(dpi.m_cursorSize96.cy, DpiScaleDown(dpi.m_dpiY, dpi.m_cursorSize.cy));
    }
    EXPECT_EQ(CDpi::Get(), nullptr);
}

TEST(CDpi, ScalesTheCursorSizeOfA144DpiScreen)
{
    CDpi dpi;
    // The members are set by hand and Create is not called, so the result doesn't depend on the
    // screen of the machine.
    dpi.m_dpiX = dpi.m_dpiY = 144;
    dpi.m_cursorSize96 = {DpiScaleDown(144, 32), DpiScaleDown(144, 32)};
    ASSERT_EQ(dpi.m_cursorSize96.cx, 21);

    // Scaling starts from 21, the size at 96 dpi: times 1.5 gives 32, times 2 gives 42. The pair
    // {384, 96} shows that width and height are scaled separately.
    const struct
    {
        CDpiPair pair;
        LONG size;
    } cases[] = {{{144, 144}, 32}, {{192, 192}, 32}, {{96, 96}, 21}, {{384, 96}, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair.x);
        const SIZE size = dpi.ScaleSize(c.pair);
        EXPECT_EQ(size.cx, c.size);
        EXPECT_EQ(size.cy, 21 + (c.pair.y > 96 ? 11 : 0));
    }
}

TEST(GetIconSize, ReadsTheColourBitmapOrNothing)
{
    // A stock icon is shared by the system and must not be destroyed.
    const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    const SIZE size = GetIconSize(icon);
    EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYICON));

    const SIZE none = GetIconSize(nullptr);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
}
