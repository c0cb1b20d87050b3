/*
 * Reads pictures from resources into GDI+ images by way of a stream.
 */
#include "uikit/drawing/ResourceImage.h"

#include "atl/AtlComPtr.h"
#include "imaging/ImageStream.h"
#include "imaging/ImgGdiplus.h"

void LoadResourceImage(std::shared_ptr<Gdiplus::Image>& image, LPCWSTR id, LPCWSTR type)
{
    ATL::CComPtr<IStream> stream;
    // The image is read only if the stream was made; either failure drops the former picture too.
    if (FAILED(CreateResourceStream(stream, id, type)) || FAILED(LoadGdiplusImage(image, stream)))
        image.reset();
}

void LoadResourceImageSlot(std::shared_ptr<Gdiplus::Image> (&slots)[2], LPCWSTR id, LPCWSTR type, int slot)
{
    if (slot == 0 || slot == 1)
        LoadResourceImage(slots[slot], id, type);
}
