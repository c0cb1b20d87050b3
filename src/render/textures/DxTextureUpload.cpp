/*
 * Fills textures from pixel rows in memory. CreateSolid and CreateFromImg lead to
 * CreateFromImgRect, which checks the rectangle, finds its first byte and converts CMYK. Upload
 * then chooses the texture size, creates a texture if the present one does not match, and copies
 * row by row, through a resampler when the picture has to be refitted. Unsupported formats and bad
 * rectangles throw before the texture is touched.
 */
#include "render/textures/DxTexture.h"
#include "resources/strings/foundation.h"
#include "resources/strings/render.h"

#include "foundation/ErrorGuard.h"
#include "foundation/StepTrace.h"
#include "imaging/Img.h"
#include "render/dx/DxException.h"
#include "render/textures/TextureFit.h"

#include <cstring>
#include <string>
#include <vector>

namespace dx {

namespace {

int DestinationBytesPerPixel(D3DFORMAT format, int sourceBytesPerPixel)
{
    if ((format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) && sourceBytesPerPixel >= 3 &&
        sourceBytesPerPixel <= 5)
        return 4;
    if (format == D3DFMT_L8 && sourceBytesPerPixel == 1)
        return 1;
    ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
}

void CopyRow(BYTE* dest, const BYTE* source, int width, int sourceBytes, int destBytes)
{
    if (sourceBytes == destBytes) {
        std::memcpy(dest, source, static_cast<size_t>(width) * destBytes);
        return;
    }
    // Only 3 or 5 source bytes get here, both going into 4: 10 20 30 becomes 10 20 30 255, and 10
    // 20 30 40 50 loses its 50.
    for (int x = 0; x < width; ++x, dest += 4, source += sourceBytes) {
        dest[0] = source[0];
        dest[1] = source[1];
        dest[2] = source[2];
        dest[3] = sourceBytes == 3 ? 255 : source[3];
    }
}

struct CImgLayout
{
    int bytesPerPixel;
    D3DFORMAT format;
};

CImgLayout LayoutOf(ImgFormat format)
{
    switch (format) {
    // CMYK32 can share this entry because it also has 4 bytes per pixel and is converted before
    // the upload.
    case ImgFormat::RGBA32:
    case ImgFormat::CMYK32:
        return {4, D3DFMT_A8R8G8B8};
    case ImgFormat::RGB24:
        return {3, D3DFMT_X8R8G8B8};
    case ImgFormat::MONOCHROME:
        return {1, D3DFMT_L8};
    default:
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    }
}

// CMYK32 rows as opaque BGRA: each ink takes away from white, black from all.
std::vector<BYTE> CmykToBgra(const BYTE* firstRow, UINT32 stride, int width, int height)
{
    std::vector<BYTE> out(static_cast<size_t>(width) * height * 4);
    BYTE* dest = out.data();
    for (int y = 0; y < height; ++y) {
        const BYTE* source = firstRow + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x, source += 4, dest += 4) {
            // The inks 0, 255, 0 with black 51 leave white at 204 and give the bytes 204, 0, 204,
            // 255. The order turns round: the third ink makes the first byte, blue.
            const int white = 255 - source[3];
            dest[0] = static_cast<BYTE>((255 - source[2]) * white / 255);
            dest[1] = static_cast<BYTE>((255 - source[1]) * white / 255);
            dest[2] = static_cast<BYTE>((255 - source[0]) * white / 255);
            dest[3] = 255;
        }
    }
    return out;
}

std::wstring RectText(const RECT& rect)
{
    return L"(" + std::to_wstring(rect.left) + L", " + std::to_wstring(rect.top) + L", " +
           std::to_wstring(rect.right) + L", " + std::to_wstring(rect.bottom) + L")";
}

}  // namespace

void CTexture::Upload(const DeviceHandle& device, const BYTE* firstRow, int stride, int sourceBytesPerPixel,
                      D3DFORMAT format, int width, int height, int levels)
{
    const CTracedStep step("texture upload", static_cast<INT64>(width) * height);
    const int destBytes = DestinationBytesPerPixel(format, sourceBytesPerPixel);
    const SIZE fit = FitTextureSize(device, width, height);
    // Compares the picture's size, not the texture's own, so a picture stored at a reduced size
    // still reuses its texture on the next upload.
    if (!m_texture || m_width != width || m_height != height || m_levels != levels || GetFormat() != format) {
        Create(device, format, fit.cx, fit.cy, levels, 0, D3DPOOL_MANAGED);
        // The texture stands for the whole picture, whatever it holds of it.
        m_width = width;
        m_height = height;
    }
    const bool fits = fit.cx == width && fit.cy == height;
    // A picture that fits passes an empty target size, and Row is then not called.
    CRowResampler resampler(firstRow, stride, sourceBytesPerPixel, SIZE{width, height}, fits ? SIZE{} : fit);
    CTextureLock lock(*this);
    for (int y = 0; y < fit.cy; ++y) {
        const BYTE* row = fits ? firstRow + static_cast<ptrdiff_t>(y) * stride : resampler.Row(y);
        // The texture's pitch can be wider than its row of pixels, so the destination steps by the
        // pitch and not by the width.
        CopyRow(lock.GetBits() + static_cast<size_t>(y) * lock.GetPitch(), row, fit.cx, sourceBytesPerPixel, destBytes);
    }
    // Unlocked by hand so that a failure is reported; if a row throws, the destructor does it.
    lock.Unlock();
}

void CTexture::CreateFromImg(const DeviceHandle& device, const CImg& image, int levels)
{
    CreateFromImgRect(device, image, RECT{0, 0, image.m_w, image.m_h}, levels);
}

void CTexture::CreateFromImgRect(const DeviceHandle& device, const CImg& image, const RECT& rect, int levels)
{
    const CImgLayout layout = LayoutOf(image.m_format);
    // Right and bottom are exclusive and may equal the image size. The check comes before the
    // pointer arithmetic, which relies on it.
    if (rect.left < 0 || rect.top < 0 || rect.right > image.m_w || rect.bottom > image.m_h ||
        rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0)
        ThrowErrorText(IDS_INVALID_IMAGE_RECT, RectText(rect));
    const UINT32 stride = image.GetStride();
    // An image without its pixels holds no such rectangle either.
    if (image.m_bits.size() < static_cast<size_t>(stride) * image.m_h)
        ThrowErrorText(IDS_INVALID_IMAGE_RECT, RectText(rect));
    // With left 2, top 3, a stride of 12 and 3 bytes per pixel the first byte is at 36 + 6 = 42.
    const BYTE* first = image.m_bits.data() + static_cast<size_t>(rect.top) * stride +
                        static_cast<size_t>(rect.left) * layout.bytesPerPixel;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (image.m_format == ImgFormat::CMYK32) {
        const std::vector<BYTE> bgra = CmykToBgra(first, stride, width, height);
        // The converted rows are packed, so their stride is width * 4. The buffer only has to last
        // until Upload has copied it.
        Upload(device, bgra.data(), width * 4, 4, layout.format, width, height, levels);
        return;
    }
    // Keeps the stride of the whole image, so each step down skips the pixels outside the
    // rectangle.
    Upload(device, first, static_cast<int>(stride), layout.bytesPerPixel, layout.format, width, height, levels);
}

void CTexture::CreateSolid(const DeviceHandle& device, D3DCOLOR color)
{
    CImg image(ImgFormat::RGBA32, 1, 1);
    image.AllocBits();
    // In little-endian memory the colour already has the BGRA order of the upload: 0xFF102030 lies
    // there as 30 20 10 FF.
    std::memcpy(image.m_bits.data(), &color, 4);
    CreateFromImg(device, image, 1);
}

}  // namespace dx
