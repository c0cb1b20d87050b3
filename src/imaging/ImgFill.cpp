/*
 * Fills a CImg from a WIC bitmap source, with or without a colour transform into a target profile.
 * ReadSource converts the pixels to the image's format and hands them to CopyFromSource, which
 * sizes the image, applies the orientation and copies band by band. ReadSourceManaged picks a
 * chain of conversion and transform from the source's colour class and the image's format. Where
 * alpha must survive a transform, CopyChannels puts it back, or replaces the colour bytes beside
 * it, in an image that already has its final size. The image's m_format must be set before a fill,
 * since it selects the conversion.
 */
#include "imaging/ImgFill.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Terminable.h"
#include "imaging/ColorProfile.h"
#include "imaging/OrientedRows.h"
#include "imaging/SourceError.h"
#include "imaging/WicColorContext.h"
#include "imaging/WicFactory.h"
#include "imaging/WicFrame.h"
#include "imaging/WicPixelFormat.h"
#include "imaging/WicSources.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <algorithm>
#include <cstring>
#include <vector>

using ATL::CComPtr;

namespace {

// The source's own reason where it left one, else the text of hr.
[[noreturn]] void ThrowDecodeError(HRESULT hr)
{
    const std::wstring reason = TakeFailureReason();
    if (reason.empty())
        throw my::CException(IDS_WIC_FAILED_DECODE_IMAGE, hr);
    my::CException error(IDS_WIC_FAILED_DECODE_IMAGE, reason);
    // The constructor used for a reason text is given no HRESULT, so the code is set here; both
    // paths then carry hr.
    error.m_hr = hr;
    throw error;
}

bool IsRgbFormat(ImgFormat format)
{
    return format == ImgFormat::RGBA32 || format == ImgFormat::RGB24;
}

bool IsCmykFormat(ImgFormat format)
{
    return format == ImgFormat::CMYKA40 || format == ImgFormat::CMYK32;
}

// The most bytes of the image one copy call fills.
constexpr UINT kCopyBandBytes = 16 * 1024;

// Rounds the bits of a row up to whole bytes, then to a multiple of 4: 24 bits at width 5 make 15
// bytes and a stride of 16.
UINT RowStride(int bitsPerPixel, int width)
{
    const UINT rowBytes = (static_cast<UINT>(bitsPerPixel) * static_cast<UINT>(width) + 7) / 8;
    return (rowBytes + 3) & ~3u;
}

[[noreturn]] void ThrowUnknownFormat()
{
    throw my::CException(IDS_WIC_UNKNOWN_FORMAT);
}

// The pipeline of one colour-managed fill; each step keeps the WIC object it
// adds, so every intermediate is released when the fill ends.
class CManagedFill
{
public:
    CManagedFill(CImg& img, IWICColorContext* target, IWICBitmapSource* source, IWICColorContext* sourceContext,
                 WICBitmapTransformOptions options, CTerminable* canceller)
        : m_img(img), m_target(target), m_source(source), m_sourceContext(sourceContext), m_options(options),
          m_canceller(canceller), m_info(GetWicPixelFormatInfo(source))
    {
    }

    // Chooses the route by source class and image format. Formats other than the two RGB and two
    // CMYK ones are refused first, so the branches below need to tell just four apart.
    void Run()
    {
        const ImgFormat format = m_img.m_format;
        if (!IsRgbFormat(format) && !IsCmykFormat(format))
            ThrowUnknownFormat();
        switch (m_info.colorClass) {
        case PixelColorClass::INDEXED:
        case PixelColorClass::RGB:
            if (format == ImgFormat::CMYKA40)
                return RgbToCmykWithAlpha();
            // RGB24 and CMYK32 images both go through RGB24, as neither has an alpha byte to keep.
            return TransformVia(format == ImgFormat::RGBA32 ? ImgFormat::RGBA32 : ImgFormat::RGB24);
        case PixelColorClass::GRAY:
            if (format == ImgFormat::CMYKA40)
                return m_sourceContext ? TransformToCmykThenFill() : ReprofileCmyk();
            // The context describes grey pixels, so they must reach the transform unconverted.
            if (m_sourceContext)
                return TransformDirect();
            // With no context the grey is converted to the image's own format first, and that
            // family's standard profile then describes it.
            return TransformVia(format == ImgFormat::CMYK32 ? ImgFormat::CMYK32 : format);
        case PixelColorClass::CMYK:
            if (format == ImgFormat::RGBA32)
                return CmykToRgbaWithAlpha();
            if (format == ImgFormat::CMYKA40)
                return ReprofileCmyk();
            // RGB24 and CMYK32 are what is left here, so the source's alpha, if it has one, can be
            // dropped.
            return TransformVia(ImgFormat::CMYK32);
        default:
            ThrowUnknownFormat();
        }
    }

private:
    // Converts to the intermediate format, then transforms to the image's format. The default
    // context is requested for via, because it has to describe the pixels that enter the
    // transform.
    void TransformVia(ImgFormat via)
    {
        // WIC sources produce pixels on demand, during CopyFromSource. The raw pointers below own
        // nothing, so these holders have to live until that copy is done.
        CComPtr<IWICBitmapSource> converted, transformed;
        CComPtr<IWICColorContext> holder;
        IWICBitmapSource* source = wic::ConvertToImgFormat(m_source, m_info.format, via, converted);
        IWICColorContext* context = GetSourceOrDefaultColorContext(m_sourceContext, via, holder);
        source = wic::CreateColorTransform(source, context, m_target, m_img.m_format, transformed);
        m_img.CopyFromSource(source, m_options, m_canceller);
    }

    // Needs a source context; Run comes here only when there is one.
    void TransformDirect()
    {
        CComPtr<IWICBitmapSource> transformed;
        IWICBitmapSource* source =
            wic::CreateColorTransform(m_source, m_sourceContext, m_target, m_img.m_format, transformed);
        m_img.CopyFromSource(source, m_options, m_canceller);
    }

    // Grey with its own profile into CMYK with alpha: the converter adds the
    // opaque alpha byte.
    void TransformToCmykThenFill()
    {
        CComPtr<IWICBitmapSource> transformed;
        IWICBitmapSource* source =
            wic::CreateColorTransform(m_source, m_sourceContext, m_target, ImgFormat::CMYK32, transformed);
        // The transform yields CMYK32 while the image is CMYKA40. CopyFromSource would refuse that
        // mismatch, so ReadSource adds the conversion.
        m_img.ReadSource(source, m_options, m_canceller);
    }

    // The colour transform drops alpha: carry it around in an RGBA32 copy.
    void RgbToCmykWithAlpha()
    {
        CImg rgba(ImgFormat::RGBA32, 0, 0);
        // Orientation is applied while making this copy. Both later passes read the copy, so
        // colour and alpha line up and m_source is decoded once.
        rgba.ReadSource(m_source, m_options, m_canceller);
        wic::CImgSource rgbaSource(rgba);
        {
            CComPtr<IWICBitmapSource> transformed;
            CComPtr<IWICColorContext> holder;
            IWICColorContext* context = GetSourceOrDefaultColorContext(m_sourceContext, ImgFormat::RGBA32, holder);
            IWICBitmapSource* source =
                wic::CreateColorTransform(&rgbaSource, context, m_target, ImgFormat::CMYK32, transformed);
            // CopyChannels demands an image of matching size, and CopyFromSource, which would
            // normally set it, is not used on m_img here.
            wic::GetSourceSize(source, m_img.m_w, m_img.m_h);
            m_img.m_bits.clear();
            m_img.AllocBits();
            wic::CopyChannels(source, 0, 3, m_img, 0, 3);
        }
        // CopyChannels wrote bytes 0 to 3 of each five-byte pixel above; this fills the remaining
        // byte 4 from the RGBA alpha.
        wic::CopyChannels(&rgbaSource, 3, 3, m_img, 4, 4);
    }

    // Fills the image as CMYKA40, then replaces its four colour bytes by
    // their transform; the alpha byte stays.
    void ReprofileCmyk()
    {
        m_img.ReadSource(m_source, m_options, m_canceller);
        // Reads m_img while it is being rewritten. That works because CopyChannels fetches a row
        // into its own buffer before writing that row, and asks for each row once. The wrapper is
        // declared before the holders so that it is destroyed after the WIC objects that read from
        // it.
        wic::CImgSource self(m_img);
        CComPtr<IWICBitmapSource> converted, transformed;
        CComPtr<IWICColorContext> holder;
        IWICBitmapSource* source =
            wic::ConvertToImgFormat(&self, GUID_WICPixelFormat40bppCMYKAlpha, ImgFormat::CMYK32, converted);
        // A grey source arrives here only without a context, so a context present at this point
        // belongs to CMYK pixels.
        IWICColorContext* context = GetSourceOrDefaultColorContext(m_sourceContext, ImgFormat::CMYK32, holder);
        source = wic::CreateColorTransform(source, context, m_target, ImgFormat::CMYK32, transformed);
        wic::CopyChannels(source, 0, 3, m_img, 0, 3);
    }

    // The CMYK alpha travels in a CMYKA40 copy; its orientation is already
    // applied, so the transform's copy applies none.
    void CmykToRgbaWithAlpha()
    {
        CImg cmyka(ImgFormat::CMYKA40, 0, 0);
        cmyka.ReadSource(m_source, m_options, m_canceller);
        wic::CImgSource cmykaSource(cmyka);
        {
            CComPtr<IWICBitmapSource> converted, transformed;
            CComPtr<IWICColorContext> holder;
            IWICBitmapSource* source = wic::ConvertToImgFormat(&cmykaSource, GUID_WICPixelFormat40bppCMYKAlpha,
                                                               ImgFormat::CMYK32, converted);
            IWICColorContext* context = GetSourceOrDefaultColorContext(m_sourceContext, ImgFormat::CMYK32, holder);
            source = wic::CreateColorTransform(source, context, m_target, ImgFormat::RGBA32, transformed);
            m_img.CopyFromSource(source, WICBitmapTransformRotate0, m_canceller);
        }
        // The transform's output has no alpha of the source, so byte 3 of each pixel is
        // overwritten with byte 4 of the CMYKA40 copy. This must follow CopyFromSource, which
        // refills the whole image.
        wic::CopyChannels(&cmykaSource, 4, 4, m_img, 3, 3);
    }

    // The image and the pointers are borrowed: the caller keeps them alive until Run returns.
    CImg& m_img;
    IWICColorContext* m_target;
    IWICBitmapSource* m_source;
    IWICColorContext* m_sourceContext;
    WICBitmapTransformOptions m_options;
    CTerminable* m_canceller;
    WicPixelFormatInfo m_info;
};

}  // namespace

// Replaces size and pixels of the image by those of the source, turned as options say. Nothing is
// converted: a source in another format than m_format throws before the image is touched.
void CImg::CopyFromSource(IWICBitmapSource* source, WICBitmapTransformOptions options, CTerminable* canceller)
{
    const WicPixelFormatInfo info = GetWicPixelFormatInfo(source);
    int width = 0;
    int height = 0;
    wic::GetSourceSize(source, width, height);
    if (wic::PixelFormatToImgFormat(info.format) != m_format)
        ThrowUnknownFormat();
    const bool turns = IsQuarterTurn(options);
    m_w = turns ? height : width;
    m_h = turns ? width : height;
    AllocBits();
    const bool oriented = options != WICBitmapTransformRotate0;
    // Takes the source's size, not the turned one, and comes after AllocBits because rows are
    // placed into the allocated pixels.
    const COrientedRows placement(*this, options, width, height);
    // This is the stride of a source row. Without orientation the bands land directly in m_bits,
    // so it must then equal the image's own stride.
    const UINT stride = RowStride(GetBitsPerPixel(), width);
    // A reason left by an earlier failure is not this one's.
    TakeFailureReason();
    // In bands of a few rows: a source asked for the whole image at once may
    // take a buffer as large as its own input for the call (the platform's
    // scaler does), and under Wine such a block is mapped afresh every time.
    // The rows come top to bottom also when they are turned, so a decoder is
    // read once.
    const int bandRows = std::max(1, static_cast<int>(kCopyBandBytes / std::max<UINT>(stride, 1)));
    // A stride of 4,000 gives bands of 4 rows (16,384 / 4,000); a stride above 16,384 still gives
    // one row. The extra buffer is needed only for turned rows.
    std::vector<BYTE> band(oriented ? static_cast<size_t>(stride) * std::min(bandRows, height) : 0);
    HRESULT hr = S_OK;
    for (int row = 0; row < height && SUCCEEDED(hr); row += bandRows) {
        // Cancelling is noticed between bands, and leaves the image resized but only partly
        // filled.
        if (canceller && canceller->IsTerminated())
            ThrowTerminated();
        // The last band may be shorter: 10 rows in bands of 4 are read as 4, 4 and 2.
        const int rows = std::min(bandRows, height - row);
        const WICRect rect = {0, row, width, rows};
        BYTE* target = oriented ? band.data() : m_bits.data() + static_cast<size_t>(stride) * row;
        hr = source->CopyPixels(&rect, stride, stride * static_cast<UINT>(rows), target);
        for (int k = 0; oriented && SUCCEEDED(hr) && k < rows; ++k)
            placement.Place(band.data() + static_cast<size_t>(stride) * k, row + k);
    }
    // The loop stops at the first failed band, so hr is that band's error and the rows before it
    // stay in the image.
    if (FAILED(hr))
        ThrowDecodeError(hr);
}

void CImg::ReadSource(IWICBitmapSource* source, WICBitmapTransformOptions options, CTerminable* canceller)
{
    const WicPixelFormatInfo info = GetWicPixelFormatInfo(source);
    // Has to outlive the copy, which reads through the converter.
    CComPtr<IWICBitmapSource> converted;
    IWICBitmapSource* next = wic::ConvertToImgFormat(source, info.format, m_format, converted);
    CopyFromSource(next, options, canceller);
}

void CImg::ReadSourceManaged(IWICColorContext* target, IWICBitmapSource* source, IWICColorContext* sourceContext,
                             WICBitmapTransformOptions options, CTerminable* canceller)
{
    CManagedFill(*this, target, source, sourceContext, options, canceller).Run();
}

// The result is a borrowed pointer. A default context is owned by holder, so holder must live as
// long as the pointer is used; with a source context holder is left alone.
IWICColorContext* GetSourceOrDefaultColorContext(IWICColorContext* sourceContext, ImgFormat format,
                                                 CComPtr<IWICColorContext>& holder)
{
    if (sourceContext)
        return sourceContext;
    std::shared_ptr<CColorProfile> profile;
    if (IsRgbFormat(format))
        profile = StandardRgbProfileSource().GetProfile(false);
    else if (IsCmykFormat(format))
        profile = StandardCmykProfileSource().GetProfile(false);
    // Grey formats match neither branch above and end up here as well.
    if (!profile)
        throw my::CException(IDS_ICM_FAILED_GET_DEFAULT_COLOR_PROFILE, ImgFormatToString(format));
    const std::vector<BYTE>& bytes = profile->GetBytes();
    wic::CreateColorContextFromMemory(holder, bytes.data(), CheckedSizeToUint(bytes.size()));
    return holder;
}

namespace wic {

// Works row by row and leaves the other bytes of the image's pixels as they are. No orientation is
// applied, so source and image must already be laid out alike.
void CopyChannels(IWICBitmapSource* source, int s0, int s1, CImg& img, int d0, int d1)
{
    const WicPixelFormatInfo info = GetWicPixelFormatInfo(source);
    int width = 0;
    int height = 0;
    GetSourceSize(source, width, height);
    const int srcBytes = info.bitsPerPixel / 8;
    const int dstBits = img.GetBitsPerPixel();
    const int dstBytes = dstBits / 8;
    // These checks keep the memcpy below inside both buffers: the runs are equally long, fit their
    // pixels, and m_bits holds all rows. They come before the first write, so a refusal leaves the
    // image unchanged.
    const bool valid = info.bitsPerPixel > 0 && info.bitsPerPixel % 8 == 0 && dstBits > 0 && dstBits % 8 == 0 &&
                       width == img.m_w && height == img.m_h && s0 >= 0 && d0 >= 0 && s0 <= s1 && d0 <= d1 &&
                       s1 - s0 == d1 - d0 && s1 < srcBytes && d1 < dstBytes &&
                       img.m_bits.size() >= static_cast<size_t>(img.GetStride()) * static_cast<UINT>(height);
    if (!valid)
        throw my::CException(IDS_WIC_FAILED_COPY_COLOR_CHANNELS, E_INVALIDARG);
    const UINT rowBytes = (static_cast<UINT>(width) * srcBytes + 3) & ~3u;
    std::vector<BYTE> row(rowBytes);
    const size_t runBytes = static_cast<size_t>(s1 - s0 + 1);
    for (int y = 0; y < height; ++y) {
        const WICRect rect = {0, y, SizeToInt(static_cast<size_t>(width)), 1};
        const HRESULT hr = source->CopyPixels(&rect, rowBytes, rowBytes, row.data());
        if (FAILED(hr))
            ThrowDecodeError(hr);
        BYTE* target = img.m_bits.data() + static_cast<size_t>(img.GetStride()) * y;
        // For bytes 4..4 of five-byte pixels into 3..3 of four-byte ones, pixel 2 copies offset 14
        // to offset 11.
        for (int x = 0; x < width; ++x)
            std::memcpy(target + static_cast<size_t>(x) * dstBytes + d0,
                        &row[static_cast<size_t>(x) * srcBytes + s0], runBytes);
    }
}

}  // namespace wic
