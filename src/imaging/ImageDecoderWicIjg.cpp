/*
 * Decodes images through WIC, except that a JPEG's header, pixels, thumbnail and colour profile
 * come from libjpeg helpers and a GIF's metadata from a reader of its own. CreateFromStream
 * settles the route: either OpenJpeg fills m_jpeg and WIC's decoder waits until something asks for
 * it, or that decoder is made at once and its container format sets the flags. Later calls branch
 * on m_jpeg, m_isJpeg and m_isGif. Both routes share one CWicDecoderHolder, which makes the
 * decoder at most once and remembers where the stream started.
 */
#include "imaging/ImageDecoderWicIjg.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/Terminable.h"
#include "imaging/GifMetadataReader.h"
#include "imaging/IjgSource.h"
#include "imaging/ImageStream.h"
#include "imaging/JpegMetadataReader.h"
#include "imaging/WicColorContext.h"
#include "imaging/WicFactory.h"
#include "resources/strings/imaging.h"

#include <shlwapi.h>

#include <atomic>
#include <climits>

namespace {

// Goes up once for each decoder that a holder makes and never down, so the difference of two
// readings is the number made in between.
std::atomic<LONG> g_wicDecoderCount{0};

// WIC takes a stream for a JPEG by its first three bytes, and so does the
// header pass; the stream is left where it was.
bool StartsLikeJpeg(IStream* stream)
{
    StreamPositionGuard guard(stream);
    BYTE bytes[3] = {};
    ULONG read = 0;
    // A failed seek or read, or a stream of under three bytes, answers false, which leaves the
    // file to WIC.
    return SUCCEEDED(TrySeekStream(stream, 0, STREAM_SEEK_SET)) && SUCCEEDED(stream->Read(bytes, 3, &read)) &&
           read == 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

}  // namespace

// WIC's decoder of one stream, made on first use from where the stream stood
// when it was opened.
class CWicDecoderHolder
{
public:
    CWicDecoderHolder(IStream* stream, ULONGLONG start) : m_stream(stream), m_start(start) {}

    // A failure is not remembered: m_decoder stays null and the next call tries again. On success
    // the caller gets a reference of its own.
    HRESULT Get(ATL::CComPtr<IWICBitmapDecoder>& out)
    {
        if (!m_decoder) {
            // Header or pixel reads may have moved the shared stream since it was opened, and WIC
            // reads from the current position, so it is put back first.
            HRESULT hr = m_stream ? TrySeekStream(m_stream, static_cast<LONGLONG>(m_start), STREAM_SEEK_SET) : E_POINTER;
            if (SUCCEEDED(hr))
                hr = wic::GetImagingFactory()->CreateDecoderFromStream(m_stream, nullptr,
                                                                      WICDecodeMetadataCacheOnDemand, &m_decoder);
            if (FAILED(hr))
                return hr;
            ++g_wicDecoderCount;
        }
        out = m_decoder;
        return S_OK;
    }

    // Returns the result of the first step that fails and skips the rest. The JPEG metadata reader
    // reaches WIC through this, which may be what first makes a JPEG's decoder.
    HRESULT GetFrameReader(ATL::CComPtr<IWICMetadataQueryReader>& out)
    {
        ATL::CComPtr<IWICBitmapDecoder> decoder;
        ATL::CComPtr<IWICBitmapFrameDecode> frame;
        HRESULT hr = Get(decoder);
        if (SUCCEEDED(hr))
            hr = decoder->GetFrame(0, &frame);
        if (SUCCEEDED(hr))
            hr = frame->GetMetadataQueryReader(&out);
        return hr;
    }

private:
    ATL::CComPtr<IStream> m_stream;
    ULONGLONG m_start;
    ATL::CComPtr<IWICBitmapDecoder> m_decoder;
};

CImageDecoderWicIjg::CImageDecoderWicIjg() = default;

CImageDecoderWicIjg::~CImageDecoderWicIjg() = default;

LONG CImageDecoderWicIjg::GetWicDecoderCount()
{
    return g_wicDecoderCount;
}

void CImageDecoderWicIjg::CreateFromStream(const std::wstring&, IStream* stream, CTerminable* canceller)
{
    // Drops the holder, header and flags of the previous file, so that one object can open several
    // in turn.
    Finalize();
    m_stream = stream;
    CheckCancelled(canceller);
    if (OpenJpeg(stream))
        return;
    // A null stream gets a holder too; its Get answers E_POINTER, which is thrown below as the
    // failure to open.
    m_decoder = std::make_shared<CWicDecoderHolder>(stream, stream ? GetStreamPosition(stream) : 0);
    ATL::CComPtr<IWICBitmapDecoder> decoder;
    HRESULT hr = m_decoder->Get(decoder);
    if (FAILED(hr)) {
        // Without a holder, later calls report E_HANDLE instead of trying this stream again.
        m_decoder.reset();
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, hr);
    }
    CheckCancelled(canceller);
    hr = decoder->GetContainerFormat(&m_containerFormat);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_CONTAINER_FORMAT, hr);
    // Also true for a JPEG that OpenJpeg declined, so m_isJpeg can be set while m_jpeg is null.
    // GetFrame then still decodes with libjpeg, while the thumbnail, colour context and metadata
    // come from WIC.
    m_isJpeg = IsEqualGUID(m_containerFormat, GUID_ContainerFormatJpeg) != 0;
    m_isGif = IsEqualGUID(m_containerFormat, GUID_ContainerFormatGif) != 0;
}

// A JPEG whose header libjpeg reads needs no WIC decoder yet; any other is
// left to WIC, whose answer (and error) it was before.
bool CImageDecoderWicIjg::OpenJpeg(IStream* stream)
{
    if (!stream || !StartsLikeJpeg(stream))
        return false;
    // Filled locally and moved in only on success, because a non-null m_jpeg tells the other
    // methods that the header was read.
    auto header = std::make_unique<wic::CJpegHeader>();
    if (!wic::ReadJpegHeader(stream, *header))
        return false;
    m_jpeg = std::move(header);
    // The position is taken after the header pass, so ReadJpegHeader has to leave the stream where
    // it found it.
    m_decoder = std::make_shared<CWicDecoderHolder>(stream, GetStreamPosition(stream));
    m_containerFormat = GUID_ContainerFormatJpeg;
    m_isJpeg = true;
    return true;
}

void CImageDecoderWicIjg::Finalize()
{
    // Gives up only this object's share: a JPEG metadata reader handed out earlier keeps the
    // holder, and with it the stream, alive.
    m_decoder.reset();
    m_jpeg.reset();
    m_stream.Release();
    m_isJpeg = false;
    m_isGif = false;
    // The cursor is carried from one frame metadata call to the next on the same GIF, so it must
    // not outlast that stream.
    m_gifCursor = {};
}

// The result is borrowed and valid until Finalize or the next CreateFromStream. It is null when
// nothing is open, which the callers here turn into E_HANDLE; a decoder that cannot be made
// throws.
IWICBitmapDecoder* CImageDecoderWicIjg::GetWicDecoder()
{
    if (!m_decoder)
        return nullptr;
    ATL::CComPtr<IWICBitmapDecoder> decoder;
    const HRESULT hr = m_decoder->Get(decoder);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, hr);
    // The holder keeps it.
    return decoder;
}

UINT CImageDecoderWicIjg::GetFrameCount()
{
    // Answered without GetWicDecoder, which would make the decoder that OpenJpeg put off.
    if (m_jpeg)
        return 1;
    UINT count = 0;
    IWICBitmapDecoder* decoder = GetWicDecoder();
    const HRESULT hr = decoder ? decoder->GetFrameCount(&count) : E_HANDLE;
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_FRAME_COUNT, hr);
    return count;
}

int CImageDecoderWicIjg::GetMaxScaleShift()
{
    // Each step halves both sides, and libjpeg scales down to an eighth while decoding: at shift 3
    // a width of 4000 becomes 500. Other formats get 0, as GetFrame does not pass the shift to
    // WIC.
    return m_isJpeg ? 3 : 0;
}

void CImageDecoderWicIjg::GetWicFrame(UINT index, ATL::CComPtr<IWICBitmapFrameDecode>& frame)
{
    // Taking the address of a CComPtr does not release what it holds, so an earlier frame has to
    // go first.
    frame.Release();
    IWICBitmapDecoder* decoder = GetWicDecoder();
    const HRESULT hr = decoder ? decoder->GetFrame(index, &frame) : E_HANDLE;
    if (FAILED(hr))
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME, index, hr);
}

// What WIC answers for a frame of a JPEG other than the first.
void CImageDecoderWicIjg::CheckJpegFrame(UINT index) const
{
    // The libjpeg route has no WIC frame call to refuse a bad index, so the thumbnail, colour
    // context and metadata methods call this instead.
    if (index != 0)
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME, index, WINCODEC_ERR_FRAMEMISSING);
}

void CImageDecoderWicIjg::GetFrame(UINT index, UINT scaleShift, IWICBitmapSource** frame)
{
    ATL::CComPtr<IWICBitmapSource> source;
    // Tests m_isJpeg rather than m_jpeg, so a JPEG that was opened through WIC is decoded by
    // libjpeg and scaled as well.
    if (m_isJpeg) {
        // A JPEG has one frame: the index is not consulted.
        wic::CreateIjgSource(m_stream, scaleShift, source);
    } else {
        ATL::CComPtr<IWICBitmapFrameDecode> decoded;
        GetWicFrame(index, decoded);
        source = decoded;
    }
    *frame = source.Detach();
}

void CImageDecoderWicIjg::GetThumbnail(UINT index, IWICBitmapSource** thumbnail)
{
    // A JPEG's thumbnail is the one its EXIF block embeds, a JPEG of its own
    // that libjpeg decodes: WIC's decoder, which some platforms make by
    // decoding every pixel of the photograph, is not needed for it.
    if (m_jpeg) {
        CheckJpegFrame(index);
        const std::string embedded = wic::ReadExifThumbnail(m_jpeg->exif);
        if (embedded.empty())
            ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_THUMBNAIL, index, WINCODEC_ERR_CODECNOTHUMBNAIL);
        ATL::CComPtr<IStream> stream;
        // SHCreateMemStream returns a reference that is already ours, so it is attached; assigning
        // it would add a second one and leak. It copies the bytes, so the stream does not depend
        // on the local string.
        stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(embedded.data()),
                                          CheckedSizeToUint(embedded.size())));
        if (!stream)
            ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_THUMBNAIL, index, E_OUTOFMEMORY);
        ATL::CComPtr<IWICBitmapSource> source;
        wic::CreateIjgSource(stream, 0, source);
        *thumbnail = source.Detach();
        return;
    }
    ATL::CComPtr<IWICBitmapFrameDecode> decoded;
    GetWicFrame(index, decoded);
    const HRESULT hr = decoded->GetThumbnail(thumbnail);
    if (FAILED(hr))
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_THUMBNAIL, index, hr);
}

void CImageDecoderWicIjg::GetColorContext(UINT index, IWICColorContext** context)
{
    // On entry *context must be null or a reference the caller owns. It is released before
    // anything can throw, so a failure leaves null and no stale pointer.
    if (*context) {
        (*context)->Release();
        *context = nullptr;
    }
    ATL::CComPtr<IWICColorContext> found;
    if (m_jpeg) {
        CheckJpegFrame(index);
        // An embedded profile wins over the EXIF colour space. With neither, found stays null and
        // the caller gets a null context, not an error.
        const std::vector<BYTE>& profile = m_jpeg->iccProfile;
        if (!profile.empty()) {
            wic::CreateColorContextFromMemory(found, profile.data(), CheckedSizeToUint(profile.size()));
        } else if (const UINT exifColorSpace = wic::ReadExifColorSpace(m_jpeg->exif)) {
            // What the platform's frame reports without a profile: a camera's
            // Adobe RGB is converted as such, not taken for sRGB.
            wic::CreateColorContextFromExifColorSpace(found, exifColorSpace);
        }
    } else {
        ATL::CComPtr<IWICBitmapFrameDecode> decoded;
        GetWicFrame(index, decoded);
        wic::GetFrameColorContext(found, decoded);
    }
    *context = found.Detach();
}

void CImageDecoderWicIjg::GetMetadataReader(IWICMetadataQueryReader** reader)
{
    ATL::CComPtr<IWICMetadataQueryReader> found;
    if (m_isGif) {
        // Takes -1 where GetFrameMetadataReader passes a frame index, so this reader is for the
        // file and not for one frame.
        wic::CreateGifMetadataReader(m_stream, -1, found);
    } else if (m_jpeg) {
        // A JPEG keeps its metadata in its frame, as WIC answers.
        throw my::CException(IDS_WIC_FAILED_GET_METADATA_QUERY_READER, WINCODEC_ERR_UNSUPPORTEDOPERATION);
    } else {
        IWICBitmapDecoder* decoder = GetWicDecoder();
        const HRESULT hr = decoder ? decoder->GetMetadataQueryReader(&found) : E_HANDLE;
        if (FAILED(hr))
            throw my::CException(IDS_WIC_FAILED_GET_METADATA_QUERY_READER, hr);
    }
    *reader = found.Detach();
}

void CImageDecoderWicIjg::GetFrameMetadataReader(UINT index, IWICMetadataQueryReader** reader)
{
    ATL::CComPtr<IWICMetadataQueryReader> found;
    if (m_isGif) {
        // The cast below would make larger values negative: 4294967295 would become -1, which
        // GetMetadataReader uses for the whole file.
        if (index > static_cast<UINT>(INT_MAX))
            ThrowCastError(L"UINT", L"int", ToDecString(index));
        wic::CreateGifMetadataReader(m_stream, static_cast<int>(index), found, &m_gifCursor);
    } else if (m_jpeg) {
        CheckJpegFrame(index);
        // The callback captures this copy and not the decoder object, so the reader can still
        // reach WIC after Finalize or the destructor. The orientation comes from the EXIF block
        // already read and needs no WIC decoder.
        std::shared_ptr<CWicDecoderHolder> holder = m_decoder;
        wic::CreateJpegMetadataReader(
            wic::ReadExifOrientation(m_jpeg->exif),
            [holder](ATL::CComPtr<IWICMetadataQueryReader>& out) { return holder->GetFrameReader(out); }, found);
    } else {
        ATL::CComPtr<IWICBitmapFrameDecode> decoded;
        GetWicFrame(index, decoded);
        const HRESULT hr = decoded->GetMetadataQueryReader(&found);
        if (FAILED(hr))
            ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_METADATA_READER, index, hr);
    }
    *reader = found.Detach();
}
