/*
 * Pins the exact texts for pixel counts, sizes and zoom rates.
 */
#include "view/ViewFormat.h"

#include <gtest/gtest.h>

using namespace fvt;

TEST(ViewFormat, PopupTexts)
{
    EXPECT_EQ(FormatPixelText(17), L"17 px");
    EXPECT_EQ(FormatPixelText(0), L"0 px");
    EXPECT_EQ(FormatSizeText(525, 350), L"525 x 350");
    // 1/7 is 14.2857 percent, so the expected 14.2% shows digits cut off, not rounded; whole
    // percentages carry no decimal.
    const struct {
        double rate;
        const wchar_t* text;
    } cases[] = {{1.5, L"150%"}, {1.0 / 3, L"33.3%"}, {1.0 / 7, L"14.2%"},
                 {0.1, L"10%"},  {10, L"1000%"},      {0.75, L"75%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(FormatRatePercent(c.rate), c.text);
    }
}
