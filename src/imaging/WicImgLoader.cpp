/*
 * Decodes the first frame of a stream, or takes a given WIC source, and turns it into a CImg. Load
 * opens the decoder, optionally reads the orientation, fetches the frame's colour context and
 * passes all of it to LoadFrame. LoadFrame classifies the pixel format, picks the output format
 * from m_formats, picks the target profile from that format, and lets Fill copy the pixels with or
 * without colour conversion. The orientation travels in m_orientation, so it has to be set before
 * LoadFrame runs.
 */
#include "imaging/WicImgLoader.h"

#include "foundation/PropVariant.h"
#include "imaging/WicColorContext.h"
#include "imaging/WicFactory.h"
#include "imaging/WicFrame.h"
#include "imaging/WicMetadataQuery.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <algorithm>
#include <vector>

namespace wic {
namespace {

using ATL::CComPtr;

// Tag 274 is the EXIF orientation, here looked up in the APP1 block of a JPEG. Where the path
// finds nothing, ReadOrientation changes nothing.
constexpr LPCWSTR kExifOrientation = L"/app1/ifd/{ushort=274}";

// Gives the colour space a source's own context describes, for comparison with that of the output
// format. Indexed pixels count as RGB because their palette entries are RGB colours.
uint32_t ColorSpaceOf(PixelColorClass colorClass)
{
    switch (colorClass) {
    case PixelColorClass::INDEXED:
    case PixelColorClass::RGB:
        return kColorSpaceRgb;
    case PixelColorClass::GRAY:
        return kColorSpaceGray;
    case PixelColorClass::CMYK:
        return kColorSpaceCmyk;
    default:
        return 0;
    }
}

// A palette is grey when red, green and blue agree in every entry; alpha is ignored. 0xFF808080
// passes and 0xFF808081 does not. An empty palette counts as grey, since all_of is true for no
// elements.
bool IsGreyPalette(IWICPalette* palette)
{
    std::vector<WICColor> colors;
    GetPaletteColors(palette, colors);
    return std::all_of(colors.begin(), colors.end(), [](WICColor c) {
        const BYTE r = static_cast<BYTE>(c >> 16);
        return r == static_cast<BYTE>(c >> 8) && r == static_cast<BYTE>(c);
    });
}

}  // namespace

WICBitmapTransformOptions OrientationToTransform(int orientation)
{
    switch (orientation) {
    case 2:
        return WICBitmapTransformFlipHorizontal;
    case 3:
        return WICBitmapTransformRotate180;
    case 4:
        return WICBitmapTransformFlipVertical;
    case 5:
        // The mirrored diagonal cases need a quarter turn and a flip together. The WIC options are
        // bit flags, so they are joined with OR, and the cast turns the integer result back into
        // the enum.
        return static_cast<WICBitmapTransformOptions>(WICBitmapTransformRotate270 | WICBitmapTransformFlipHorizontal);
    case 6:
        return WICBitmapTransformRotate90;
    case 7:
        return static_cast<WICBitmapTransformOptions>(WICBitmapTransformRotate90 | WICBitmapTransformFlipHorizontal);
    case 8:
        return WICBitmapTransformRotate270;
    default:
        return WICBitmapTransformRotate0;
    }
}

std::shared_ptr<CImg> CImgLoader::Load(IStream* stream)
{
    CComPtr<IWICBitmapDecoder> decoder;
    // Metadata is cached on demand, so the decoder may go back to the stream later; the stream has
    // to stay readable for the whole load.
    HRESULT hr = GetImagingFactory()->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                              &decoder);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, hr);
    CComPtr<IWICBitmapFrameDecode> frame;
    hr = decoder->GetFrame(0, &frame);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_FIRST_FRAME, hr);
    // Has to come before LoadFrame, because Fill turns m_orientation into the transform for the
    // copy.
    if (m_readOrientation)
        ReadOrientation(frame);
    CComPtr<IWICColorContext> context;
    GetFrameColorContext(context, frame);
    return LoadFrame(frame, context, nullptr);
}

void CImgLoader::ReadOrientation(IWICBitmapFrameDecode* frame)
{
    CComPtr<IWICMetadataQueryReader> reader;
    // A frame without metadata is normal, so this is no error and m_orientation keeps the value it
    // had.
    if (FAILED(frame->GetMetadataQueryReader(&reader)) || !reader)
        return;
    CPropVariant value;
    USHORT orientation = 0;
    // Only a 16-bit value from 1 to 8 is taken; a missing tag, another type or a value such as 0
    // or 9 leaves m_orientation alone.
    if (QueryUShort(reader, value, kExifOrientation, orientation, 1, 8))
        m_orientation = orientation;
}

std::shared_ptr<CImg> CImgLoader::LoadFrame(IWICBitmapSource* source, IWICColorContext* sourceContext,
                                            CTerminable* canceller)
{
    const WicPixelFormatInfo info = GetWicPixelFormatInfo(source);
    const ImgFormat format = ChooseFormat(info, source, sourceContext);
    const bool rgb = format == ImgFormat::RGBA32 || format == ImgFormat::RGB24;
    const bool cmyk = format == ImgFormat::CMYKA40 || format == ImgFormat::CMYK32;
    // The output format, not the source's, decides which profile applies. A grey or 1-bit result
    // gets none and is therefore copied unmanaged.
    std::shared_ptr<CColorProfile> profile = rgb ? m_rgbProfile : cmyk ? m_cmykProfile : nullptr;
    // A CMYK frame without a profile of its own needs the standard CMYK
    // profile, which not every system installs: without it the frame is
    // shown unmanaged rather than not at all.
    if (profile && info.colorClass == PixelColorClass::CMYK && !sourceContext &&
        !StandardCmykProfileSource().GetProfile(false))
        profile = nullptr;

    auto img = std::make_shared<CImg>(format, 0, 0);
    Fill(*img, profile, source, sourceContext, canceller);

    double dpiX = 0;
    double dpiY = 0;
    // The resolution is optional: if the source can't tell it, the image keeps the values it was
    // constructed with.
    if (SUCCEEDED(source->GetResolution(&dpiX, &dpiY))) {
        img->m_dpiX = dpiX;
        img->m_dpiY = dpiY;
    }

    if (!(m_flags & NO_COLOR_CONTEXT)) {
        // After a conversion the pixels are in the target profile, so that profile is attached.
        // Without one, the source's context is kept only if the colour space did not change: a
        // CMYK frame written as RGB24 would otherwise carry a context describing CMYK.
        if (profile) {
            img->m_cc = std::make_shared<CColorContext>();
            img->m_cc->SetProfileBytes(profile->GetBytes().data(), profile->GetBytes().size());
        } else if (sourceContext && ColorSpaceOf(info.colorClass) == GetImgFormatColorSpace(format)) {
            img->m_cc = ReadColorContext(sourceContext);
        }
    }
    return img;
}

void CImgLoader::Fill(CImg& img, const std::shared_ptr<CColorProfile>& profile, IWICBitmapSource* source,
                      IWICColorContext* sourceContext, CTerminable* canceller) const
{
    const WICBitmapTransformOptions options = OrientationToTransform(m_orientation);
    if (!profile) {
        img.ReadSource(source, options, canceller);
        return;
    }
    const std::vector<BYTE>& bytes = profile->GetBytes();
    CComPtr<IWICColorContext> target;
    CreateColorContextFromMemory(target, bytes.data(), static_cast<UINT>(bytes.size()));
    img.ReadSourceManaged(target, source, sourceContext, options, canceller);
}

ImgFormat CImgLoader::ChooseFormat(IWICBitmapSource* source, IWICColorContext* sourceContext)
{
    return ChooseFormat(GetWicPixelFormatInfo(source), source, sourceContext);
}

ImgFormat CImgLoader::ChooseFormat(const WicPixelFormatInfo& info, IWICBitmapSource* source,
                                   IWICColorContext* sourceContext)
{
    switch (info.colorClass) {
    case PixelColorClass::INDEXED: {
        CComPtr<IWICPalette> palette;
        CopySourcePalette(source, palette);
        const bool alpha = PaletteHasAlpha(palette);
        // A source context sends even a grey palette down the colour path. Otherwise a grey
        // palette is handled like grey pixels, so a 1-bit black and white palette prefers BINARY.
        if (sourceContext || !IsGreyPalette(palette))
            return ChooseColorFormat(alpha);
        return ChooseGrayFormat(alpha, info.bitsPerPixel);
    }
    case PixelColorClass::GRAY:
        return ChooseGrayFormat(info.hasAlpha, info.bitsPerPixel);
    case PixelColorClass::RGB:
        return ChooseColorFormat(info.hasAlpha);
    case PixelColorClass::CMYK:
        return ChooseCmykFormat(info.hasAlpha);
    default:
        throw my::CException(IDS_WIC_UNKNOWN_FORMAT);
    }
}

// Walks two parallel arrays and returns the first format whose condition holds and whose bit is
// set in m_formats. The position is the priority, so an entry moved in one array must move in the
// other.
ImgFormat CImgLoader::FirstAccepted(const ImgFormat* order, const bool* conditions, size_t count) const
{
    for (size_t i = 0; i < count; ++i) {
        if (conditions[i] && (m_formats & ImgFormatBit(order[i])))
            return order[i];
    }
    throw my::CException(IDS_WIC_UNKNOWN_FORMAT);
}

ImgFormat CImgLoader::ChooseColorFormat(bool a) const
{
    using F = ImgFormat;
    // A format may stand twice, with opposite conditions. With alpha RGBA32 comes first; without
    // alpha RGB24 does, and RGBA32 is only the fallback at index 3. If the mask allows just RGB24,
    // a source with alpha still gets it and loses the alpha.
    const F order[] = {F::RGBA32, F::CMYKA40, F::RGB24, F::RGBA32, F::CMYK32, F::CMYKA40, F::MONOCHROME, F::BINARY};
    const bool conditions[] = {a, a, true, !a, true, !a, true, true};
    return FirstAccepted(order, conditions, std::size(order));
}

ImgFormat CImgLoader::ChooseGrayFormat(bool a, int bitsPerPixel) const
{
    using F = ImgFormat;
    // BINARY is listed early for 1-bit sources only and again at the end as the last resort: with
    // every format allowed and no alpha, 1 bit gives BINARY and 8 bits give MONOCHROME. Alpha
    // outranks both.
    const F order[] = {F::RGBA32, F::CMYKA40, F::BINARY, F::MONOCHROME, F::RGB24,
                       F::RGBA32, F::CMYK32,  F::CMYKA40, F::BINARY};
    const bool conditions[] = {a, a, bitsPerPixel == 1, true, true, !a, true, !a, true};
    return FirstAccepted(order, conditions, std::size(order));
}

ImgFormat CImgLoader::ChooseCmykFormat(bool a) const
{
    using F = ImgFormat;
    // Same scheme as for colour, with the CMYK formats ahead of their RGB counterparts, so a
    // conversion to RGB happens only when the mask rules CMYK out.
    const F order[] = {F::CMYKA40, F::RGBA32, F::CMYK32, F::CMYKA40, F::RGB24, F::RGBA32, F::MONOCHROME, F::BINARY};
    const bool conditions[] = {a, a, true, !a, true, !a, true, true};
    return FirstAccepted(order, conditions, std::size(order));
}

}  // namespace wic
