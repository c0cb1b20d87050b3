/*
 * Checks on a real device that the program's embedded shaders, pictures and nine-patch sets load,
 * and that the resource holder manages their lifetime. The first three tests go through resource
 * ids or shader slots. The last one makes its own CRenderResources, so releasing its device
 * objects leaves the shared set of CGpu alone.
 */
#include "GpuFixture.h"
#include "imaging/Img.h"
#include "render/dx/PixelShader.h"
#include "render/textures/NinePatch.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::CGpu;

// Runs up to SHADER_COUNT, so a slot added to the enumeration before it is covered without a
// change here.
TEST(RenderResources, EveryShaderLoads)
{
    CGpu& gpu = CGpu::Get();
    for (int slot = 0; slot < dx::CRenderResources::SHADER_COUNT; ++slot) {
        SCOPED_TRACE(dx::CRenderResources::kShaderIds[slot]);
        EXPECT_NE(gpu.Resources().GetShader(static_cast<dx::CRenderResources::ShaderSlot>(slot)), nullptr);
    }
    // Loading again replaces them.
    // The old one is held, so the new one cannot take its address.
    const dx::PixelShaderHandle wipe = gpu.Resources().GetShader(dx::CRenderResources::SHADER_WIPE);
    gpu.Resources().LoadPixelShaders(gpu.Device());
    EXPECT_NE(gpu.Resources().GetShader(dx::CRenderResources::SHADER_WIPE).p, wipe.p);
}

TEST(RenderResources, EveryPictureLoadsInItsSize)
{
    // Ids are inclusive ranges: {333, 343, 128, 128} stands for eleven pictures of 128 x 128.
    const struct
    {
        UINT first, last;
        int width, height;
    } groups[] = {
        {326, 327, 197, 31}, {328, 329, 28, 14}, {333, 343, 128, 128}, {373, 381, 33, 33}, {388, 391, 48, 48},
    };
    const dx::DeviceHandle& device = CGpu::Get().Device();
    for (const auto& group : groups) {
        for (UINT id = group.first; id <= group.last; ++id) {
            SCOPED_TRACE(id);
            dx::CTexture texture;
            ASSERT_NO_THROW(texture.CreateFromResource(device, id, dx::kImageType, 1));
            EXPECT_EQ(texture.GetWidth(), group.width);
            EXPECT_EQ(texture.GetHeight(), group.height);
        }
    }
}

TEST(RenderResources, EveryFrameAndMarkSetLoads)
{
    // Each set is count pictures from id first on, placed from the given slot. The nine from 356
    // end at 364, just before the eight from 365.
    const struct
    {
        UINT first;
        int slot, count;
    } sets[] = {
        {356, 0, 9}, {365, 1, 8}, {344, 1, 3}, {347, 1, 3}, {350, 1, 3}, {353, 1, 3},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.first);
        dx::CNinePatch patch;
        ASSERT_NO_THROW(patch.Load(CGpu::Get().Device(), set.slot, set.first, set.count, dx::kImageType, 1));
        EXPECT_TRUE(patch.IsLoaded());
        EXPECT_GT(patch.GetLeft(), 0);
        // Opposite borders must be equally wide, so a drawn frame is symmetric.
        EXPECT_EQ(patch.GetLeft(), patch.GetRight());
        EXPECT_EQ(patch.GetTop(), patch.GetBottom());
        patch.Release();
        EXPECT_FALSE(patch.IsLoaded());
    }
}

TEST(RenderResources, PicturesAreHeldWithoutADeviceUntilDrawn)
{
    dx::CRenderResources resources;
    ASSERT_NE(resources.GetTagBack1().GetImage(), nullptr);
    EXPECT_EQ(resources.GetTagBack1().GetImage()->m_w, 197);
    EXPECT_EQ(resources.GetPopupBack().GetImage()->m_h, 14);
    EXPECT_EQ(resources.GetLoadingFrames().GetSize(), 9u);
    EXPECT_EQ(resources.GetAnchorMarks().GetSize(), 4u);
    EXPECT_TRUE(resources.GetLoadingFrames()[0].IsDirty());

    // Puts one target in the pool, so that the release has something to empty.
    resources.GetRenderTargets().Get(CGpu::Get().Device(), 2, D3DFMT_A8R8G8B8, 8, 8, 1);
    resources.ReleaseDeviceObjects();
    EXPECT_EQ(resources.GetRenderTargets().GetSize(), 0u);
    // The release drops the images of the loading frames but keeps those of the anchor marks.
    EXPECT_EQ(resources.GetLoadingFrames()[0].GetImage(), nullptr);
    EXPECT_NE(resources.GetAnchorMarks()[0].GetImage(), nullptr);
}

}  // namespace
