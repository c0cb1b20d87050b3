/*
 * Turns bitmap resources, WIC pictures and themed check boxes into image lists, and renders single
 * list images back into 32-bit sections. Each creating function first produces one horizontal
 * strip and passes it to MakeList, which cuts it into images. The list copies the pixels, so the
 * strip can go as soon as MakeList returns.
 */
#include "uikit/drawing/ImageListUtil.h"

#include "atl/AtlModule.h"
#include "imaging/Dib.h"
#include "imaging/Img.h"
#include "imaging/WicImgLoader.h"
#include "uikit/drawing/DibMemoryDC.h"
#include "uikit/drawing/Theme.h"

#include <vsstyle.h>

#include <algorithm>
#include <cstring>

namespace {

// The order fixes the image indexes: 0 unchecked, 1 checked, 2 mixed.
constexpr int kCheckBoxStates[] = {CBS_UNCHECKEDNORMAL, CBS_CHECKEDNORMAL, CBS_MIXEDNORMAL};

// The list takes a copy of the bitmap, masked by colour 0.
HIMAGELIST MakeList(HBITMAP bitmap, int imageWidth, int imageHeight, UINT flags, int initial, int grow,
                    COLORREF mask)
{
    const HIMAGELIST list = ::ImageList_Create(imageWidth, imageHeight, flags, initial, grow);
    // The number of images added follows from the bitmap's width divided by the image width. On
    // failure the half-made list is destroyed here, so callers get either a filled list or null.
    if (list && ::ImageList_AddMasked(list, bitmap, mask) < 0) {
        ::ImageList_Destroy(list);
        return nullptr;
    }
    return list;
}

}  // namespace

int GetBitmapResourceBitCount(const wchar_t* name)
{
    const HINSTANCE module = ATL::_AtlBaseModule.GetResourceInstance();
    const HRSRC resource = ::FindResourceW(module, name, RT_BITMAP);
    // An RT_BITMAP resource has no file header and starts directly with the info header. The size
    // check keeps the read of biBitCount inside the resource.
    if (!resource || ::SizeofResource(module, resource) < sizeof(BITMAPINFOHEADER))
        return 0;
    const HGLOBAL loaded = ::LoadResource(module, resource);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(loaded ? ::LockResource(loaded) : nullptr);
    return header ? header->biBitCount : 0;
}

bool IsBitmapResource32(const wchar_t* name)
{
    return GetBitmapResourceBitCount(name) == 32;
}

HIMAGELIST CreateImageListFromBitmap(const wchar_t* name, int imageWidth, COLORREF maskColor)
{
    // Also guards the division by imageWidth below.
    if (imageWidth <= 0)
        return nullptr;
    const HINSTANCE module = ATL::_AtlBaseModule.GetResourceInstance();
    const bool alpha = IsBitmapResource32(name);
    // LR_CREATEDIBSECTION keeps the 32-bit pixels as stored, with their alpha; LoadBitmapW would
    // convert them to a bitmap compatible with the display.
    const auto bitmap = alpha ? static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0,
                                                                  LR_CREATEDIBSECTION | LR_DEFAULTSIZE))
                              : ::LoadBitmapW(module, name);
    if (!bitmap)
        return nullptr;
    BITMAP info{};
    HIMAGELIST list = nullptr;
    if (::GetObjectW(bitmap, sizeof(info), &info)) {
        const UINT flags = (alpha ? ILC_COLOR32 : ILC_COLOR24) | ILC_MASK;
        // The strip's height is the image height: a 64 x 16 bitmap with imageWidth 16 starts the
        // list with room for 4 images of 16 x 16.
        list = MakeList(bitmap, imageWidth, info.bmHeight, flags, info.bmWidth / imageWidth, 1, maskColor);
    }
    ::DeleteObject(bitmap);
    return list;
}

HIMAGELIST CreateImageListFromImage(const wchar_t* name, const wchar_t* type, int imageWidth, int growCount)
{
    const std::shared_ptr<CImg> image = wic::CImgLoader().LoadFromResource(name, type);
    if (!image || image->IsEmpty() || imageWidth <= 0)
        return nullptr;
    CDibSection section;
    // The negative height makes a top-down section, with the first row at the lowest address.
    if (!section.CreateInfoHeader(image->m_w, -image->m_h, 32, 0, BI_RGB) || !section.CreateBits())
        return nullptr;
    const size_t stride = section.GetStride();
    // This is the test for 32 bits per pixel, and it keeps memcpy within the decoded bits. A 64 x
    // 16 picture needs 256 * 16 = 4096 bytes; decoded to 24 bits it has 3072 and is refused.
    if (image->m_bits.size() != stride * image->m_h)
        return nullptr;
    ptrdiff_t step = 0;
    BYTE* row = section.GetTopRow(step);
    for (int y = 0; y < image->m_h; ++y, row += step)
        std::memcpy(row, image->m_bits.data() + stride * y, stride);
    return MakeList(section.GetBitmap(), imageWidth, image->m_h, ILC_COLOR32 | ILC_MASK, image->m_w / imageWidth,
                    growCount, 0);
}

HIMAGELIST CreateCheckBoxImageList(HWND window, int count, int imageWidth, int imageHeight, int growCount)
{
    CTheme theme;
    if (FAILED(theme.Open(window, L"BUTTON")))
        return nullptr;
    CDibMemoryDC surface;
    const HDC dc = surface.Create(nullptr, {0, 0, count * imageWidth, imageHeight}, 32);
    if (!dc || !surface.GetSurface())
        return nullptr;
    surface.ClearBits();
    // The surface is as wide as count asks, but at most three cells are drawn. With count 5 the
    // last two stay as ClearBits left them and still become images.
    const int drawn = std::min(count, static_cast<int>(std::size(kCheckBoxStates)));
    for (int i = 0; i < drawn; ++i) {
        const RECT cell{i * imageWidth, 0, (i + 1) * imageWidth, imageHeight};
        theme.DrawBackground(dc, BP_CHECKBOX, kCheckBoxStates[i], cell, nullptr);
    }
    theme.Close();
    ::GdiFlush();
    // Drawing must be over by now: GDI batches its calls, and the flush before this line completes
    // them before MakeList reads the pixels.
    surface.Release();
    return MakeList(surface.GetSurface()->GetBitmap(), imageWidth, imageHeight, ILC_COLOR32 | ILC_MASK, 3,
                    growCount, 0);
}

std::shared_ptr<CDibSection> RenderImageListImage(HIMAGELIST list, int index)
{
    int width = 0;
    int height = 0;
    if (!::ImageList_GetIconSize(list, &width, &height))
        return nullptr;
    CDibMemoryDC surface;
    const HDC dc = surface.Create(nullptr, {0, 0, width, height}, 32);
    if (!dc || !surface.GetSurface())
        return nullptr;
    surface.ClearBits();
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof(params);
    params.himl = list;
    params.i = index;
    params.hdcDst = dc;
    params.cx = width;
    params.cy = height;
    params.fStyle = ILD_TRANSPARENT;
    // With ILS_ALPHA the Frame member is the overall opacity, and 255 leaves the image's own alpha
    // unscaled.
    params.fState = ILS_ALPHA;
    params.Frame = 255;
    ::ImageList_DrawIndirect(&params);
    ::GdiFlush();
    // The returned shared pointer keeps the section alive after the local memory DC object is
    // gone.
    return surface.GetSurface();
}
