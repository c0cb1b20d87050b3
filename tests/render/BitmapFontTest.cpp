/*
 * Tests a font made of glyph images and the making of such glyphs from a Windows font. The layout
 * tests fill the font with solid white blocks of known size, draw on a cleared target and find the
 * text again by its lit pixels. The glyph tests look at what CreateBitmapFontChar returns: the
 * image's height, ink and halo. The two meet in the digits test, where made glyphs go into a font,
 * which refuses a glyph of another height.
 */
#include "GpuFixture.h"
#include "imaging/Img.h"
#include "render/dx/DxException.h"
#include "render/fonts/BitmapFont.h"
#include "render/fonts/BitmapFontChar.h"
#include "resources/strings/render.h"
#include "support/ThrownId.h"
#include "uikit/drawing/FontSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fvt_test::CGpu;
using fvt_test::CGpuTarget;

constexpr uint32_t kWhite = 0xFFFFFF;

// An opaque white block of w x h: its quad shows exactly where it lands.
std::shared_ptr<CImg> Block(int w, int h)
{
    auto image = std::make_shared<CImg>(ImgFormat::RGBA32, w, h);
    image->FillColor(0xFFFFFF, 0xFF);
    return image;
}

// Glyphs 'a' (3 wide) and 'b' (4 wide), 5 high, with outer spacings that a
// measure must leave out.
void AddBlocks(dx::CBitmapFont& font)
{
    // The last two numbers are the spacings before and after. In "ab" the 7 and the 9 lie outside,
    // so only 1 + 2 = 3 counts, between the glyphs.
    font.AddGlyph(L'a', Block(3, 5), 7, 1);
    font.AddGlyph(L'b', Block(4, 5), 2, 9);
}

// Call it after the target is made: the clear goes to the device's current target. A failed ASSERT
// leaves only this function, not the test.
void ClearTarget()
{
    ASSERT_HRESULT_SUCCEEDED(CGpu::Get().Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0));
}

// The first column in row y whose pixel is not black; -1 when none is.
int FirstLitColumn(const fvt_test::CPixels& pixels, int y)
{
    for (int x = 0; x < pixels.width; ++x)
        if ((pixels.At(x, y) & 0xFFFFFF) != 0)
            return x;
    return -1;
}

bool AnyLit(const fvt_test::CPixels& pixels)
{
    for (int y = 0; y < pixels.height; ++y)
        if (FirstLitColumn(pixels, y) >= 0)
            return true;
    return false;
}

TEST(BitmapFont, InsertKeepsOneHeightAndNamesTheOddCharacter)
{
    dx::CBitmapFont font;
    EXPECT_EQ(font.GetHeight(), 0);
    AddBlocks(font);
    EXPECT_EQ(font.GetHeight(), 5);
    try {
        font.AddGlyph(L'c', Block(3, 6), 0, 0);
        FAIL() << "a taller glyph was taken";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_D3D_BITMAP_FONT_HEIGHT_DIFFERS);
        EXPECT_NE(e.m_text.find(L"(c)"), std::wstring::npos) << std::string(e.m_text.begin(), e.m_text.end());
    }
    try {
        // A refused glyph must leave no trace, so looking it up throws as for a character never
        // added.
        font.Find(L'c');
        FAIL() << "the taller glyph was stored";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_D3D_CHAR_NOT_IN_BITMAP_FONT);
        EXPECT_NE(e.m_text.find(L"(c)"), std::wstring::npos);
    }
    // Clearing also forgets the height, so the glyph of 6 refused above is now taken and sets the
    // new one.
    font.Clear();
    EXPECT_EQ(font.GetHeight(), 0);
    font.AddGlyph(L'c', Block(3, 6), 0, 0);
    EXPECT_EQ(font.GetHeight(), 6);
}

TEST(BitmapFont, MeasureLeavesOutTheOuterSpacings)
{
    dx::CBitmapFont font;
    AddBlocks(font);
    // 3 + after 1 + before 2 + 4.
    EXPECT_EQ(font.Measure(L"ab").cx, 10);
    EXPECT_EQ(font.Measure(L"ab").cy, 5);
    // A single glyph has outer spacings only, so 7 and 1 both drop out.
    EXPECT_EQ(font.Measure(L"a").cx, 3);
    EXPECT_EQ(font.Measure(L"").cx, 0);
}

TEST(BitmapFont, DrawStringStartsAtThePointAndSpacesTheGlyphs)
{
    dx::CBitmapFont font;
    AddBlocks(font);
    CGpuTarget target;
    ClearTarget();
    font.DrawString(target.Device(), L"ab", 10, 20, 0xFFFFFFFF);
    const fvt_test::CPixels pixels = target.ReadBack();
    // Rows 20 to 24 hold the text, five high; 'a' takes columns 10 to 12, the gap 13 to 15 and 'b'
    // 16 to 19.
    EXPECT_EQ(FirstLitColumn(pixels, 20), 10);
    EXPECT_EQ(FirstLitColumn(pixels, 24), 10);
    EXPECT_EQ(FirstLitColumn(pixels, 19), -1);
    EXPECT_EQ(FirstLitColumn(pixels, 25), -1);
    EXPECT_PIXEL_NEAR(pixels, 12, 22, kWhite, 0);
    EXPECT_PIXEL_NEAR(pixels, 13, 22, 0, 0);  // spacing after 'a' and before 'b'
    EXPECT_PIXEL_NEAR(pixels, 15, 22, 0, 0);
    EXPECT_PIXEL_NEAR(pixels, 16, 22, kWhite, 0);
    EXPECT_PIXEL_NEAR(pixels, 19, 22, kWhite, 0);
    EXPECT_PIXEL_NEAR(pixels, 20, 22, 0, 0);
}

TEST(BitmapFont, DrawAlignedPlacesOrSkipsTheText)
{
    dx::CBitmapFont font;
    AddBlocks(font);
    // "ab" measures 10 x 5. Alignment 0 is left or top, 1 right or bottom (31 - 10 = 21, 20 - 5 =
    // 15), 2 centred, where half of the spare space is rounded down: 11 / 2 = 5 gives 15 and 5 / 2
    // = 2 gives 12.
    const struct
    {
        RECT rect;
        int alignX, alignY;
        int left, top;  // -1: nothing drawn
    } cases[] = {
        {{10, 10, 19, 20}, 0, 0, -1, -1},   // one pixel too narrow
        {{10, 10, 20, 14}, 0, 0, -1, -1},   // one pixel too low
        {{10, 10, 31, 20}, 2, 2, 15, 12},   // 11 wide to spare: 5 in
        {{10, 10, 31, 20}, 0, 0, 10, 10},
        {{10, 10, 31, 20}, 1, 1, 21, 15},
        {{10, 10, 31, 20}, 7, 7, 10, 10},   // unknown alignment acts as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.alignX << ", right " << c.rect.right);
        CGpuTarget target;
        ClearTarget();
        font.DrawAligned(target.Device(), L"ab", c.rect, c.alignX, c.alignY, 0xFFFFFFFF);
        const fvt_test::CPixels pixels = target.ReadBack();
        if (c.left < 0) {
            EXPECT_FALSE(AnyLit(pixels));
            continue;
        }
        EXPECT_EQ(FirstLitColumn(pixels, c.top), c.left);
        EXPECT_EQ(FirstLitColumn(pixels, c.top + 4), c.left);
        EXPECT_EQ(FirstLitColumn(pixels, c.top - 1), -1);
        EXPECT_EQ(FirstLitColumn(pixels, c.top + 5), -1);
    }
}

TEST(BitmapFont, AMissingCharacterStopsTheStringWhereItStands)
{
    dx::CBitmapFont font;
    AddBlocks(font);
    {
        CGpuTarget target;
        ClearTarget();
        EXPECT_EQ(fvt_test::ThrownId([&] { font.DrawString(target.Device(), L"az", 10, 20, 0xFFFFFFFF); }),
                  IDS_D3D_CHAR_NOT_IN_BITMAP_FONT);
        // 'a' is on the target already when 'z' throws.
        EXPECT_EQ(FirstLitColumn(target.ReadBack(), 22), 10);
    }
    CGpuTarget target;
    ClearTarget();
    EXPECT_EQ(fvt_test::ThrownId([&] {
                  font.DrawAligned(target.Device(), L"az", {0, 0, 60, 60}, 0, 0, 0xFFFFFFFF);
              }),
              IDS_D3D_CHAR_NOT_IN_BITMAP_FONT);
    // DrawAligned has to measure the text to place it, so here the missing character throws before
    // 'a' is drawn.
    EXPECT_FALSE(AnyLit(target.ReadBack()));
}

CSimpleFontSetting TestFont()
{
    return CSimpleFontSetting(L"Tahoma", FontStyle::BOLD, -14);
}

TEST(BitmapFontChar, AStyleWithoutAFontGivesNoGlyph)
{
    EXPECT_EQ(CreateBitmapFontChar(CBitmapFontStyle{}, L'1', 96), nullptr);
}

TEST(BitmapFontChar, NoHaloWidthStillLeavesTheBlurMargin)
{
    // The margin grows with the halo width and with the dpi: going from 96 to 144 takes 2 to 3.
    EXPECT_EQ(GetBitmapFontMargin(0, 1.0, 96), 2);
    EXPECT_EQ(GetBitmapFontMargin(2, 1.0, 96), 3);
    EXPECT_EQ(GetBitmapFontMargin(0, 1.0, 144), 3);

    const CSimpleFontSetting setting = TestFont();
    CBitmapFontStyle style;
    // The style keeps a pointer, so the setting must outlive it.
    style.m_font = &setting;
    TEXTMETRICW metrics = {};
    // Twice the height of TestFont(): the glyph is drawn at double size and then halved.
    CSimpleFontSetting(L"Tahoma", FontStyle::BOLD, -28).GetTextMetrics(metrics);
    const auto glyph = CreateBitmapFontChar(style, L'8', 96);
    ASSERT_NE(glyph, nullptr);
    // A margin of 2 is added above and below before halving; a tmHeight of 34 would give (34 + 4)
    // / 2 = 19.
    EXPECT_EQ(glyph->m_image->m_h, (metrics.tmHeight + 2 * 2) / 2);
}

TEST(BitmapFontChar, TheTenDigitsShareOneHeight)
{
    const CSimpleFontSetting setting = TestFont();
    CBitmapFontStyle style;
    style.m_font = &setting;
    style.m_haloWidth = 2;
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        // A new font for each dpi, as one font holds glyphs of one height only.
        dx::CBitmapFont font;
        for (wchar_t ch = L'0'; ch <= L'9'; ++ch) {
            const auto glyph = CreateBitmapFontChar(style, ch, dpi);
            ASSERT_NE(glyph, nullptr);
            EXPECT_GT(glyph->m_image->m_w, 0);
            // Throws when a digit's height differs from the first one's, so this call is the check
            // itself.
            font.AddGlyph(ch, glyph->m_image, glyph->m_spacingBefore, glyph->m_spacingAfter);
        }
        EXPECT_GT(font.GetHeight(), 0);
        EXPECT_GT(font.Measure(L"0123456789").cx, 0);
    }
}

// Wine drew nothing when the layout box was narrower than its padded measure
// of the character: every alpha came back 0.
TEST(BitmapFontChar, ADigitIsWhiteInkInsideAHaloRing)
{
    const CSimpleFontSetting setting = TestFont();
    CBitmapFontStyle style;
    style.m_font = &setting;
    style.m_haloColor = RGB(0, 0, 0xFF);
    style.m_haloWidth = 2;
    const auto glyph = CreateBitmapFontChar(style, L'8', 96);
    ASSERT_NE(glyph, nullptr);
    const CImg& image = *glyph->m_image;
    // Rows are GetStride() bytes apart, with four bytes to a pixel; byte 0 is blue, as the halo
    // check below relies on, and byte 3 is alpha.
    auto pixel = [&](int x, int y) { return &image.m_bits[static_cast<size_t>(y) * image.GetStride() + 4 * x]; };
    int white = 0;
    int rows = 0;
    for (int y = 0; y < image.m_h; ++y) {
        for (int x = 0; x < image.m_w; ++x) {
            const BYTE* p = pixel(x, y);
            // Averaging the double-size drawing leaves the ink a little
            // short of fully opaque.
            if (p[3] >= 0xF0 && p[0] > 200 && p[1] > 200 && p[2] > 200)
                ++white;
        }
        // The outermost ink of a row is halo: blue, not white.
        for (int x = 0; x < image.m_w; ++x) {
            const BYTE* p = pixel(x, y);
            if (p[3] == 0)
                continue;
            EXPECT_GT(p[0], 200) << "row " << y << " starts with ink at " << x;
            EXPECT_LT(p[1], 60) << "row " << y << " starts with ink at " << x;
            // Counted so that an image without ink cannot pass by skipping the checks above.
            ++rows;
            break;
        }
    }
    EXPECT_GT(white, 0) << image.m_w << " x " << image.m_h;
    EXPECT_GT(rows, 0);
    // The corners lie outside the halo.
    EXPECT_EQ(pixel(0, 0)[3], 0);
}

}  // namespace
