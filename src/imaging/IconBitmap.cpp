/*
 * Turns GDI bitmaps and icon resources into GDI+ bitmaps. A 32-bit or 8-bit DIB with plain rows is
 * wrapped in place, and an 8-bit one also gets its colour table as a palette; other layouts go
 * through GDI+'s own DIB reader. Icons take a separate path: they are loaded at the asked size and
 * ReadIconPixels writes them straight into a locked bitmap.
 */
#include "imaging/IconBitmap.h"

#include "atl/AtlModule.h"
#include "imaging/IconPixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Gdiplus;

namespace {

// The DIB's colour table as a 256-entry palette whose reserved bytes are
// alpha; entries the table does not have are opaque black.
void SetDibPalette(Bitmap& bitmap, const CDib& dib)
{
    constexpr UINT kEntries = 256;
    // ColorPalette already ends with one ARGB entry, so room for 255 more makes 256.
    std::vector<BYTE> block(sizeof(ColorPalette) + sizeof(ARGB) * (kEntries - 1));
    auto* palette = reinterpret_cast<ColorPalette*>(block.data());
    palette->Flags = PaletteFlagsHasAlpha;
    palette->Count = kEntries;
    std::fill(palette->Entries, palette->Entries + kEntries, 0xFF000000);
    // Capped so that the copy stays within the block; a table of 16 colours replaces entries 0 to
    // 15 and leaves the rest black.
    const UINT colors = std::min(dib.GetColorCount(), kEntries);
    std::memcpy(palette->Entries, dib.GetColorTable(), sizeof(ARGB) * colors);
    bitmap.SetPalette(palette);
}

std::shared_ptr<Bitmap> WrapDibRows(const CDib& dib, PixelFormat format)
{
    ptrdiff_t step = 0;
    // Fills in step, which the constructor below takes as its stride, so this call must come
    // first.
    BYTE* top = dib.GetTopRow(step);
    const int height = std::abs(dib.GetHeight());
    auto bitmap = std::make_shared<Bitmap>(dib.GetWidth(), height, static_cast<INT>(step), format, top);
    if (format == PixelFormat8bppIndexed)
        SetDibPalette(*bitmap, dib);
    return bitmap;
}

}  // namespace

std::shared_ptr<Bitmap> CreateGdiplusBitmapFromDib(const CDib& dib)
{
    const BITMAPINFOHEADER* header = dib.GetHeader();
    if (!header || !dib.GetBits())
        return nullptr;
    const bool plainRows = header->biCompression == BI_RGB ||
                           (header->biCompression == BI_BITFIELDS && header->biBitCount == 32);
    if (plainRows && header->biBitCount == 32)
        return WrapDibRows(dib, PixelFormat32bppARGB);
    if (plainRows && header->biBitCount == 8)
        return WrapDibRows(dib, PixelFormat8bppIndexed);
    std::shared_ptr<Bitmap> bitmap(Bitmap::FromBITMAPINFO(dib.GetInfo(), dib.GetBits()));
    // FromBITMAPINFO can hand back an object that failed to initialise, so the status counts as
    // well as the pointer.
    if (!bitmap || bitmap->GetLastStatus() != Ok)
        return nullptr;
    return bitmap;
}

std::shared_ptr<Bitmap> LoadIconBitmap(LPCWSTR name, int width, int height)
{
    auto icon = static_cast<HICON>(
        ::LoadImageW(ATL::_AtlBaseModule.GetResourceInstance(), name, IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
    if (!icon)
        return nullptr;
    auto bitmap = std::make_shared<Bitmap>(width, height, PixelFormat32bppARGB);
    const Rect all(0, 0, width, height);
    BitmapData data = {};
    bool read = false;
    if (bitmap->LockBits(&all, ImageLockModeWrite, PixelFormat32bppARGB, &data) == Ok) {
        // ReadIconPixels writes rows with no gaps between them, so the locked rows must be packed
        // too: a width of 48 needs a stride of exactly 192.
        read = data.Stride == width * 4 && ReadIconPixels(icon, width, height, static_cast<BYTE*>(data.Scan0));
        bitmap->UnlockBits(&data);
    }
    ::DestroyIcon(icon);
    return read ? bitmap : nullptr;
}
