/*
 * Checks how textures are made, drawn, pooled, released late and cached per frame, on the
 * fixture's Direct3D 9 device. The drawing tests share one path: build small pixels in memory, put
 * them into a dx::CTexture, draw it into a fresh CGpuTarget, then read the target back and compare
 * colours. The device comes from CGpu and is shared, so state that one test leaves bound can reach
 * the next. The size limit test changes the reported device caps through a CCapsStandIn local to
 * each case, and the sweeper tests run on a clock of their own.
 */
#include "CapsStandIn.h"
#include "GpuFixture.h"
#include "document/ImgCache.h"
#include "imaging/Img.h"
#include "render/dx/DxException.h"
#include "render/textures/DrawWarmUp.h"
#include "render/textures/FrameTexture.h"
#include "render/textures/TexturePool.h"
#include "render/textures/TextureSweeper.h"
#include "resources/strings/foundation.h"
#include "resources/strings/render.h"
#include "support/MessagePump.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using fvt_test::CGpu;
using fvt_test::CGpuTarget;

// 0xAARRGGBB, all opaque. In memory on a little-endian machine the bytes run blue, green, red,
// alpha.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Red, green on top; blue, white below.
dx::CTexture FourColours()
{
    // The table is indexed by row first, so colours[0][1] is the top right texel, green.
    return fvt_test::MakeTexture(2, 2, [](int x, int y) {
        static const uint32_t colours[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
        return colours[y][x];
    });
}

// Four different colours tell the two mirrors apart: a horizontal flip swaps the columns, a
// vertical one the rows. The drawn rectangle is 2 x 2, so one texel covers one pixel and no
// filtering blurs the result.
TEST(Texture, FlipsMirrorTheQuad)
{
    const dx::CTexture texture = FourColours();
    const struct
    {
        int flip;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {dx::FLIP_NONE, kRed, kGreen, kBlue, kWhite},
        {dx::FLIP_HORIZONTAL, kGreen, kRed, kWhite, kBlue},
        {dx::FLIP_VERTICAL, kBlue, kWhite, kRed, kGreen},
        {dx::FLIP_HORIZONTAL | dx::FLIP_VERTICAL, kWhite, kBlue, kGreen, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flip);
        // Made anew for each case, so pixels from the previous flip cannot satisfy this one.
        CGpuTarget target;
        texture.Draw(target.Device(), RECT{10, 20, 12, 22}, c.flip);
        const auto pixels = target.ReadBack();
        EXPECT_PIXEL(pixels, 10, 20, c.topLeft);
        EXPECT_PIXEL(pixels, 11, 20, c.topRight);
        EXPECT_PIXEL(pixels, 10, 21, c.bottomLeft);
        EXPECT_PIXEL(pixels, 11, 21, c.bottomRight);
        // Right and bottom are exclusive: the quad covers x 10 to 11 and y 20 to 21, and the pixel
        // at (12, 22) keeps the clear colour.
        EXPECT_PIXEL(pixels, 12, 22, dx::kFrameClearColor);
    }
}

// The warm-up's draws leave nothing bound that a frame's draws would take
// over, and its event passes.
TEST(Texture, TheWarmUpLeavesTheDeviceAsAFrameExpectsIt)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    const dx::QueryHandle event = dx::WarmUpDrawing(device);
    ASSERT_NE(event, nullptr);
    // An event query passes once the device has worked through the commands issued before it,
    // which may take a while, so the test polls instead of asking once.
    EXPECT_TRUE(fvt_test::PollUntil([&] { return dx::IsEventPassed(event); }));
    // GetTexture and GetStreamSource add a reference to what they return; the CComPtr gives it
    // back.
    ATL::CComPtr<IDirect3DBaseTexture9> bound;
    ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
    ATL::CComPtr<IDirect3DVertexBuffer9> stream;
    UINT offset = 0, stride = 0;
    ASSERT_EQ(device->GetStreamSource(0, &stream, &offset, &stride), D3D_OK);
    EXPECT_EQ(stream, nullptr);

    // An ordinary draw after the warm-up must still show its own texels in their places.
    CGpuTarget target;
    FourColours().Draw(target.Device(), RECT{10, 20, 12, 22}, dx::FLIP_NONE);
    const auto pixels = target.ReadBack();
    EXPECT_PIXEL(pixels, 10, 20, kRed);
    EXPECT_PIXEL(pixels, 11, 21, kWhite);
}

TEST(Texture, TiledRepeatsAtItsOwnSize)
{
    const dx::CTexture texture = FourColours();
    CGpuTarget target;
    // The 4 x 4 rectangle holds the 2 x 2 picture twice each way. Pixel (7, 8) is x = 3, y = 2
    // within it, so it shows colours[0][1], green.
    texture.DrawTiled(target.Device(), RECT{4, 6, 8, 10}, dx::FLIP_NONE);
    const auto pixels = target.ReadBack();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            static const uint32_t colours[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
            EXPECT_PIXEL(pixels, 4 + x, 6 + y, colours[y % 2][x % 2]);
        }
    }
}

TEST(Texture, TheColourFadesAndTints)
{
    const dx::CTexture white = fvt_test::MakeTexture(1, 1, [](int, int) { return kWhite; });
    CGpuTarget target;
    // The top byte of the colour is the opacity, here 63 of 255. The sum worked out below is 63 +
    // 37.6, about 101 or 0x65, and the tolerance of 2 leaves room for rounding in the blend.
    white.DrawEx(target.Device(), RECT{0, 0, 4, 4}, 0x3FFFFFFF, dx::FLIP_NONE);
    // Full opacity hides the background, so what is left is white multiplied by green.
    white.DrawEx(target.Device(), RECT{8, 0, 12, 4}, 0xFF00FF00, dx::FLIP_NONE);
    const auto pixels = target.ReadBack();
    // 0x3F of white over the dark grey 0x32: 255 * 63/255 + 50 * 192/255.
    EXPECT_PIXEL_NEAR(pixels, 1, 1, 0x656565, 2);
    EXPECT_PIXEL(pixels, 9, 1, 0x00FF00);
}

// Fills an image with one repeated pixel. The list's length is taken as the bytes per pixel, so it
// must match the format: four for RGBA32 and CMYK32, three for RGB24, one for MONOCHROME. Rows
// start at multiples of GetStride, which need not equal the width times the pixel size.
std::shared_ptr<CImg> MakeImg(ImgFormat format, int w, int h, std::initializer_list<BYTE> pixel)
{
    auto image = std::make_shared<CImg>(format, w, h);
    image->AllocBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::copy(pixel.begin(), pixel.end(),
                      image->m_bits.begin() + y * image->GetStride() + x * static_cast<int>(pixel.size()));
    return image;
}

TEST(Texture, UploadsByImageFormat)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    const struct
    {
        const char* name;
        std::shared_ptr<CImg> image;
        D3DFORMAT format;
        // The colour read back, as 0xRRGGBB. The first image byte is blue, so {0x10, 0x20, 0x30}
        // shows as 0x302010. CMYK inks take light away: black at 128 leaves 255 - 128 = 127, or
        // 0x7F, in each channel.
        uint32_t shown;
    } cases[] = {
        {"RGBA32", MakeImg(ImgFormat::RGBA32, 3, 2, {0x10, 0x20, 0x30, 0xFF}), D3DFMT_A8R8G8B8, 0x302010},
        {"RGB24", MakeImg(ImgFormat::RGB24, 3, 2, {0x40, 0x50, 0x60}), D3DFMT_X8R8G8B8, 0x605040},
        {"Monochrome", MakeImg(ImgFormat::MONOCHROME, 3, 2, {0x80}), D3DFMT_L8, 0x808080},
        {"CMYK32 cyan", MakeImg(ImgFormat::CMYK32, 3, 2, {255, 0, 0, 0}), D3DFMT_A8R8G8B8, 0x00FFFF},
        {"CMYK32 red", MakeImg(ImgFormat::CMYK32, 3, 2, {0, 255, 255, 0}), D3DFMT_A8R8G8B8, 0xFF0000},
        {"CMYK32 grey", MakeImg(ImgFormat::CMYK32, 3, 2, {0, 0, 0, 128}), D3DFMT_A8R8G8B8, 0x7F7F7F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dx::CTexture texture;
        texture.CreateFromImg(device, *c.image, 1);
        EXPECT_EQ(texture.GetFormat(), c.format);
        EXPECT_EQ(texture.GetWidth(), 3);
        EXPECT_EQ(texture.GetHeight(), 2);
        // An L8 texel is a single byte without alpha, so the offset below would not fit it. The
        // lock lives in this block so that it is gone before the draw; Direct3D 9 cannot draw from
        // a locked texture.
        if (c.format != D3DFMT_L8) {
            // Every alpha byte is 255, the 3-byte rows' included.
            dx::CTextureLock lock(texture);
            // Second row, third texel, fourth byte: the alpha of the picture's last pixel. The row
            // step is the lock's pitch, since the driver may pad rows beyond 3 * 4 bytes.
            EXPECT_EQ(lock.GetBits()[lock.GetPitch() + 2 * 4 + 3], 255);
        }
        CGpuTarget target;
        texture.DrawAtOrigin(target.Device());
        const auto pixels = target.ReadBack();
        // The last pixel, (2, 1), is the one a wrong stride or row length would shift.
        EXPECT_PIXEL(pixels, 2, 1, c.shown);
    }
    // Formats the upload does not convert must throw the id; a texture with wrong colours would go
    // unnoticed.
    for (const ImgFormat format : {ImgFormat::CMYKA40, ImgFormat::BINARY}) {
        CImg image(format, 8, 2);
        image.AllocBits();
        dx::CTexture texture;
        EXPECT_EQ(fvt_test::ThrownId([&] { texture.CreateFromImg(device, image, 1); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
    }
    dx::CTexture texture;
    // These combinations must be refused before the null pointer is read.
    EXPECT_EQ(fvt_test::ThrownId([&] { texture.Upload(device, nullptr, 8, 2, D3DFMT_A8R8G8B8, 1, 1, 1); }),
              IDS_UNSUPPORTED_IMAGE_FORMAT);
    EXPECT_EQ(fvt_test::ThrownId([&] { texture.Upload(device, nullptr, 8, 4, D3DFMT_L8, 1, 1, 1); }),
              IDS_UNSUPPORTED_IMAGE_FORMAT);
}

TEST(Texture, RectangleBounds)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    // The first byte of each pixel starts at 0, so the 0xFF written next into pixel (2, 1) marks
    // one spot that can be found again in the texture.
    auto image = MakeImg(ImgFormat::RGBA32, 4, 3, {0, 0, 0xFF, 0xFF});
    // The rectangle's part starts at its own top-left pixel.
    image->m_bits[image->GetStride() * 1 + 4 * 2] = 0xFF;
    dx::CTexture texture;
    // Right 4 and bottom 3 equal the image's size and are accepted because both are exclusive; the
    // part is 4 - 2 by 3 - 1, or 2 x 2.
    EXPECT_NO_THROW(texture.CreateFromImgRect(device, *image, RECT{2, 1, 4, 3}, 1));
    EXPECT_EQ(texture.GetWidth(), 2);
    EXPECT_EQ(texture.GetHeight(), 2);
    {
        dx::CTextureLock lock(texture);
        EXPECT_EQ(lock.GetBits()[0], 0xFF);
    }
    // In order: no width, no height, left below 0, top below 0, right past 4, bottom past 3. Each
    // breaks a single bound, so a failure points at the check concerned.
    const RECT bad[] = {{2, 1, 2, 3}, {0, 1, 4, 1}, {-1, 0, 2, 2}, {0, -1, 2, 2}, {0, 0, 5, 2}, {0, 0, 2, 4}};
    for (const RECT& rect : bad) {
        // Caught by hand so that a rectangle accepted by mistake is named in the failure.
        try {
            texture.CreateFromImgRect(device, *image, rect, 1);
            ADD_FAILURE() << "accepted " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
        } catch (const my::CException& e) {
            EXPECT_EQ(e.m_id, IDS_INVALID_IMAGE_RECT);
        }
    }
    // The loop above has already shown that this rectangle throws, so here just the wording is
    // compared.
    try {
        texture.CreateFromImgRect(device, *image, RECT{2, 1, 2, 3}, 1);
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_text, L"Invalid image rectangle (2, 1, 2, 3)");
    }
    // An image whose pixels were never allocated is not read past its end.
    const CImg bare(ImgFormat::RGBA32, 4, 3);
    // The rectangle lies within the stated 4 x 3 size, so the refusal has to come from the missing
    // pixels.
    EXPECT_EQ(fvt_test::ThrownId([&] {
                  texture.CreateFromImgRect(device, bare, RECT{0, 0, 4, 3}, 1);
              }),
              IDS_INVALID_IMAGE_RECT);
}

TEST(Texture, SameSizeUploadReusesTheTexture)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    dx::CTexture texture;
    texture.CreateFromImg(device, *MakeImg(ImgFormat::RGBA32, 4, 4, {1, 2, 3, 4}), 1);
    // A bare pointer is enough here, as it is compared and not used after the texture changes.
    IDirect3DTexture9* const first = texture.Get();
    texture.CreateFromImg(device, *MakeImg(ImgFormat::RGBA32, 4, 4, {5, 6, 7, 8}), 1);
    // The same pointer shows that the upload went into the existing texture; the byte checked
    // below shows that the new pixels did arrive.
    EXPECT_EQ(texture.Get(), first);
    {
        dx::CTextureLock lock(texture);
        EXPECT_EQ(lock.GetBits()[0], 5);
    }
    // Another size, level count or format: made anew.
    texture.CreateFromImg(device, *MakeImg(ImgFormat::RGBA32, 4, 5, {5, 6, 7, 8}), 1);
    EXPECT_EQ(texture.GetHeight(), 5);
    // A copy holds the old texture, so the new one cannot take its address.
    const dx::CTexture second = texture;
    texture.CreateFromImg(device, *MakeImg(ImgFormat::MONOCHROME, 4, 5, {9}), 1);
    EXPECT_EQ(texture.GetFormat(), D3DFMT_L8);
    EXPECT_NE(texture.Get(), second.Get());
    texture.CreateFromImg(device, *MakeImg(ImgFormat::MONOCHROME, 4, 5, {9}), 0);
    EXPECT_NE(texture.Get(), second.Get());
}

TEST(Texture, SolidColour)
{
    dx::CTexture texture;
    texture.CreateSolid(CGpu::Get().Device(), 0xFF336699);
    CGpuTarget target;
    texture.Draw(target.Device(), RECT{0, 0, 5, 5}, dx::FLIP_NONE);
    // (4, 4) is the last pixel inside the exclusive 5 x 5 rectangle, so the colour must reach the
    // far corner.
    EXPECT_PIXEL(target.ReadBack(), 4, 4, 0x336699);
}

TEST(TexturePool, GetGrowsAndRemakesOnlyOnAnotherRequest)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    dx::TexturePool pool(D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    // Asking for index 2 of an empty pool grows it to three items. Just the requested one gets a
    // texture; items 0 and 1 stay empty until someone asks for them.
    const dx::CTexture& target = pool.Get(device, 2, D3DFMT_A8R8G8B8, 16, 8, 1);
    ASSERT_EQ(pool.GetSize(), 3u);
    EXPECT_TRUE(pool.GetItem(0)->m_texture.IsEmpty());
    EXPECT_TRUE(pool.GetItem(1)->m_texture.IsEmpty());
    EXPECT_EQ(target.GetWidth(), 16);
    IDirect3DTexture9* const first = target.Get();
    // The same format, size and level count return the same texture. One more row, 9 instead of 8,
    // is another request, and that item is made anew.
    EXPECT_EQ(pool.Get(device, 2, D3DFMT_A8R8G8B8, 16, 8, 1).Get(), first);
    EXPECT_EQ(pool.Get(device, 2, D3DFMT_A8R8G8B8, 16, 9, 1).GetHeight(), 9);
    // Direct3D 9 refuses to reset a device while D3DPOOL_DEFAULT resources exist, so Release must
    // leave no item behind.
    pool.Release();
    EXPECT_EQ(pool.GetSize(), 0u);
}

TEST(TextureSweeper, ReleasesAfterTheDelayAcrossTheWrap)
{
    // The sweepers read the time through a lambda that captures this by reference, so assigning to
    // it moves their clock.
    DWORD now = 0;
    const dx::CTexture texture = FourColours();
    {
        // With a delay of 0 nothing is kept waiting: Push leaves the queue empty.
        dx::TextureSweeper off(0, [&] { return now; });
        off.Push(texture);
        EXPECT_EQ(off.GetSize(), 0u);
    }
    dx::TextureSweeper sweeper(100, [&] { return now; });
    // An empty texture has nothing to release and is not queued.
    sweeper.Push(dx::CTexture());
    EXPECT_EQ(sweeper.GetSize(), 0u);

    // 16 ticks before the 32-bit clock wraps to 0. The next push, at 0x20, comes 16 + 32 = 48
    // ticks later although its number is smaller.
    now = 0xFFFFFFF0;
    sweeper.Push(texture);
    now = 0x20;
    sweeper.Push(texture);
    now = 0x54;  // the first is 100 old: not yet
    sweeper.Sweep();
    EXPECT_EQ(sweeper.GetSize(), 2u);
    // The first entry is now 16 + 85 = 101 old, past the delay of 100, and goes. The second is
    // 0x55 - 0x20 = 53 old and stays until 0x85, when it reaches 101 too. Ages must be unsigned
    // differences, or the wrap would upset them.
    now = 0x55;
    sweeper.Sweep();
    EXPECT_EQ(sweeper.GetSize(), 1u);
    now = 0x85;
    sweeper.Sweep();
    EXPECT_EQ(sweeper.GetSize(), 0u);

    // Draining waits for the clock.
    int calls = 0;
    // This clock moves 3 ticks per reading. A push at 3 is 3 old at the second reading and 6 old
    // at the third, the first age above 5, so at least three readings are needed.
    dx::TextureSweeper draining(5, [&] { return static_cast<DWORD>(++calls * 3); });
    draining.Push(texture);
    draining.Drain();
    EXPECT_EQ(draining.GetSize(), 0u);
    EXPECT_GE(calls, 3);
}

TEST(FrameTexture, KeptUntilTheFrameOrTheRectangleChanges)
{
    dx::CFrameTextureMaker maker(CGpu::Get().Device());
    CImgFrames frames;
    frames.Resize(1);
    frames.SetFrame(0, MakeImg(ImgFormat::RGB24, 6, 4, {0x00, 0x80, 0xFF}), nullptr);
    const auto first = frames.GetTexture(maker, 0);
    ASSERT_NE(dx::GetFrameTexture(first), nullptr);
    EXPECT_EQ(dx::GetFrameTexture(first)->GetWidth(), 6);
    // The same pointer shows that the frame kept its texture and did not ask the maker again.
    EXPECT_EQ(frames.GetTexture(maker, 0), first);

    // The part is 3 - 1 = 2 wide and 4 - 1 = 3 high. Another rectangle of the same frame calls for
    // another texture, which is then kept in its turn.
    const auto part = frames.GetTextureRect(maker, 0, RECT{1, 1, 3, 4});
    EXPECT_NE(part, first);
    EXPECT_EQ(dx::GetFrameTexture(part)->GetHeight(), 3);
    EXPECT_EQ(frames.GetTextureRect(maker, 0, RECT{1, 1, 3, 4}), part);

    // A new image of the same size must still drop the kept texture, or the old colours would go
    // on showing. The variable part holds the earlier texture, so its address cannot be taken by
    // the new one.
    frames.SetFrame(0, MakeImg(ImgFormat::RGB24, 6, 4, {0x10, 0x20, 0x30}), nullptr);
    const auto changed = frames.GetTexture(maker, 0);
    EXPECT_NE(changed, part);
    CGpuTarget target;
    dx::GetFrameTexture(changed)->DrawAtOrigin(target.Device());
    EXPECT_PIXEL(target.ReadBack(), 5, 3, 0x302010);
}

using render_test::CCapsStandIn;
// A caps answer that reports 1024 as the largest texture size, low enough for modest pictures to
// exceed it.
constexpr dx::DeviceCapsFunction SmallTextureLimit = render_test::TextureLimit<1024>;

// Builds a picture by asking colour for each pixel. The callback also gets the size, so a pattern
// can scale with the picture.
std::shared_ptr<CImg> MakePicture(int w, int h, uint32_t (*colour)(int x, int y, int w, int h))
{
    auto image = std::make_shared<CImg>(ImgFormat::RGBA32, w, h);
    image->AllocBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y, w, h);
            // Copied with memcpy because m_bits is an array of bytes. On a little-endian machine
            // this puts blue first, the order RGBA32 images have here.
            std::memcpy(image->m_bits.data() + static_cast<size_t>(y) * image->GetStride() + x * 4, &c, 4);
        }
    return image;
}

uint32_t Quarters(int x, int y, int w, int h)
{
    // y * 2 / h is 0 in the upper half and 1 in the lower: with h = 8, row 3 gives 6 / 8 = 0 and
    // row 4 gives 1. Coordinates must stay below the size, or the index would leave the table.
    static const uint32_t colours[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    return colours[y * 2 / h][x * 2 / w];
}

uint32_t Checkers(int x, int y, int, int)
{
    // One-pixel squares. Halving 2048 to 1024 by taking each second pixel would meet x + y even
    // throughout and give solid black, while averaging gives 127.5, within 1 of 0x80.
    return (x + y) % 2 ? kWhite : 0xFF000000;
}

// A picture larger than the device takes still draws, whole: the texture
// stays within the device's limits and shows every part of it.
TEST(Texture, APictureBeyondTheDeviceLimitDrawsWhole)
{
    constexpr uint32_t kGrey = 0x808080;
    const struct
    {
        const char* name;
        dx::DeviceCapsFunction caps;  // null: the device's own answer
        std::shared_ptr<CImg> picture;
        // The zoom case takes x 1000 to 3000 of a 4000 wide picture whose colours change at 2000,
        // so its part still shows four equal quarters.
        RECT part;  // empty: the whole picture
        uint32_t shown[4];  // at the middle of each quarter of the drawn rectangle
    } cases[] = {
        {"wider than the device's own limit", nullptr, MakePicture(20000, 8, Quarters), {},
         {kRed, kGreen, kBlue, kWhite}},
        {"a 1024 limit", SmallTextureLimit, MakePicture(3000, 1500, Quarters), {}, {kRed, kGreen, kBlue, kWhite}},
        {"a far zoom's visible part", SmallTextureLimit, MakePicture(4000, 1200, Quarters), {1000, 0, 3000, 1200},
         {kRed, kGreen, kBlue, kWhite}},
        {"fine detail is averaged, not skipped", SmallTextureLimit, MakePicture(2048, 2048, Checkers), {},
         {kGrey, kGrey, kGrey, kGrey}},
    };
    const dx::DeviceHandle& device = CGpu::Get().Device();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stand before the caps are read and the texture is made, so that both work with the
        // same limit.
        const CCapsStandIn standIn(c.caps);
        D3DCAPS9 caps = {};
        dx::GetDeviceCaps(device, caps);
        const CImg& picture = *c.picture;
        const RECT part = ::IsRectEmpty(&c.part) ? RECT{0, 0, picture.m_w, picture.m_h} : c.part;
        dx::CFrameTextureMaker maker(device);
        std::shared_ptr<fvt::CImgTexture> made;
        EXPECT_NO_THROW(made = maker.CreateFromImgRect(c.picture, part));
        const dx::CTexture* texture = dx::GetFrameTexture(made);
        if (!texture)
            continue;
        D3DSURFACE_DESC desc = {};
        // The level description gives the real texel size, which the caps bound. GetWidth and
        // GetHeight instead report the part's own size: the 3000 x 1500 picture still counts as
        // 3000 wide while its texture holds at most 1024 columns.
        ASSERT_EQ(texture->Get()->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_LE(desc.Width, caps.MaxTextureWidth);
        EXPECT_LE(desc.Height, caps.MaxTextureHeight);
        EXPECT_EQ(texture->GetWidth(), part.right - part.left);
        EXPECT_EQ(texture->GetHeight(), part.bottom - part.top);

        CGpuTarget target;
        texture->Draw(target.Device(), RECT{0, 0, 64, 32}, dx::FLIP_NONE);
        const auto pixels = target.ReadBack();
        // The texels too: a grey drawn from black and white ones would pass.
        dx::CTextureLock lock(*texture);
        for (int i = 0; i < 4; ++i) {
            // Odd fourths, 1 or 3, are the middles of the halves. For i = 3 both are 3, giving
            // pixel (48, 24) of the 64 x 32 rectangle.
            const int x = (2 * (i % 2) + 1), y = (2 * (i / 2) + 1);
            EXPECT_PIXEL_NEAR(pixels, x * 16, y * 8, c.shown[i], 1);
            uint32_t texel = 0;
            // Evaluated from left to right, so the division by 4 yields a whole row or column
            // before the bytes are counted. With 1024 columns and x = 3 that is column 768, byte
            // 3072.
            std::memcpy(&texel, lock.GetBits() + desc.Height * y / 4 * lock.GetPitch() + desc.Width * x / 4 * 4, 4);
            EXPECT_TRUE(fvt_test::ColorNear(texel, c.shown[i], 1)) << std::hex << texel << " in quarter " << i;
        }
    }
}

}  // namespace
