#include "GpuFixture.h"
#include "imaging/Img.h"
#include "imaging/ImgLoader.h"
#include "render/textures/ImgTexture.h"
#include "resources/strings/foundation.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::CGpu;

std::shared_ptr<CImg> Solid(int w, int h, BYTE blue)
{
    auto image = std::make_shared<CImg>(ImgFormat::RGBA32, w, h);
    image->AllocBits();
    for (size_t i = 0; i < image->m_bits.size(); i += 4) {
        image->m_bits[i] = blue;
        image->m_bits[i + 3] = 0xFF;
    }
    return image;
}

TEST(ImgTexture, UploadsLazilyAndOnlyAfterAChange)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    dx::CImgTexture item;
    const auto image = Solid(4, 4, 0x40);
    item.SetImage(image);
    EXPECT_TRUE(item.IsDirty());
    const dx::CTexture& texture = item.GetTexture(device);
    ASSERT_FALSE(texture.IsEmpty());
    EXPECT_FALSE(item.IsDirty());
    IDirect3DTexture9* const first = texture.Get();

    // The same image again changes nothing.
    item.SetImage(image);
    EXPECT_FALSE(item.IsDirty());
    EXPECT_EQ(item.GetTexture(device).Get(), first);

    // A new image of the same size is uploaded into the same texture.
    item.SetImage(Solid(4, 4, 0x80));
    EXPECT_TRUE(item.IsDirty());
    EXPECT_EQ(item.GetTexture(device).Get(), first);
    {
        dx::CTextureLock lock(item.GetTexture(device));
        EXPECT_EQ(lock.GetBits()[0], 0x80);
    }

    // An empty image drops the texture at once.
    item.SetImage(nullptr);
    EXPECT_TRUE(item.GetTexture(device).IsEmpty());
    EXPECT_FALSE(item.IsDirty());
}

TEST(ImgTexture, AnImageWithoutPixelsGivesNoTexture)
{
    dx::CImgTexture item;
    item.SetImage(std::make_shared<CImg>(ImgFormat::RGBA32, 0, 5));
    EXPECT_TRUE(item.GetTexture(CGpu::Get().Device()).IsEmpty());
}

TEST(ImgTexture, Resize)
{
    dx::CImgTexture item;
    EXPECT_TRUE(item.Resize(-6, 3));
    ASSERT_NE(item.GetImage(), nullptr);
    EXPECT_EQ(item.GetImage()->m_w, 6);
    EXPECT_EQ(item.GetImage()->m_h, 3);
    EXPECT_EQ(item.GetImage()->m_format, ImgFormat::RGBA32);
    item.GetTexture(CGpu::Get().Device());
    item.GetImage()->m_bits[0] = 7;
    const auto kept = item.GetImage();
    EXPECT_FALSE(item.Resize(6, 3));
    EXPECT_EQ(item.GetImage(), kept);
    EXPECT_EQ(item.GetImage()->m_bits[0], 7);
    EXPECT_FALSE(item.IsDirty());
}

TEST(ImgTexture, UploadImgLeavesTheImageAlone)
{
    dx::CImgTexture item;
    item.SetImage(Solid(2, 2, 0x11));
    item.UploadImg(CGpu::Get().Device(), *Solid(3, 3, 0x22), 1);
    EXPECT_TRUE(item.IsDirty());
    EXPECT_EQ(item.GetImage()->m_w, 2);
}

TEST(ImgTextureArray, LoadsConsecutiveResources)
{
    const auto loader = dx::CreateResourceImgLoader();
    dx::CImgTextureArray frames;
    frames.LoadResources(*loader, 373, 381, L"IMAGE");
    ASSERT_EQ(frames.GetSize(), 9u);
    for (size_t i = 0; i < frames.GetSize(); ++i) {
        ASSERT_NE(frames[i].GetImage(), nullptr);
        EXPECT_EQ(frames[i].GetImage()->m_w, 33);
        EXPECT_EQ(frames[i].GetImage()->m_format, ImgFormat::RGBA32);
    }
    frames[0].GetTexture(CGpu::Get().Device());
    frames.ReleaseTextures();
    EXPECT_EQ(frames.GetSize(), 9u);
    EXPECT_EQ(frames[0].GetImage(), nullptr);
    EXPECT_TRUE(frames[0].GetTexture(CGpu::Get().Device()).IsEmpty());

    frames.LoadResources(*loader, 381, 373, L"IMAGE");
    EXPECT_EQ(frames.GetSize(), 0u);

    // A missing resource: the loader's error, the elements before it loaded.
    EXPECT_EQ(fvt_test::ThrownId([&] { frames.LoadResources(*loader, 390, 392, L"IMAGE"); }),
              IDS_RESOURCE_DATA_MISSING);
    ASSERT_EQ(frames.GetSize(), 3u);
    EXPECT_NE(frames[1].GetImage(), nullptr);
    EXPECT_EQ(frames[2].GetImage(), nullptr);
}

TEST(ImgTexture, ResourcePictureBecomesAnArgbTexture)
{
    dx::CTexture texture;
    texture.CreateFromResource(CGpu::Get().Device(), 326, L"IMAGE", 1);
    EXPECT_EQ(texture.GetFormat(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(texture.GetWidth(), 197);
    EXPECT_EQ(texture.GetHeight(), 31);
}

}  // namespace
