/*
 * Checks the filter chain from its settings to its pixels: which filter a setting selects, the
 * colour matrix and blur kernel computed for the shaders, the constants uploaded for each filter,
 * and what a small test page looks like once drawn. A drawing goes through LoadSetting, Begin,
 * SetRect, the draw and End, in that order. The register table and the drawing helper then unbind
 * the pixel shader themselves, as the device is shared and a shader left bound would act on later
 * drawing.
 */
#include "GpuFixture.h"
#include "render/dx/PixelShader.h"
#include "render/filters/FilterManager.h"
#include "settings/FilterSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using fvt::CFilterManager;
using fvt_test::CGpu;
using fvt_test::CGpuTarget;

// The sizes are filled in whatever the flags are. Setting(0) still carries grid size 4 while its
// row expects spacing 0, so the grid has to depend on the Mosaic flag.
CFilterSetting Setting(DWORD flags, int mosaicSize = 4, int gridSize = 4)
{
    CFilterSetting s;
    s.Flags = flags;
    s.Mosaic.Size = mosaicSize;
    s.Mosaic.GridSize = gridSize;
    return s;
}

TEST(FilterManager, LoadSettingChoosesTheFilter)
{
    struct CCase
    {
        const char* name;
        CFilterSetting setting;
        int selected;
        float grid;
        bool mirrorX, mirrorY;
    };
    const CCase cases[] = {
        {"no flag", Setting(0), CFilterManager::FILTER_CC, 0, false, false},
        {"unsharp wins over mosaic", Setting(FilterFlags::Unsharp | FilterFlags::Mosaic, 3, 5),
         CFilterManager::FILTER_UNSHARP, 0, false, false},
        {"mosaic 1 is the colour filter with a grid", Setting(FilterFlags::Mosaic, 1, 6), CFilterManager::FILTER_CC, 6,
         false, false},
        {"mosaic 2", Setting(FilterFlags::Mosaic, 2, 2), CFilterManager::FILTER_DOT2, 2, false, false},
        {"mosaic 3", Setting(FilterFlags::Mosaic, 3, 3), CFilterManager::FILTER_DOT3, 3, false, false},
        {"mosaic 4", Setting(FilterFlags::Mosaic, 4, 4), CFilterManager::FILTER_DOT4, 4, false, false},
        {"mosaic 5 is no filter", Setting(FilterFlags::Mosaic, 5, 4), CFilterManager::kNoFilter, 4, false, false},
        {"mirror x", Setting(FilterFlags::InvertX), CFilterManager::FILTER_CC, 0, true, false},
        {"mirror y", Setting(FilterFlags::InvertY), CFilterManager::FILTER_CC, 0, false, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFilterManager chain(CGpu::Get().Resources());
        chain.LoadSetting(Setting(FilterFlags::Mosaic, 2, 9));  // state from before must not leak
        chain.LoadSetting(c.setting);
        EXPECT_EQ(chain.GetSelected(), c.selected);
        // Ids below FILTER_COUNT count as filters. Mosaic size 5 selects none, yet its grid
        // spacing of 4 is still kept.
        EXPECT_EQ(chain.HasFilter(), c.selected < CFilterManager::FILTER_COUNT);
        EXPECT_FLOAT_EQ(chain.GetGridSpacing(), c.grid);
        EXPECT_EQ(chain.GetMirrorX(), c.mirrorX);
        EXPECT_EQ(chain.GetMirrorY(), c.mirrorY);
    }
}

struct CRgb
{
    double r, g, b;
};

// Each output channel is one row of four: three factors and an offset. Nothing is clamped, so a
// result above 1 stays visible to the test.
CRgb Transform(const fvt::CFilterMatrix& m, CRgb c)
{
    auto row = [&](int i) { return m[i * 4] * c.r + m[i * 4 + 1] * c.g + m[i * 4 + 2] * c.b + m[i * 4 + 3]; };
    return {row(0), row(1), row(2)};
}

TEST(FilterManager, ColorMatrixActsInOrder)
{
    auto with = [](DWORD flags, std::function<void(CFilterSetting&)> edit = nullptr) {
        CFilterSetting s;
        s.Flags = flags;
        if (edit)
            edit(s);
        return s;
    };
    // The limits are on a scale of 0 to 255: 51 is 0.2 and 204 is 0.8, so 0.5 becomes (0.5 - 0.2)
    // / 0.6 = 0.5. They are captured by copy because the returned lambda outlives this call.
    auto level = [](int min, int max) { return [=](CFilterSetting& s) { s.Level.Min = min; s.Level.Max = max; }; };
    struct CCase
    {
        const char* name;
        CFilterSetting setting;
        CRgb in, out;
    };
    // A balance of 1 doubles a channel and -1 halves it. Mono gives 0.3 * 0.2 + 0.59 * 0.4 + 0.11
    // * 0.6 = 0.362. The row with invert and level fixes the order: 0.9 inverts to 0.1, and 0.1 /
    // 0.2 is 0.5, while level first would give 1 - 4.5 = -3.5.
    const CCase cases[] = {
        {"none", with(0), {0.2, 0.4, 0.6}, {0.2, 0.4, 0.6}},
        {"balance", with(FilterFlags::ColorBalance, [](CFilterSetting& s) { s.ColorBalance = {1, 0, -1}; }),
         {0.2, 0.4, 0.6}, {0.4, 0.4, 0.3}},
        {"mono", with(FilterFlags::Mono), {0.2, 0.4, 0.6}, {0.362, 0.362, 0.362}},
        {"invert", with(FilterFlags::InvertColor), {0.2, 0.4, 0.6}, {0.8, 0.6, 0.4}},
        {"level 51 to 204 stretches to black and white", with(FilterFlags::Level, level(51, 204)), {0.2, 0.5, 0.8},
         {0, 0.5, 1}},
        {"invert then level", with(FilterFlags::InvertColor | FilterFlags::Level, level(0, 51)), {0.9, 0.95, 0.5},
         {0.5, 0.25, 2.5}},
        {"level with Max = Min is left out", with(FilterFlags::Level, level(100, 100)), {0.2, 0.4, 0.6},
         {0.2, 0.4, 0.6}},
        {"level with Max below Min is left out", with(FilterFlags::Level | FilterFlags::Mono, level(200, 10)),
         {0.2, 0.4, 0.6}, {0.362, 0.362, 0.362}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CRgb out = Transform(fvt::ComputeColorMatrix(c.setting), c.in);
        EXPECT_NEAR(out.r, c.out.r, 1e-5);
        EXPECT_NEAR(out.g, c.out.g, 1e-5);
        EXPECT_NEAR(out.b, c.out.b, 1e-5);
        // A level with Max = Min would divide by zero if it were not left out.
        EXPECT_TRUE(std::isfinite(out.r) && std::isfinite(out.g) && std::isfinite(out.b));
    }
}

TEST(FilterManager, UnsharpKernel)
{
    const fvt::CFilterMatrix k = fvt::ComputeUnsharpKernel(0.5);
    double sum = 0;
    // The 3 x 3 kernel lies in rows of four floats, so entry 5 is the centre and entry 3 is
    // padding. The weights must add up to 1, or the blur would change the brightness.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sum += k[i * 4 + j];
    EXPECT_NEAR(sum, 1.0, 1e-6);
    // A neighbour at distance 1 weighs exp(-1 / (2 * 0.5 * 0.5)) = exp(-2), about 0.135, and a
    // corner the square of that. Divided by the sum (1 + 2e)^2, the centre is about 0.619 and a
    // corner about 0.0113.
    const double e = std::exp(-2.0);
    EXPECT_NEAR(k[5], 1 / ((1 + 2 * e) * (1 + 2 * e)), 1e-6);
    EXPECT_NEAR(k[0], e * e / ((1 + 2 * e) * (1 + 2 * e)), 1e-6);
    EXPECT_FLOAT_EQ(k[3], 0);
    // The formula divides by the square of the radius, so zero has no value and -1 would blur like
    // 1. Both must give the kernel that keeps only the centre.
    for (double radius : {0.0, -1.0}) {
        const fvt::CFilterMatrix id = fvt::ComputeUnsharpKernel(radius);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(id[i], i == 5 ? 1.0f : 0.0f) << "radius " << radius << " entry " << i;
    }
}

TEST(FilterManager, HasFilterParams)
{
    // Walks the single bits up to ColorBalance. A flag added above it is not visited until this
    // bound is raised.
    for (DWORD flag = 1; flag <= FilterFlags::ColorBalance; flag <<= 1) {
        const bool params = flag == FilterFlags::Unsharp || flag == FilterFlags::Mosaic || flag == FilterFlags::Level ||
                            flag == FilterFlags::Spotlight || flag == FilterFlags::ColorBalance;
        EXPECT_EQ(CFilterManager::HasFilterParams(flag), params) << flag;
    }
}

// Register r of the uploaded constants, as four floats.
std::vector<float> Reg(const std::vector<float>& c, int r)
{
    // The caller must know that register r was uploaded, as the range is not checked here. That is
    // why the size is asserted before the registers are read.
    return std::vector<float>(c.begin() + r * 4, c.begin() + r * 4 + 4);
}

TEST(FilterManager, RegistersOfEveryFilter)
{
    struct CReg
    {
        int reg;
        std::vector<float> value;
    };
    struct CCase
    {
        const char* name;
        CFilterSetting setting;
        RECT rect;
        // Four floats make a register: 32 stands for c0 to c7, and 56 for c0 to c13.
        size_t floats;
        std::vector<CReg> regs;
    };
    const float a = 0.9f;
    // The expected values use the size less one: 9 x 7 gives 8 and 6, hence steps of 1/8 and 1/6.
    // For dot2 the last register is 1 - 2/8 and 1 - 2/6.
    const RECT big{2, 3, 11, 10};  // 9 x 7
    // One pixel less one is 0, and dividing by it would give infinity. The steps are expected to
    // be 1 instead, so dot4 ends with 1 - 4 = -3.
    const RECT one{5, 5, 6, 6};
    // In the mirror register a mirrored axis is 1 and the other -1, so this setting gives {1, -1}.
    // Its place depends on the filter: c7 for the colour filter, c8 for unsharp, c11 for dot2 and
    // c12 for dot3 and dot4.
    const DWORD mosaic = FilterFlags::Mosaic | FilterFlags::InvertX;
    const CCase cases[] = {
        {"cc 9 x 7", Setting(mosaic, 1, 3), big, 32,
         {{0, {1, 0, 0, 0}}, {3, {0, 0, 0, 1}}, {4, {8, 6, 0, 0}}, {5, {3, 3, 0, 0}}, {6, {a, 0, 0, 0}},
          {7, {1, -1, 0, 0}}}},
        {"cc 1 x 1", Setting(mosaic, 1, 3), one, 32, {{4, {0, 0, 0, 0}}}},
        {"unsharp 9 x 7", Setting(FilterFlags::Unsharp | FilterFlags::InvertY), big, 40,
         {{7, {1 / 8.f, 1 / 6.f, 0, 0}}, {8, {-1, 1, 0, 0}}, {9, {1, 0, 0, 0}}}},
        {"unsharp 1 x 1", Setting(FilterFlags::Unsharp), one, 40, {{7, {1, 1, 0, 0}}}},
        {"dot2 9 x 7", Setting(mosaic, 2, 3), big, 52,
         {{4, {8, 6, 0, 0}}, {5, {1 / 8.f, 1 / 6.f, 0, 0}}, {6, {1 / 16.f, 1 / 12.f, 0, 0}}, {7, {3, 3, 0, 0}},
          {8, {1.9f, 1.9f, 0, 0}}, {9, {1, 1, 0, 0}}, {10, {a, 0, 0, 0}}, {11, {1, -1, 0, 0}},
          {12, {1 - 2 / 8.f, 1 - 2 / 6.f, 0, 0}}}},
        {"dot2 1 x 1", Setting(mosaic, 2, 1), one, 52,
         {{5, {1, 1, 0, 0}}, {9, {-1, -1, 0, 0}}, {12, {-1, -1, 0, 0}}}},
        {"dot3 9 x 7", Setting(mosaic, 3, 3), big, 56,
         {{4, {8, 6, 0, 0}}, {5, {1 / 8.f, 1 / 6.f, 0, 0}}, {6, {1 / 16.f, 1 / 12.f, 0, 0}},
          {7, {1.5f / 8, 1.5f / 6, 0, 0}}, {8, {3, 3, 0, 0}}, {9, {1.9f, 1.9f, 0, 0}}, {10, {1, 1, 0, 0}},
          {11, {a, 0, 0, 0}}, {12, {1, -1, 0, 0}}, {13, {1 - 3 / 8.f, 1 - 3 / 6.f, 0, 0}}}},
        {"dot3 1 x 1", Setting(mosaic, 3, 3), one, 56, {{7, {1.5f, 1.5f, 0, 0}}, {13, {-2, -2, 0, 0}}}},
        {"dot4 9 x 7", Setting(mosaic, 4, 3), big, 56,
         {{4, {8, 6, 0, 0}}, {5, {1 / 8.f, 1 / 6.f, 0, 0}}, {6, {2 / 8.f, 2 / 6.f, 0, 0}},
          {7, {1 / 16.f, 1 / 12.f, 0, 0}}, {8, {3, 3, 0, 0}}, {12, {1, -1, 0, 0}},
          {13, {1 - 4 / 8.f, 1 - 4 / 6.f, 0, 0}}}},
        {"dot4 1 x 1", Setting(mosaic, 4, 3), one, 56, {{6, {2, 2, 0, 0}}, {13, {-3, -3, 0, 0}}}},
    };
    const dx::DeviceHandle& device = CGpu::Get().Device();
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFilterManager chain(CGpu::Get().Resources());
        chain.LoadSetting(c.setting);
        chain.Begin(device);
        chain.SetRect(device, c.rect);
        chain.End(device);
        dx::SetPixelShader(device, nullptr);
        const std::vector<float>& constants = chain.GetConstants();
        ASSERT_EQ(constants.size(), c.floats);
        // Covers the registers no row lists, where a division by zero would otherwise go
        // unnoticed.
        for (float f : constants)
            EXPECT_TRUE(std::isfinite(f));
        for (const CReg& r : c.regs) {
            const std::vector<float> got = Reg(constants, r.reg);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i], r.value[i], 1e-6) << "c" << r.reg << "[" << i << "]";
        }
    }
}

TEST(FilterManager, SetInvertOverridesTheMirror)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    CFilterManager chain(CGpu::Get().Resources());
    chain.LoadSetting(Setting(FilterFlags::InvertX | FilterFlags::InvertY));
    chain.Begin(device);
    EXPECT_EQ(Reg(chain.GetConstants(), 7), (std::vector<float>{1, 1, 0, 0}));
    // Called between Begin and End, this has to rewrite the mirror register at once, without
    // another LoadSetting or Begin.
    chain.SetInvert(false, false);
    EXPECT_EQ(Reg(chain.GetConstants(), 7), (std::vector<float>{-1, -1, 0, 0}));
    chain.End(device);
}

constexpr int kSide = 8;

// Red grows across, green down, blue is a pixel checker.
uint32_t Checker(int x, int y)
{
    // The largest red or green is 20 + 25 * 7 = 195, so the source page has no saturated channel.
    const uint32_t r = 20 + 25 * x, g = 20 + 25 * y, b = ((x + y) & 1) ? 200 : 50;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

uint32_t Rgb(double r, double g, double b)
{
    // Clamps before the cast: a negative value turned into an unsigned one would spill into the
    // other channels.
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::min(255.0, std::max(0.0, v)))); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// The channels come back as double so that sums such as 255 - R(c) are not done in unsigned
// arithmetic.
double R(uint32_t c) { return (c >> 16) & 0xFF; }
double G(uint32_t c) { return (c >> 8) & 0xFF; }
double B(uint32_t c) { return c & 0xFF; }

using CAfterChain = std::function<void(const dx::DeviceHandle& device, const dx::CTexture& page)>;

// The checker page drawn through the chain; afterEnd draws more once the
// chain has ended.
fvt_test::CPixels DrawThroughChain(const CFilterSetting& setting, const CAfterChain& afterEnd = {})
{
    const dx::CTexture page = fvt_test::MakeTexture(kSide, kSide, Checker);
    CFilterManager chain(CGpu::Get().Resources());
    chain.LoadSetting(setting);
    CGpuTarget target;
    const dx::DeviceHandle& device = target.Device();
    chain.Begin(device);
    // The rectangle has to match where the page is drawn, as the chain derives its pixel steps
    // from this size.
    chain.SetRect(device, RECT{0, 0, kSide, kSide});
    page.DrawAtOrigin(device);
    chain.End(device);
    // Without this, what afterEnd draws would still go through the filter's shader.
    dx::SetPixelShader(device, nullptr);
    if (afterEnd)
        afterEnd(device, page);
    return target.ReadBack();
}

TEST(FilterManager, DrawsThroughTheChain)
{
    auto unsharp = [](double amount) {
        CFilterSetting s = Setting(FilterFlags::Unsharp);
        s.Unsharp.Amount = amount;
        return s;
    };
    struct CCase
    {
        const char* name;
        CFilterSetting setting;
        std::function<uint32_t(int, int)> expected;
    };
    const CCase cases[] = {
        {"no filter", Setting(0), Checker},
        {"invert", Setting(FilterFlags::InvertColor),
         [](int x, int y) { return Rgb(255 - R(Checker(x, y)), 255 - G(Checker(x, y)), 255 - B(Checker(x, y))); }},
        {"mono",  Setting(FilterFlags::Mono),
         [](int x, int y) {
             const uint32_t c = Checker(x, y);
             const double v = 0.3 * R(c) + 0.59 * G(c) + 0.11 * B(c);
             return Rgb(v, v, v);
         }},
        {"mirror x", Setting(FilterFlags::InvertX), [](int x, int y) { return Checker(kSide - 1 - x, y); }},
        {"grid 2", Setting(FilterFlags::Mosaic, 1, 2),
         [](int x, int y) {
             const uint32_t c = Checker(x, y);
             // With spacing 2 the odd columns and rows are darkened. Where two lines cross the
             // factor applies once: pixel (1, 1) gets 0.9, not 0.81.
             const double f = (x % 2 == 1 || y % 2 == 1) ? 0.9 : 1.0;
             return Rgb(R(c) * f, G(c) * f, B(c) * f);
         }},
        {"mosaic 2", Setting(FilterFlags::Mosaic, 2, 0),
         [](int x, int y) {
             // Each 2 x 2 block takes its average: pixel (3, 2) belongs to the block at (2, 2) and
             // gets red 20 + 25 * 2.5 = 82.5. A block holds two blues of 50 and two of 200, hence
             // 125.
             const int x0 = x - x % 2, y0 = y - y % 2;
             return Rgb(20 + 25 * (x0 + 0.5), 20 + 25 * (y0 + 0.5), 125);
         }},
        {"unsharp amount 0", unsharp(0), Checker},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fvt_test::CPixels pixels = DrawThroughChain(c.setting);
        // Only the inner 6 x 6 pixels are compared; on the outer ring a filter can sample past the
        // edge of the page.
        for (int y = 1; y < kSide - 1; ++y)
            for (int x = 1; x < kSide - 1; ++x)
                EXPECT_PIXEL_NEAR(pixels, x, y, c.expected(x, y), 3);
    }
}

TEST(FilterManager, UnsharpRaisesTheContrastAtAnEdge)
{
    CFilterSetting s = Setting(FilterFlags::Unsharp);
    s.Unsharp.Amount = 1;
    s.Unsharp.Radius = 1;
    const fvt_test::CPixels pixels = DrawThroughChain(s);
    // Pixel (3, 4) has blue 200 and (3, 3) has 50, with surroundings that average near 125.
    // Sharpening must move both away from that average, by more than 15 levels each.
    EXPECT_GT(B(pixels.At(3, 4)), 215.0);
    EXPECT_LT(B(pixels.At(3, 3)), 35.0);
}

TEST(FilterManager, TiledDrawStillTilesAfterEnd)
{
    const fvt_test::CPixels pixels =
        DrawThroughChain(Setting(0), [](const dx::DeviceHandle& device, const dx::CTexture& page) {
            // The strip below the page is two pages wide: x = 2 and 5 fall in the first copy, 10
            // and 13 in the second. They repeat columns 2 and 5 only if the chain leaves the
            // device able to tile.
            page.DrawTiled(device, RECT{0, kSide, 2 * kSide, 2 * kSide}, 0);
        });
    for (int x : {2, 5, 10, 13})
        EXPECT_PIXEL_NEAR(pixels, x, kSide + 3, Checker(x % kSide, 3), 2);
}

}  // namespace
