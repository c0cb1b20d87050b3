/*
 * Checks that a colour brush carries one ARGB value in two forms, a GDI+ solid brush and a 1 x 1
 * A8R8G8B8 texture, and that making one on an empty device handle throws the error of the texture
 * form.
 */
#include "GpuFixture.h"
#include "render/tags/ColorBrush.h"
#include "resources/strings/render.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::CGpu;

TEST(ColorBrush, HoldsTheColourInBothForms)
{
    const struct
    {
        // RGB(0x12, 0x34, 0x56) is the COLORREF 0x00563412 with red lowest, so OpaqueArgb has to
        // swap red and blue and fill the alpha, which gives 0xFF123456.
        UINT32 argb;
        BYTE texel[4];  // b, g, r, a in memory
    } cases[] = {
        {fvt::OpaqueArgb(RGB(0x12, 0x34, 0x56)), {0x56, 0x34, 0x12, 0xFF}},
        {fvt::OpaqueArgb(0xFFFFFF), {0xFF, 0xFF, 0xFF, 0xFF}},
        {0x80102030, {0x30, 0x20, 0x10, 0x80}},  // an alpha below 255 stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argb);
        const fvt::CColorBrush brush(CGpu::Get().Device(), c.argb);
        Gdiplus::Color colour;
        ASSERT_EQ(brush.GetBrush().GetColor(&colour), Gdiplus::Ok);
        EXPECT_EQ(colour.GetValue(), c.argb);
        ASSERT_EQ(brush.GetTexture().GetWidth(), 1);
        ASSERT_EQ(brush.GetTexture().GetHeight(), 1);
        EXPECT_EQ(brush.GetTexture().GetFormat(), D3DFMT_A8R8G8B8);
        dx::CTextureLock lock(brush.GetTexture());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lock.GetBits()[i], c.texel[i]) << "byte " << i;
    }
    EXPECT_EQ(fvt::OpaqueArgb(0), 0xFF000000u);
}

TEST(ColorBrush, WithoutADeviceTheTextureFails)
{
    HRESULT hr = S_OK;
    EXPECT_EQ(fvt_test::ThrownId([] { fvt::CColorBrush brush(dx::DeviceHandle(), 0xFF000000); }, &hr),
              IDS_D3D_FAILED_CREATE_TEXTURE);
    EXPECT_EQ(hr, E_HANDLE);
}

}  // namespace
