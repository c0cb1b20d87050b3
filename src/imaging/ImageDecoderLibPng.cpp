#include "imaging/ImageDecoderLibPng.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "imaging/ImageLimits.h"
#include "imaging/ImageStream.h"
#include "imaging/PngChunks.h"
#include "imaging/WicColorContext.h"
#include "imaging/WicSources.h"
#include "resources/strings/imaging.h"

#include <climits>
#include <csetjmp>

#include <png.h>

// libpng reports errors by a long jump back to the last armed setjmp. Every
// call that can fail runs in one of the small Armed functions below, which
// hold no C++ object with a destructor, and returns false when libpng
// jumped; the caller turns that into an exception. Only C frames and the
// read callback (which holds nothing at png_error) lie between.

class CLibPngReader
{
public:
    CLibPngReader()
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &OnError, &OnWarning);
        if (!m_png)
            throw my::CException(IDS_LIBPNG_ERROR, L"png_create_read_struct() failed");
        m_info = png_create_info_struct(m_png);
        if (!m_info) {
            png_destroy_read_struct(&m_png, nullptr, nullptr);
            throw my::CException(IDS_LIBPNG_ERROR, L"png_create_info_struct() failed");
        }
    }
    ~CLibPngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    CLibPngReader(const CLibPngReader&) = delete;
    CLibPngReader& operator=(const CLibPngReader&) = delete;

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;

private:
    // Only the place of a failure is reported, so libpng's texts are not
    // printed; a windowed program has nowhere to print them.
    static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void OnWarning(png_structp, png_const_charp) {}
};

namespace {

constexpr wchar_t kAtCreate[] = L"at CImageDecoderLibPng::CreateFromStream()";
constexpr wchar_t kAtReadFrame[] = L"at CImageDecoderLibPng::ReadFrame()";
constexpr wchar_t kAtFinalize[] = L"at CImageDecoderLibPng::Finalize()";

// The least an animation frame after the first takes: its frame control
// chunk (38 bytes) and a frame data chunk (16 bytes before any data).
constexpr uint64_t kMinFrameBytes = 54;

bool ArmedReadInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// 8-bit BGR(A) or grey rows. Grey with a transparent colour becomes BGRA
// like grey with alpha, else expanding it gives grey with alpha, which has
// no WIC format.
bool ArmedSetTransforms(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const png_byte colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA ||
        (colorType == PNG_COLOR_TYPE_GRAY && png_get_valid(png, info, PNG_INFO_tRNS)))
        png_set_gray_to_rgb(png);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool ArmedReadFrameHead(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_frame_head(png, info);
    return true;
}

bool ArmedReadImage(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

bool ArmedReadEnd(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_end(png, info);
    return true;
}

// Texts are never read, profiles only up to the bound: libpng reads past
// what it skips, where it would otherwise allocate a chunk whole by the
// length the file states, or inflate it however far it goes. A chunk it
// refuses is a warning, not the file's end.
void SkipLargeMetadata(png_structp png)
{
    static constexpr png_byte kTextChunks[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(kMaxMetadataBytes));
    png_set_benign_errors(png, 1);
}

void PngReadCallback(png_structp png, png_bytep data, size_t length)
{
    if (!ReadPngInput(*static_cast<CImageDecoderLibPng*>(png_get_io_ptr(png)), data, length))
        png_error(png, "Read Error");
}

// The WIC format of the rows after the transforms; GUID_NULL for none.
GUID RowFormat(png_structp png, png_infop info)
{
    if (png_get_bit_depth(png, info) != 8)
        return GUID_NULL;
    const png_byte channels = png_get_channels(png, info);
    switch (png_get_color_type(png, info)) {
    case PNG_COLOR_TYPE_GRAY:
        return channels == 1 ? GUID_WICPixelFormat8bppGray : GUID_NULL;
    case PNG_COLOR_TYPE_RGB:
        return channels == 3 ? GUID_WICPixelFormat24bppBGR
               : channels == 4 ? GUID_WICPixelFormat32bppBGR
                               : GUID_NULL;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return channels == 4 ? GUID_WICPixelFormat32bppBGRA : GUID_NULL;
    default:
        return GUID_NULL;
    }
}

// Pixels per metre to dots per inch, whatever the unit says.
double ToDpi(UINT32 perMetre)
{
    return perMetre * 2.54 / 100;
}

// Rows of height × stride bytes for libpng to fill.
std::vector<png_bytep> RowPointers(std::vector<BYTE>& bits, UINT height, size_t stride)
{
    std::vector<png_bytep> rows(height);
    for (UINT y = 0; y < height; ++y)
        rows[y] = bits.data() + y * stride;
    return rows;
}

}  // namespace

bool ReadPngInput(CImageDecoderLibPng& decoder, BYTE* data, size_t length)
{
    if (decoder.IsTerminated() || length > ULONG_MAX || !decoder.m_stream)
        return false;
    ULONG read = 0;
    const HRESULT hr = decoder.m_stream->Read(data, static_cast<ULONG>(length), &read);
    return SUCCEEDED(hr) && read == length;
}

CImageDecoderLibPng::~CImageDecoderLibPng()
{
    CSimpleErr ignored;
    InvokeCapturingError(ignored, [this] { Finalize(); });
}

void CImageDecoderLibPng::ThrowLibPngError(const wchar_t* place) const
{
    CheckTerminated();
    throw my::CException(IDS_LIBPNG_ERROR, place);
}

void CImageDecoderLibPng::CreateFromStream(const std::wstring&, IStream* stream, CTerminable* canceller)
{
    Finalize();
    m_stream = stream;
    SetParent(canceller);
    StreamPositionGuard position(stream);

    png_byte signature[8] = {};
    ReadStreamExact(stream, signature, sizeof(signature));
    if (png_sig_cmp(signature, 0, sizeof(signature)) != 0)
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, E_NOTIMPL);

    auto reader = std::make_shared<CLibPngReader>();
    png_structp png = reader->m_png;
    png_infop info = reader->m_info;
    png_set_read_fn(png, this, &PngReadCallback);
    png_set_sig_bytes(png, sizeof(signature));
    SkipLargeMetadata(png);
    if (!ArmedReadInfo(png, info))
        ThrowLibPngError(kAtCreate);
    const bool animated = png_get_valid(png, info, PNG_INFO_acTL) != 0;
    // A still PNG is the still decoder's: this one claims nothing of it,
    // and its refusal is no reason to show for the file.
    if (m_animatedOnly && !animated)
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, E_NOTIMPL);
    if (!ArmedSetTransforms(png, info))
        ThrowLibPngError(kAtCreate);
    m_pixelFormat = RowFormat(png, info);
    if (IsEqualGUID(m_pixelFormat, GUID_NULL))
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, E_NOTIMPL);
    CheckImageBytes(png_get_image_width(png, info), png_get_image_height(png, info), png_get_channels(png, info));

    auto metadata = std::make_shared<CLibPngMetadata>();
    metadata->m_width = png_get_image_width(png, info);
    metadata->m_height = png_get_image_height(png, info);
    int unitType = 0;
    png_get_pHYs(png, info, &metadata->m_resX, &metadata->m_resY, &unitType);
    metadata->m_unitType = static_cast<UINT32>(unitType);
    if (animated) {
        png_get_acTL(png, info, &metadata->m_numFrames, &metadata->m_numPlays);
        // Without a frame control before it, the default image is for
        // viewers that do not animate: libpng counts it as a frame, the
        // animation does not show it.
        m_defaultImageHidden = png_get_first_frame_is_hidden(png, info) != 0;
        if (m_defaultImageHidden && metadata->m_numFrames > 1)
            --metadata->m_numFrames;
        // Every frame but a shown default image needs chunks of its own after it.
        const uint64_t left = GetStreamSize(stream) - GetStreamPosition(stream);
        CheckFrameCountFitsFile(metadata->m_numFrames, kMinFrameBytes, left + (m_defaultImageHidden ? 0 : kMinFrameBytes));
    }

    m_metadata = metadata;
    m_reader = reader;
    position.Keep();
}

void CImageDecoderLibPng::Finalize()
{
    // libpng reads to the end through the stream, so the stream goes last.
    const bool ended = !m_reader || ArmedReadEnd(m_reader->m_png, m_reader->m_info);
    m_reader.reset();
    m_stream.Release();
    m_frameMetadata.clear();
    m_sources.clear();
    m_metadata.reset();
    m_readFailure = nullptr;
    m_defaultImageHidden = false;
    if (!ended)
        ThrowLibPngError(kAtFinalize);
}

UINT CImageDecoderLibPng::GetFrameCount()
{
    return m_metadata ? m_metadata->m_numFrames : 1;
}

void CImageDecoderLibPng::ReadUntil(UINT index)
{
    // libpng cannot go on after a failed frame: every later one fails alike.
    if (m_readFailure)
        std::rethrow_exception(m_readFailure);
    try {
        while (m_sources.size() <= index)
            ReadFrame();
    } catch (...) {
        m_readFailure = std::current_exception();
        throw;
    }
}

void CImageDecoderLibPng::ReadFrame()
{
    png_structp png = m_reader->m_png;
    png_infop info = m_reader->m_info;
    const size_t channels = png_get_channels(png, info);
    if (m_defaultImageHidden) {
        std::vector<BYTE> scratch(channels * png_get_image_width(png, info) * png_get_image_height(png, info));
        std::vector<png_bytep> rows =
            RowPointers(scratch, png_get_image_height(png, info), channels * png_get_image_width(png, info));
        if (!ArmedReadImage(png, rows.data()))
            ThrowLibPngError(kAtReadFrame);
        m_defaultImageHidden = false;
    }

    ATL::CComPtr<IWICBitmapSource> source;
    wic::CRawSource* raw = wic::CreateRawSource(source);
    auto frame = std::make_shared<CLibPngFrameMetadata>();
    frame->m_width = png_get_image_width(png, info);
    frame->m_height = png_get_image_height(png, info);
    if (png_get_valid(png, info, PNG_INFO_acTL)) {
        if (!ArmedReadFrameHead(png, info))
            ThrowLibPngError(kAtReadFrame);
        png_get_next_frame_fcTL(png, info, &frame->m_width, &frame->m_height, &frame->m_xOffset,
                                &frame->m_yOffset, &frame->m_delayNum, &frame->m_delayDen, &frame->m_disposeOp,
                                &frame->m_blendOp);
    }

    const size_t stride = channels * frame->m_width;
    raw->m_width = static_cast<int>(frame->m_width);
    raw->m_height = static_cast<int>(frame->m_height);
    raw->m_stride = SizeToUlong(stride);
    raw->m_wicFormat = m_pixelFormat;
    raw->m_dpiX = m_metadata ? ToDpi(m_metadata->m_resX) : 0;
    raw->m_dpiY = m_metadata ? ToDpi(m_metadata->m_resY) : 0;
    raw->m_bits.resize(stride * frame->m_height);
    std::vector<png_bytep> rows = RowPointers(raw->m_bits, frame->m_height, stride);
    if (!ArmedReadImage(png, rows.data()))
        ThrowLibPngError(kAtReadFrame);

    m_frameMetadata.push_back(frame);
    m_sources.push_back(source);
}

void CImageDecoderLibPng::GetFrame(UINT index, UINT, IWICBitmapSource** frame)
{
    if (index >= GetFrameCount())
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME, index, E_INVALIDARG);
    if (!m_reader)
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME, index, E_POINTER);
    ReadUntil(index);
    m_sources[index].CopyTo(frame);
}

void CImageDecoderLibPng::GetThumbnail(UINT index, IWICBitmapSource**)
{
    ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_THUMBNAIL, index, WINCODEC_ERR_CODECNOTHUMBNAIL);
}

void CImageDecoderLibPng::GetColorContext(UINT index, IWICColorContext** context)
{
    if (*context) {
        (*context)->Release();
        *context = nullptr;
    }
    if (index >= GetFrameCount())
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_COLOR_PROFILE, index, E_INVALIDARG);
    if (!m_reader)
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_COLOR_PROFILE, index, E_POINTER);
    png_structp png = m_reader->m_png;
    png_infop info = m_reader->m_info;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    int intent = 0;
    ATL::CComPtr<IWICColorContext> created;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
        wic::CreateColorContextFromMemory(created, profile, length);
    else if (png_get_sRGB(png, info, &intent))
        wic::CreateColorContextFromExifColorSpace(created, 1);
    *context = created.Detach();
}

void CImageDecoderLibPng::GetMetadataReader(IWICMetadataQueryReader** reader)
{
    if (!m_metadata)
        throw my::CException(IDS_WIC_FAILED_GET_METADATA_QUERY_READER, E_POINTER);
    ATL::CComPtr<IWICMetadataQueryReader> created;
    wic::CreateLibPngMetadataReader(created)->m_metadata = m_metadata;
    *reader = created.Detach();
}

void CImageDecoderLibPng::GetFrameMetadataReader(UINT index, IWICMetadataQueryReader** reader)
{
    if (index >= GetFrameCount())
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_METADATA_READER, index, E_INVALIDARG);
    if (!m_metadata || !m_reader)
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_METADATA_READER, index, E_POINTER);
    if (index > INT_MAX)
        ThrowCastError(L"UINT", L"int", ToDecString(index));
    ReadUntil(index);
    ATL::CComPtr<IWICMetadataQueryReader> created;
    wic::CLibPngMetadataReader* object = wic::CreateLibPngMetadataReader(created);
    object->m_index = static_cast<int>(index);
    object->m_metadata = m_metadata;
    object->m_frameMetadata = m_frameMetadata[index];
    *reader = created.Detach();
}
