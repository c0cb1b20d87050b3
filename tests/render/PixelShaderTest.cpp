/*
 * Runs each pixel shader on a small known texture and compares chosen pixels with values worked
 * out on the CPU. Each row of the table names a shader slot, its constants as a flat list of
 * floats and the pixels to look at. The colour helpers give the expected values, the float helpers
 * pack the constants into registers of four. One test draws every row on a device shared through
 * CGpu, so it must clear what it binds; the other covers the length check on constants.
 */
#include "GpuFixture.h"
#include "render/dx/PixelShader.h"
#include "resources/strings/render.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using fvt_test::CGpu;
using fvt_test::CGpuTarget;
using Slot = dx::CRenderResources::ShaderSlot;

// With 8 pixels the largest channel of the patterns is 16 + 32 * 7 = 240, which still fits a byte,
// and half a page is a whole 4 pixels.
constexpr int kShaderSide = 8;
// One pixel in texture coordinates, 0.125.
constexpr float kPx = 1.0f / kShaderSide;

// The page every row draws: red grows across, green down, blue is fixed.
uint32_t Gradient(double x, double y)
{
    // Coordinates are doubles because a block's colour may lie between pixels: Gradient(1.5, 1.5)
    // has red and green 64. Gradient(3, 5) is red 112, green 176, blue 100.
    const int r = static_cast<int>(std::lround(16 + 32 * x));
    const int g = static_cast<int>(std::lround(16 + 32 * y));
    return 0xFF000000u | (r << 16) | (g << 8) | 100;
}

// The next page of the scroll: another pattern, so the halves tell apart.
uint32_t NextPage(int x, int y)
{
    return 0xFF000000u | (200 << 16) | ((16 + 32 * y) << 8) | (16 + 32 * x);
}

// Scales the three colour channels and leaves the top byte 0. Gradient(7, 7) times 0.5 gives 120,
// 120, 50. Nothing clamps, so f must not push a channel past 255.
uint32_t Times(uint32_t c, double f)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= static_cast<uint32_t>(std::lround(((c >> shift) & 0xFF) * f)) << shift;
    return out;
}

// The gradient through the matrix that exchanges red and blue and lifts green
// by 0.1, times f.
uint32_t Swapped(int x, int y, double f)
{
    const uint32_t c = Gradient(x, y);
    // The lift is 0.1 * 255 = 25.5 and is added before f is applied. Swapped(2, 1, 0.5) starts
    // from 80, 48, 100 and gives 50, 37, 40. At y = 7 green would reach 265.5 and spill into red,
    // so the rows stay at y = 6 or less.
    const double r = (c & 0xFF) * f, g = (((c >> 8) & 0xFF) + 25.5) * f, b = ((c >> 16) & 0xFF) * f;
    return (static_cast<uint32_t>(std::lround(r)) << 16) | (static_cast<uint32_t>(std::lround(g)) << 8) |
           static_cast<uint32_t>(std::lround(b));
}

// Blends c over a ground of 0x32 in each channel. Gradient(3, 5) at alpha 0.5 has red 112 * 0.5 +
// 50 * 0.5 = 81.
uint32_t Over(uint32_t c, double alpha)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double v = ((c >> shift) & 0xFF) * alpha + 0x32 * (1 - alpha);
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// Weighted luminance, the same in all three channels: Gradient(3, 5) gives 33.6 + 103.84 + 11 =
// 148.44, so 148.
uint32_t Grey(uint32_t c)
{
    const double lum = 0.3 * ((c >> 16) & 0xFF) + 0.59 * ((c >> 8) & 0xFF) + 0.11 * (c & 0xFF);
    const uint32_t v = static_cast<uint32_t>(std::lround(lum));
    return (v << 16) | (v << 8) | v;
}

using Floats = std::vector<float>;

// The order of the parts decides which register each constant lands in, so it must follow the
// shader's own register order.
Floats Concat(std::initializer_list<Floats> parts)
{
    Floats all;
    for (const Floats& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Four registers: three rows that keep red, green and blue as they are, then a row of offsets. The
// "matrix and grid" row puts its 0.1 for green in that last one.
const Floats kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
const Floats kSize = {kShaderSide, kShaderSide, 0, 0};

// A constant takes a whole register of four floats even when it has one or two values; without the
// zeros every later constant would shift.
Floats Pair(float x, float y)
{
    return {x, y, 0, 0};
}

Floats One(float v)
{
    return {v, 0, 0, 0};
}

// A pixel of the target and its expected colour. The top byte may be 0xFF, from Gradient, or 0,
// from Times and the other helpers.
struct CPoint
{
    int x, y;
    uint32_t rgb;
};

struct CRow
{
    const char* name;
    Slot slot;
    Floats constants;
    std::vector<CPoint> points;
};

// In the mosaic rows each block takes the colour of its centre. Two-pixel blocks cover 1-2 and
// 3-4, so pixels 1 and 2 both show 1.5 and pixel 4 shows 3.5; the three-pixel block 2-4 shows 3,
// the four-pixel block 3-6 shows 4.5. Inversion mirrors across the page: x = 3 reads 7 - 3 = 4.
const std::vector<CRow>& Rows()
{
    // A scroll of 0.5 moves the sample 4 pixels: y = 1 reads 5 of the same page, y = 6 reads 10,
    // which is y = 2 of the next page. At -0.5, y = 1 reads -3, so y = 5 of the next page. In the
    // spotlight row pixel (3, 3) is 0.71 from the centre (4, 4), inside radius 2, while (0, 0) and
    // (7, 7) are 4.95 away and get the minimum of 0.5.
    static const std::vector<CRow> rows = {
        {"277 identity, bools -1 and 0.0", Slot::SHADER_COLOR_MATRIX,
         Concat({kIdentity, kSize, Pair(0, 0), One(1), Pair(-1, 0)}),
         {{3, 5, Gradient(3, 5)}, {0, 0, Gradient(0, 0)}, {7, 7, Gradient(7, 7)}}},
        {"277 inverted across by +1, not down by -1", Slot::SHADER_COLOR_MATRIX,
         Concat({kIdentity, kSize, Pair(0, 0), One(1), Pair(1, -1)}),
         {{3, 5, Gradient(4, 5)}, {0, 2, Gradient(7, 2)}}},
        // Red and blue exchanged, green lifted by 0.1; every 4th pixel a line.
        {"277 matrix and grid", Slot::SHADER_COLOR_MATRIX,
         Concat({{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0.1f, 0, 0}, kSize, Pair(4, 4), One(0.5f), Pair(0, 0)}),
         {{1, 1, Swapped(1, 1, 1)}, {2, 1, Swapped(2, 1, 0.5)}, {1, 6, Swapped(1, 6, 0.5)}, {6, 6, Swapped(6, 6, 0.5)}}},
        {"278 two-pixel blocks", Slot::SHADER_MOSAIC2,
         Concat({kIdentity, kSize, Pair(kPx, kPx), Pair(kPx / 2, kPx / 2), Pair(4, 4), Pair(3, 3), Pair(0, 0),
                 One(1), Pair(-1, -1), Pair(1, 1)}),
         {{1, 1, Gradient(1.5, 1.5)}, {2, 2, Gradient(1.5, 1.5)}, {4, 3, Gradient(3.5, 3.5)}}},
        {"278 grid across by +1, none down by -1", Slot::SHADER_MOSAIC2,
         Concat({kIdentity, kSize, Pair(kPx, kPx), Pair(kPx / 2, kPx / 2), Pair(4, 4), Pair(3, 3), Pair(1, -1),
                 One(0.5f), Pair(0, 0), Pair(1, 1)}),
         {{2, 1, Times(Gradient(1.5, 1.5), 0.5)}, {1, 1, Gradient(1.5, 1.5)}, {1, 2, Gradient(1.5, 1.5)}}},
        {"279 three-pixel blocks", Slot::SHADER_MOSAIC3,
         Concat({kIdentity, kSize, Pair(kPx, kPx), Pair(kPx / 2, kPx / 2), Pair(kPx, kPx), Pair(4, 4), Pair(3, 3),
                 Pair(0, 0), One(1), Pair(0, 0), Pair(1, 1)}),
         {{2, 2, Gradient(3, 3)}, {4, 3, Gradient(3, 3)}, {3, 4, Gradient(3, 3)}}},
        {"280 four-pixel blocks", Slot::SHADER_MOSAIC4,
         Concat({kIdentity, kSize, Pair(kPx, kPx), Pair(2 * kPx, 2 * kPx), Pair(kPx / 2, kPx / 2), Pair(4, 4),
                 Pair(3, 3), Pair(0, 0), One(1), Pair(0, 0), Pair(1, 1)}),
         {{3, 3, Gradient(4.5, 4.5)}, {6, 6, Gradient(4.5, 4.5)}, {4, 5, Gradient(4.5, 4.5)}}},
        {"281 at 0", Slot::SHADER_MONO, Concat({One(1), One(0)}), {{3, 5, Gradient(3, 5)}}},
        {"281 at 1", Slot::SHADER_MONO, Concat({One(1), One(1)}), {{3, 5, Grey(Gradient(3, 5))}}},
        {"281 alpha is the constant", Slot::SHADER_MONO, Concat({One(0.5f), One(0)}),
         {{3, 5, Over(Gradient(3, 5), 0.5)}}},
        {"282 distortion 0", Slot::SHADER_RIPPLE, Concat({One(1), One(3), One(0), Pair(1, 1)}),
         {{3, 5, Gradient(3, 5)}, {6, 1, Gradient(6, 1)}}},
        // At (3, 5) r = 0.19764; this wave makes theta a quarter turn, so
        // k = cos * sin * 8 = 4 and the sample is one pixel on along both axes.
        {"282 a quarter-turn wave", Slot::SHADER_RIPPLE, Concat({One(1), One(0.6301702f), One(8), Pair(1, 1)}),
         {{3, 5, Gradient(4, 6)}}},
        {"283 at 0", Slot::SHADER_SCROLL, Concat({One(0), Pair(1, 1)}),
         {{3, 1, Gradient(3, 1)}, {3, 6, Gradient(3, 6)}}},
        {"283 at +0.5", Slot::SHADER_SCROLL, Concat({One(0.5f), Pair(1, 1)}),
         {{3, 1, Gradient(3, 5)}, {3, 6, NextPage(3, 2)}}},
        {"283 at -0.5", Slot::SHADER_SCROLL, Concat({One(-0.5f), Pair(1, 1)}),
         {{3, 1, NextPage(3, 5)}, {3, 6, Gradient(3, 2)}}},
        {"284 centre and far", Slot::SHADER_SPOTLIGHT,
         Concat({kSize, Pair(4, 4), One(2), One(0.5f), One(100)}),
         {{3, 3, Gradient(3, 3)}, {7, 7, Times(Gradient(7, 7), 0.5)}, {0, 0, Times(Gradient(0, 0), 0.5)}}},
        {"285 amount 0", Slot::SHADER_UNSHARP,
         Concat({kIdentity, {0.1f, 0.1f, 0.1f, 0, 0.1f, 0.2f, 0.1f, 0, 0.1f, 0.1f, 0.1f, 0}, Pair(kPx, kPx),
                 Pair(0, 0), One(0)}),
         {{3, 5, Gradient(3, 5)}}},
        {"286 before the start", Slot::SHADER_WIPE, Concat({One(1), One(0), One(0), One(-1), One(100)}),
         {{0, 0, Gradient(0, 0)}, {7, 7, Gradient(7, 7)}}},
        {"286 past the end", Slot::SHADER_WIPE, Concat({One(1), One(0), One(0), One(2), One(100)}),
         {{0, 0, dx::kFrameClearColor}, {7, 7, dx::kFrameClearColor}}},
        {"286 on the edge", Slot::SHADER_WIPE, Concat({One(0), One(0), One(0.5f), One(0.5f), One(100)}),
         {{3, 5, Over(Gradient(3, 5), 0.5)}}},
    };
    return rows;
}

TEST(PixelShader, EachProgramComputesItsFormula)
{
    CGpu& gpu = CGpu::Get();
    const dx::CTexture page = fvt_test::MakeTexture(kShaderSide, kShaderSide, [](int x, int y) { return Gradient(x, y); });
    const dx::CTexture next = fvt_test::MakeTexture(kShaderSide, kShaderSide, NextPage);
    for (const CRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        CGpuTarget target;
        const dx::DeviceHandle& device = target.Device();
        // The next page is bound to stage 1 for every row, though only the scroll rows expect
        // colours from it.
        next.Set(device, 1);
        dx::SetPixelShaderConstantF(row.constants, device);
        dx::SetPixelShader(device, gpu.Resources().GetShader(row.slot));
        page.DrawAtOrigin(device);
        // The device outlives this row, so shader and stage 1 are cleared lest a later draw pick
        // them up.
        dx::SetPixelShader(device, nullptr);
        device->SetTexture(1, nullptr);
        const auto pixels = target.ReadBack();
        // A tolerance of 2 per channel leaves room for rounding on the GPU.
        for (const CPoint& point : row.points)
            EXPECT_PIXEL_NEAR(pixels, point.x, point.y, point.rgb, 2);
    }
}

// An empty list and one of three floats hold no whole register and must throw; five floats hold
// one and are accepted.
TEST(PixelShader, ConstantsNeedWholeRegisters)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    HRESULT hr = S_OK;
    EXPECT_EQ(fvt_test::ThrownId([&] { dx::SetPixelShaderConstantF({}, device); }, &hr),
              IDS_D3D_FAILED_SET_PIXEL_SHADER_CONSTANT);
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_EQ(fvt_test::ThrownId(
                  [&] {
                      dx::SetPixelShaderConstantF({1, 2, 3}, device);
                  },
                  &hr),
              IDS_D3D_FAILED_SET_PIXEL_SHADER_CONSTANT);
    EXPECT_NO_THROW(dx::SetPixelShaderConstantF({1, 2, 3, 4, 5}, device));
}

}  // namespace
