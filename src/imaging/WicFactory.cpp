/*
 * Maps image formats to WIC pixel formats and builds the stages of a WIC pipeline. A stage
 * function creates a WIC object, initialises it on source, stores it in owner and returns a bare
 * pointer that lives only as long as owner holds it. Stages are chained by passing the returned
 * pointer as the next source. Conversion and flip/rotation return source itself and leave owner
 * untouched when there is nothing to do. A step that fails throws my::CException with its HRESULT.
 */
#include "imaging/WicFactory.h"

#include "foundation/ErrorGuard.h"
#include "imaging/WicFlipRotator.h"
#include "imaging/WicFormatConverter.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <iterator>

namespace wic {
namespace {

// Indexed by the numeric value of ImgFormat, so the order here must follow that enum. Both lookup
// directions use this one table.
const GUID* const kPixelFormats[kImgFormatCount] = {
    &GUID_WICPixelFormat32bppBGRA, &GUID_WICPixelFormat24bppBGR,  &GUID_WICPixelFormat40bppCMYKAlpha,
    &GUID_WICPixelFormat32bppCMYK, &GUID_WICPixelFormat8bppGray, &GUID_WICPixelFormatBlackWhite,
};

// Palette type handed to the format converter. Grey and black-and-white targets name a fixed
// palette; the others pass Custom together with a null palette.
WICBitmapPaletteType PaletteTypeOf(ImgFormat format)
{
    switch (format) {
    case ImgFormat::MONOCHROME:
        return WICBitmapPaletteTypeFixedGray256;
    case ImgFormat::BINARY:
        return WICBitmapPaletteTypeFixedBW;
    default:
        return WICBitmapPaletteTypeCustom;
    }
}

}  // namespace

const GUID& ImgFormatToPixelFormat(ImgFormat format)
{
    // The range check comes before the table access because format may hold a value outside the
    // enum, such as the -1 that PixelFormatToImgFormat returns.
    const int code = static_cast<int>(format);
    if (code < 0 || code >= kImgFormatCount)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    return *kPixelFormats[code];
}

ImgFormat PixelFormatToImgFormat(const GUID& pixelFormat)
{
    for (int code = 0; code < kImgFormatCount; ++code) {
        if (IsEqualGUID(*kPixelFormats[code], pixelFormat))
            return static_cast<ImgFormat>(code);
    }
    return static_cast<ImgFormat>(-1);
}

// The index counts bytes within one pixel: BGRA keeps alpha after three colour bytes, CMYKA after
// four.
int GetImgFormatAlphaIndex(ImgFormat format)
{
    switch (format) {
    case ImgFormat::RGBA32:
        return 3;
    case ImgFormat::CMYKA40:
        return 4;
    default:
        return -1;
    }
}

// The count is two to the power of the bits per pixel, so 4 bits give 16. Grey formats are not
// indexed and yield 0.
UINT GetIndexedColorCount(const GUID& pixelFormat)
{
    if (IsEqualGUID(pixelFormat, GUID_WICPixelFormat1bppIndexed))
        return 2;
    if (IsEqualGUID(pixelFormat, GUID_WICPixelFormat2bppIndexed))
        return 4;
    if (IsEqualGUID(pixelFormat, GUID_WICPixelFormat4bppIndexed))
        return 16;
    if (IsEqualGUID(pixelFormat, GUID_WICPixelFormat8bppIndexed))
        return 256;
    return 0;
}

IWICBitmapSource* ConvertToImgFormat(IWICBitmapSource* source, const GUID& sourceFormat, ImgFormat format,
                                     ATL::CComPtr<IWICBitmapSource>& owner)
{
    const GUID& target = ImgFormatToPixelFormat(format);
    if (IsEqualGUID(sourceFormat, target))
        return source;
    // The local pointer releases the converter if Initialize fails; owner is assigned only after
    // success.
    ATL::CComPtr<IWICFormatConverter> converter;
    HRESULT hr = CreateMyFormatConverter(&converter);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_FORMAT_CONVERTER, hr);
    hr = converter->Initialize(source, target, WICBitmapDitherTypeNone, nullptr, 0.0, PaletteTypeOf(format));
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_INITIALIZE_FORMAT_CONVERTER, hr);
    owner = converter;
    return owner;
}

IWICBitmapSource* CreateColorTransform(IWICBitmapSource* source, IWICColorContext* sourceContext,
                                       IWICColorContext* targetContext, ImgFormat format,
                                       ATL::CComPtr<IWICBitmapSource>& owner)
{
    const GUID& target = ImgFormatToPixelFormat(format);
    ATL::CComPtr<IWICColorTransform> transform;
    HRESULT hr = GetImagingFactory()->CreateColorTransformer(&transform);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_COLOR_TRANSFORM, hr);
    hr = transform->Initialize(source, sourceContext, targetContext, target);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_INITIALIZE_COLOR_TRANSFORM, hr);
    owner = transform;
    return owner;
}

IWICBitmapSource* FlipRotate(IWICBitmapSource* source, WICBitmapTransformOptions options,
                             ATL::CComPtr<IWICBitmapSource>& owner)
{
    // Rotate0 is the value 0, so equality also means that no flip bit is set. A flip without
    // rotation goes on to the rotator.
    if (options == WICBitmapTransformRotate0)
        return source;
    ATL::CComPtr<IWICBitmapFlipRotator> rotator;
    HRESULT hr = GetImagingFactory()->CreateBitmapFlipRotator(&rotator);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_FLIP_ROTATOR, hr);
    hr = rotator->Initialize(source, options);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_INITIALIZE_FLIP_ROTATOR, hr);
    // The wrapper gets both the initialised rotator and the plain source, because it reads the
    // source directly when the rotator answers E_NOTIMPL.
    hr = CreateFlipRotateSource(source, rotator, options, &owner);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_FLIP_ROTATOR, hr);
    return owner;
}

IWICBitmapSource* Scale(IWICBitmapSource* source, UINT width, UINT height, WICBitmapInterpolationMode mode,
                        ATL::CComPtr<IWICBitmapSource>& owner)
{
    ATL::CComPtr<IWICBitmapScaler> scaler;
    HRESULT hr = GetImagingFactory()->CreateBitmapScaler(&scaler);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_BITMAP_SCALER, hr);
    hr = scaler->Initialize(source, width, height, mode);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_INITIALIZE_BITMAP_SCALER, hr);
    owner = scaler;
    return owner;
}

}  // namespace wic
