#include "imaging/IjgSource.h"

#include "foundation/Exception.h"
#include "imaging/ComObjectCreate.h"
#include "imaging/DecodeArena.h"
#include "imaging/IjgCoefficientStore.h"
#include "imaging/ImageLimits.h"
#include "imaging/ImageStream.h"
#include "imaging/SourceError.h"
#include "imaging/WicRect.h"
#include "resources/strings/imaging.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports errors through error_exit, which jumps back to the last
// armed setjmp of the loader. Every libjpeg call runs in an Armed function
// that holds no C++ object with a destructor, and the source manager's
// callbacks hold none when they raise an error.

namespace {

constexpr size_t kInputBlock = 4096;
// Output rows handed to libjpeg in one call; it fills as many as it can.
constexpr int kRowBatch = 16;
// The markers the header pass keeps: EXIF and the chunks of a colour profile.
constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr int kIccMarker = JPEG_APP0 + 2;
constexpr char kExifPrefix[] = "Exif\0";  // with its terminator, the six bytes before the TIFF header

// A progressive JPEG may repeat its scans without end, each a full pass over
// the image's coefficients: real files have a few dozen.
constexpr int kMaxJpegScans = 500;

std::atomic<LONG> g_decodeCount{0};

struct IjgErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jumpBuffer;
    // Why the last call failed: libjpeg's text, unless the scans ran out.
    char message[JMSG_LENGTH_MAX];
    bool tooManyScans;
};

struct IjgStreamSource
{
    jpeg_source_mgr pub;
    IStream* stream;  // the loader's
    UINT32 offset;
    // Where this decompression reads next. The stream is shared with the
    // decoder's other readers, so every fill seeks there itself and puts
    // the stream back where it found it.
    ULONGLONG position;
    boolean startOfFile;
    JOCTET* buffer;
    // The EXIF block from its TIFF header on, when the header pass kept it.
    const JOCTET* exif;
    size_t exifLength;
};

void IjgErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<IjgErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jumpBuffer, 1);
}

// Called before each step of the input: ends a decompression whose scans
// passed the bound.
void IjgProgressMonitor(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor || reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans)
        return;
    auto* errors = reinterpret_cast<IjgErrorManager*>(cinfo->err);
    errors->tooManyScans = true;
    std::longjmp(errors->jumpBuffer, 1);
}

// Warnings and traces have nowhere to go in a windowed program.
void IjgOutputMessage(j_common_ptr) {}

IjgStreamSource* SourceOf(j_decompress_ptr cinfo)
{
    return reinterpret_cast<IjgStreamSource*>(cinfo->src);
}

void IjgInitSource(j_decompress_ptr cinfo)
{
    IjgStreamSource* source = SourceOf(cinfo);
    source->startOfFile = TRUE;
    source->position = source->offset;
}

// One block from this decompression's own position; the stream is left
// where it was.
HRESULT ReadBlockAt(IjgStreamSource& source, ULONG& read)
{
    ULONGLONG before = 0;
    HRESULT hr = TryGetStreamPosition(source.stream, before);
    if (SUCCEEDED(hr))
        hr = TrySeekStream(source.stream, static_cast<LONGLONG>(source.position), STREAM_SEEK_SET);
    if (SUCCEEDED(hr))
        hr = source.stream->Read(source.buffer, kInputBlock, &read);
    const HRESULT back = TrySeekStream(source.stream, static_cast<LONGLONG>(before), STREAM_SEEK_SET);
    return FAILED(hr) ? hr : back;
}

boolean IjgFillInputBuffer(j_decompress_ptr cinfo)
{
    IjgStreamSource* source = SourceOf(cinfo);
    ULONG read = 0;
    if (FAILED(ReadBlockAt(*source, read)))
        ERREXIT(cinfo, JERR_FILE_READ);
    source->position += read;
    if (read == 0) {
        if (source->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A truncated file ends as if its end-of-image marker were there.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        read = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = read;
    source->startOfFile = FALSE;
    return TRUE;
}

// Skipped bytes past the buffer are never read: a large marker costs nothing.
void IjgSkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    IjgStreamSource* source = SourceOf(cinfo);
    jpeg_source_mgr& pub = source->pub;
    if (static_cast<size_t>(count) <= pub.bytes_in_buffer) {
        pub.next_input_byte += count;
        pub.bytes_in_buffer -= static_cast<size_t>(count);
        return;
    }
    source->position += static_cast<size_t>(count) - pub.bytes_in_buffer;
    pub.next_input_byte = source->buffer;
    pub.bytes_in_buffer = 0;
}

void IjgTermSource(j_decompress_ptr) {}

// The source never suspends: its fill always brings a byte.
unsigned ReadMarkerByte(j_decompress_ptr cinfo)
{
    jpeg_source_mgr* source = cinfo->src;
    if (source->bytes_in_buffer == 0)
        (*source->fill_input_buffer)(cinfo);
    --source->bytes_in_buffer;
    return *source->next_input_byte++;
}

// APP1 carries EXIF and XMP, whose extended form (Adobe's) runs to megabytes
// of markers before the first scan: the first EXIF block is kept, the rest
// skipped unread.
boolean KeepExifMarker(j_decompress_ptr cinfo)
{
    IjgStreamSource* source = SourceOf(cinfo);
    long length = static_cast<long>(ReadMarkerByte(cinfo) << 8);
    length += static_cast<long>(ReadMarkerByte(cinfo)) - 2;
    constexpr long prefix = sizeof(kExifPrefix);
    JOCTET head[prefix] = {};
    long read = 0;
    for (; read < std::min(length, prefix); ++read)
        head[read] = static_cast<JOCTET>(ReadMarkerByte(cinfo));
    if (source->exif || length <= prefix || std::memcmp(head, kExifPrefix, prefix) != 0) {
        if (length > read)
            (*cinfo->src->skip_input_data)(cinfo, length - read);
        return TRUE;
    }
    const auto size = static_cast<size_t>(length - prefix);
    auto* bytes = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_large)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, size));
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<JOCTET>(ReadMarkerByte(cinfo));
    source->exif = bytes;
    source->exifLength = size;
    return TRUE;
}

}  // namespace

// One libjpeg decompression of one stream.
class CIjgLoader
{
public:
    CIjgLoader()
    {
        std::memset(&m_cinfo, 0, sizeof(m_cinfo));
        std::memset(&m_errors, 0, sizeof(m_errors));
        std::memset(&m_progress, 0, sizeof(m_progress));
        jpeg_std_error(&m_errors.pub);
        m_errors.pub.error_exit = &IjgErrorExit;
        m_errors.pub.output_message = &IjgOutputMessage;
        m_progress.progress_monitor = &IjgProgressMonitor;
        m_cinfo.err = &m_errors.pub;
    }
    ~CIjgLoader()
    {
        if (m_created)
            jpeg_destroy_decompress(&m_cinfo);
    }
    CIjgLoader(const CIjgLoader&) = delete;
    CIjgLoader& operator=(const CIjgLoader&) = delete;

    ATL::CComPtr<IStream> m_stream;
    jpeg_decompress_struct m_cinfo;
    IjgErrorManager m_errors;
    jpeg_progress_mgr m_progress;
    bool m_created = false;
    // The decompression is started on the first pixels asked for, so a
    // source that is only measured decodes nothing.
    bool m_started = false;
    // A failed libjpeg call leaves the decompression unusable.
    bool m_broken = false;
    // Output from the scans that brought the coefficients the output uses:
    // the rest of the file is never read, so the decompression is not
    // finished.
    bool m_partial = false;
};

namespace {

// True when the header of an image (not of tables only) was read.
bool ArmedCreate(CIjgLoader& loader, UINT32 offset, bool keepMarkers)
{
    j_decompress_ptr cinfo = &loader.m_cinfo;
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    jpeg_create_decompress(cinfo);
    loader.m_created = true;
    cinfo->progress = &loader.m_progress;
    auto* source = static_cast<IjgStreamSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(IjgStreamSource)));
    source->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBlock));
    source->stream = loader.m_stream;
    source->offset = offset;
    source->position = offset;
    source->startOfFile = TRUE;
    source->pub.init_source = &IjgInitSource;
    source->pub.fill_input_buffer = &IjgFillInputBuffer;
    source->pub.skip_input_data = &IjgSkipInputData;
    source->pub.resync_to_restart = &jpeg_resync_to_restart;
    source->pub.term_source = &IjgTermSource;
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    source->exif = nullptr;
    source->exifLength = 0;
    cinfo->src = &source->pub;
    if (keepMarkers) {
        jpeg_set_marker_processor(cinfo, kExifMarker, &KeepExifMarker);
        jpeg_save_markers(cinfo, kIccMarker, 0xFFFF);
    }
    return jpeg_read_header(cinfo, FALSE) == JPEG_HEADER_OK;
}

bool ArmedConfigure(CIjgLoader& loader, unsigned scaleDenom)
{
    j_decompress_ptr cinfo = &loader.m_cinfo;
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    cinfo->dct_method = JDCT_ISLOW;
    cinfo->scale_num = 1;
    cinfo->scale_denom = scaleDenom;
    // libjpeg-turbo writes colour as the image cache keeps it: BGRA, opaque.
    if (cinfo->out_color_space == JCS_RGB)
        cinfo->out_color_space = JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(cinfo);
    return true;
}

// How many coefficients, in scan order, a component's output uses: at one
// pixel a block (an eighth) the DC alone; at any other size all of them.
int UsedCoefficients(const jpeg_component_info& component)
{
    return component.DCT_scaled_size == 1 ? 1 : DCTSIZE2;
}

// Whether a progressive image's output leaves some coefficients unused: a
// pixel an eighth of the size, whose decode need not wait for every scan.
bool LeavesCoefficientsUnused(j_decompress_ptr cinfo)
{
    if (!cinfo->progressive_mode)
        return false;
    for (int i = 0; i < cinfo->num_components; ++i) {
        if (UsedCoefficients(cinfo->comp_info[i]) < DCTSIZE2)
            return true;
    }
    return false;
}

// The scans read so far brought every coefficient the output uses, if not
// yet its last bits (libjpeg marks one not yet seen with -1).
bool HasUsedCoefficients(j_decompress_ptr cinfo)
{
    for (int i = 0; i < cinfo->num_components; ++i) {
        const int used = UsedCoefficients(cinfo->comp_info[i]);
        for (int k = 0; k < used; ++k) {
            if (cinfo->coef_bits[i][k] < 0)
                return false;
        }
    }
    return true;
}

// Reads scans until every coefficient the output uses has come, then outputs
// from them. The usual scan order sends the DC's last bit after the AC scans
// of the full-size component, most of a photograph's file and of its
// decoding time. Without the last bits a pixel an eighth of the size is a
// level or so off (a few where half-size chroma takes its lowest AC
// coefficients too), so those scans are skipped. A file that ends before is
// output as far as it goes.
bool ArmedStartFromUsedScans(CIjgLoader& loader)
{
    j_decompress_ptr cinfo = &loader.m_cinfo;
    cinfo->buffered_image = TRUE;
    if (!jpeg_start_decompress(cinfo))
        return false;
    int status = JPEG_SUSPENDED;
    do {
        status = jpeg_consume_input(cinfo);
    } while (status != JPEG_REACHED_EOI && status != JPEG_SUSPENDED &&
             !(status == JPEG_SCAN_COMPLETED && HasUsedCoefficients(cinfo)));
    if (status == JPEG_SUSPENDED)
        return false;
    // Smoothing guesses the coefficients not read; the output uses none.
    if (status != JPEG_REACHED_EOI)
        cinfo->do_block_smoothing = FALSE;
    loader.m_partial = true;
    return jpeg_start_output(cinfo, cinfo->input_scan_number) != FALSE;
}

bool ArmedStart(CIjgLoader& loader)
{
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    KeepCoefficientsCompactly(&loader.m_cinfo);
    PlanArenaBlocks(KeptCoefficientBytes(&loader.m_cinfo));
    if (LeavesCoefficientsUnused(&loader.m_cinfo))
        return ArmedStartFromUsedScans(loader);
    return jpeg_start_decompress(&loader.m_cinfo) != FALSE;
}

bool ArmedReadRows(CIjgLoader& loader, JSAMPARRAY rows, JDIMENSION count, JDIMENSION& read)
{
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    read = jpeg_read_scanlines(&loader.m_cinfo, rows, count);
    return true;
}

bool ArmedFinish(CIjgLoader& loader)
{
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    jpeg_finish_decompress(&loader.m_cinfo);
    return true;
}

bool ArmedReadIccProfile(CIjgLoader& loader, JOCTET*& data, unsigned int& length)
{
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    return jpeg_read_icc_profile(&loader.m_cinfo, &data, &length) != FALSE;
}

HRESULT SetupIjgLoader(CIjgLoader& loader, IStream* stream, bool keepMarkers = false)
{
    loader.m_stream = stream;
    UINT32 offset = 0;
    const HRESULT hr = wic::FindJpegStart(stream, offset);
    if (FAILED(hr) || !ArmedCreate(loader, offset, keepMarkers)) {
        loader.m_stream.Release();
        loader.m_broken = true;
        return FAILED(hr) ? hr : E_INVALIDARG;
    }
    return S_OK;
}

HRESULT ConfigureIjgLoader(CIjgLoader& loader, unsigned scaleDenom)
{
    if (loader.m_broken || !ArmedConfigure(loader, scaleDenom)) {
        loader.m_broken = true;
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT StartIjgDecompress(CIjgLoader& loader)
{
    if (loader.m_started)
        return S_OK;
    if (loader.m_broken || !ArmedStart(loader)) {
        loader.m_broken = true;
        return WINCODEC_ERR_BADIMAGE;
    }
    loader.m_started = true;
    ++g_decodeCount;
    return S_OK;
}

// Rows into WIC's byte order where libjpeg cannot write it itself: BGR for
// three components of a colour space it leaves alone, plain CMYK for the
// Adobe-style inverted CMYK of JPEG files.
void ConvertRows(const jpeg_decompress_struct& cinfo, JSAMPROW* rows, JDIMENSION count)
{
    const size_t rowBytes = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    for (JDIMENSION k = 0; k < count; ++k) {
        BYTE* row = rows[k];
        if (cinfo.output_components == 3) {
            for (size_t i = 0; i + 2 < rowBytes; i += 3)
                std::swap(row[i], row[i + 2]);
        } else if (cinfo.output_components == 4 && cinfo.out_color_space != JCS_EXT_BGRA) {
            for (size_t i = 0; i < rowBytes; ++i)
                row[i] = static_cast<BYTE>(255 - row[i]);
        }
    }
}

const GUID& PixelFormatOf(const jpeg_decompress_struct& cinfo)
{
    switch (cinfo.output_components) {
    case 1:
        return GUID_WICPixelFormat8bppGray;
    case 3:
        return GUID_WICPixelFormat24bppBGR;
    case 4:
        return cinfo.out_color_space == JCS_EXT_BGRA ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppCMYK;
    default:
        return GUID_NULL;
    }
}

double DotsPerInch(UINT8 unit, UINT16 density)
{
    switch (unit) {
    case 1:
        return density;
    case 2:
        return density * 254.0 / 100;
    default:  // 0 gives only the pixel aspect ratio
        return 0;
    }
}

void ReadIccProfile(CIjgLoader& loader, std::vector<BYTE>& out)
{
    JOCTET* data = nullptr;
    unsigned int length = 0;
    const bool found = ArmedReadIccProfile(loader, data, length);
    const std::unique_ptr<JOCTET, decltype(&std::free)> owner(data, &std::free);
    if (found && data)
        out.assign(data, data + length);
}

std::string ExifOf(j_decompress_ptr cinfo)
{
    const IjgStreamSource* source = SourceOf(cinfo);
    return source->exif ? std::string(reinterpret_cast<const char*>(source->exif), source->exifLength) : std::string();
}

bool FindBytes(const BYTE* window, size_t from, size_t last, const char* bytes, size_t count, size_t& at)
{
    for (size_t i = from; i <= last; ++i) {
        if (std::memcmp(window + i, bytes, count) == 0) {
            at = i;
            return true;
        }
    }
    return false;
}

HRESULT ReadWindow(IStream* stream, BYTE* window, size_t size, ULONG& read)
{
    return stream->Read(window, static_cast<ULONG>(size), &read);
}

HRESULT FindJpegStartFromZero(IStream* stream, UINT32& offset)
{
    constexpr size_t kWindow = 256;
    HRESULT hr = TrySeekStream(stream, 0, STREAM_SEEK_SET);
    if (FAILED(hr))
        return hr;
    BYTE window[kWindow] = {};
    ULONG read = 0;
    hr = ReadWindow(stream, window, kWindow, read);
    if (FAILED(hr) || read < kWindow)
        return hr;
    size_t start = 0;
    FindBytes(window, 0, kWindow - 9, "JPEG8BIM", 8, start);
    if (std::memcmp(window + 32, "MAC_3", 5) == 0) {
        // A Macintosh file header of 512 bytes comes first.
        for (int i = 0; i < 2; ++i) {
            hr = ReadWindow(stream, window, kWindow, read);
            if (FAILED(hr))
                return hr;
        }
        offset = 512;
        start = 0;
    }
    size_t marker = 0;
    if (FindBytes(window, start, kWindow - 5, "\xFF\xD8", 2, marker))
        offset += static_cast<UINT32>(marker);
    else
        offset = 0;
    return S_OK;
}

}  // namespace

namespace wic {

HRESULT FindJpegStart(IStream* stream, UINT32& offset)
{
    offset = 0;
    if (!stream)
        return E_POINTER;
    ULONGLONG before = 0;
    HRESULT hr = TryGetStreamPosition(stream, before);
    if (FAILED(hr))
        return hr;
    hr = FindJpegStartFromZero(stream, offset);
    const HRESULT back = TrySeekStream(stream, static_cast<LONGLONG>(before), STREAM_SEEK_SET);
    return FAILED(hr) ? hr : back;
}

void CreateIjgSource(IStream* stream, UINT shift, ATL::CComPtr<IWICBitmapSource>& out)
{
    ATL::CComPtr<IWICBitmapSource> created;
    CIjgSource* source = CreateComObject<CIjgSource>(created, L"wic::CIjgSource", L"wic::CIjgSource -> IWICBitmapSource");
    auto loader = std::make_shared<CIjgLoader>();
    source->m_loader = loader;
    HRESULT hr = SetupIjgLoader(*loader, stream);
    // Before libjpeg allocates for the whole image (a progressive one).
    if (SUCCEEDED(hr))
        CheckReducedImageBytes(loader->m_cinfo.image_width, loader->m_cinfo.image_height, std::min(shift, 3u));
    if (SUCCEEDED(hr))
        hr = ConfigureIjgLoader(*loader, 1u << std::min(shift, 3u));
    const jpeg_decompress_struct& cinfo = loader->m_cinfo;
    if (FAILED(hr) || IsEqualGUID(PixelFormatOf(cinfo), GUID_NULL))
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, FAILED(hr) ? hr : E_INVALIDARG);
    source->m_width = static_cast<int>(cinfo.output_width);
    source->m_height = static_cast<int>(cinfo.output_height);
    source->m_components = cinfo.output_components;
    source->m_dpiX = DotsPerInch(cinfo.density_unit, cinfo.X_density);
    source->m_dpiY = DotsPerInch(cinfo.density_unit, cinfo.Y_density);
    out = created;
}

bool ReadJpegHeader(IStream* stream, CJpegHeader& header)
{
    CIjgLoader loader;
    if (FAILED(SetupIjgLoader(loader, stream, true)))
        return false;
    header.iccProfile.clear();
    ReadIccProfile(loader, header.iccProfile);
    header.exif = ExifOf(&loader.m_cinfo);
    return true;
}

LONG CIjgSource::GetDecodeCount()
{
    return g_decodeCount;
}

STDMETHODIMP CIjgSource::GetSize(UINT* width, UINT* height)
{
    if (!m_loader)
        return E_POINTER;
    return ReportSize(width, height, static_cast<UINT>(m_width), static_cast<UINT>(m_height));
}

STDMETHODIMP CIjgSource::GetPixelFormat(WICPixelFormatGUID* format)
{
    if (!m_loader)
        return E_POINTER;
    if (!format)
        return E_INVALIDARG;
    const GUID& known = PixelFormatOf(m_loader->m_cinfo);
    if (IsEqualGUID(known, GUID_NULL))
        return E_NOTIMPL;
    *format = known;
    return S_OK;
}

STDMETHODIMP CIjgSource::GetResolution(double* dpiX, double* dpiY)
{
    if (!m_loader)
        return E_POINTER;
    return ReportResolution(dpiX, dpiY, m_dpiX, m_dpiY);
}

STDMETHODIMP CIjgSource::CopyPalette(IWICPalette*)
{
    return E_NOTIMPL;
}

HRESULT CIjgSource::Restart()
{
    const unsigned scaleDenom = m_loader->m_cinfo.scale_denom ? m_loader->m_cinfo.scale_denom : 1;
    IStream* stream = m_loader->m_stream;
    auto loader = std::make_shared<CIjgLoader>();
    HRESULT hr = SetupIjgLoader(*loader, stream);
    if (SUCCEEDED(hr))
        hr = ConfigureIjgLoader(*loader, scaleDenom);
    m_loader = loader;
    m_rowsRead = 0;
    return hr;
}

// count rows decoded into first, first + stride, ...; a stride of 0 decodes
// every row into the same place.
HRESULT CIjgSource::ReadRows(BYTE* first, size_t stride, int count)
{
    CIjgLoader& loader = *m_loader;
    JSAMPROW rows[kRowBatch];
    int done = 0;
    while (done < count) {
        const int batch = std::min(kRowBatch, count - done);
        for (int i = 0; i < batch; ++i)
            rows[i] = first + stride * static_cast<size_t>(done + i);
        JDIMENSION read = 0;
        if (loader.m_broken || !ArmedReadRows(loader, rows, static_cast<JDIMENSION>(batch), read) || read == 0) {
            loader.m_broken = true;
            return WINCODEC_ERR_BADIMAGE;
        }
        ConvertRows(loader.m_cinfo, rows, read);
        done += static_cast<int>(read);
        m_rowsRead += static_cast<int>(read);
    }
    // The rows are complete; what follows the last scan does not matter.
    if (loader.m_cinfo.output_scanline >= loader.m_cinfo.output_height && !loader.m_partial)
        ArmedFinish(loader);
    return S_OK;
}

HRESULT CIjgSource::SkipRows(int count)
{
    if (count <= 0)
        return S_OK;
    std::vector<BYTE> row(static_cast<size_t>(m_width) * m_components);
    return ReadRows(row.data(), 0, count);
}

STDMETHODIMP CIjgSource::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
{
    const HRESULT hr = CopyRows(rect, stride, bufferSize, buffer);
    if (hr != WINCODEC_ERR_BADIMAGE || !m_loader)
        return hr;
    const IjgErrorManager& errors = m_loader->m_errors;
    std::wstring reason;
    if (errors.tooManyScans)
        FormatResourceString(reason, IDS_JPEG_TOO_MANY_SCANS, std::to_wstring(kMaxJpegScans));
    else if (errors.message[0] != '\0')
        reason = L"libjpeg: " + std::wstring(errors.message, errors.message + std::strlen(errors.message));
    return reason.empty() ? hr : FailWithReason(hr, reason);
}

HRESULT CIjgSource::CopyRows(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
{
    if (!m_loader)
        return E_POINTER;
    WICRect area = {};
    HRESULT hr = ResolveRect(rect, static_cast<UINT>(m_width), static_cast<UINT>(m_height), area);
    if (SUCCEEDED(hr))
        hr = CheckBuffer(area, 8 * static_cast<UINT>(m_components), stride, bufferSize, buffer);
    if (FAILED(hr))
        return hr;
    if (area.Width == 0 || area.Height == 0)
        return S_OK;
    if (area.Y < m_rowsRead || m_loader->m_broken) {
        hr = Restart();
        if (FAILED(hr))
            return hr;
    }
    try {
        hr = StartIjgDecompress(*m_loader);
        if (SUCCEEDED(hr))
            hr = SkipRows(area.Y - m_rowsRead);
        if (FAILED(hr))
            return hr;
        // Whole rows go straight into the caller's buffer.
        if (area.X == 0 && area.Width == m_width)
            return ReadRows(buffer, stride, area.Height);
        std::vector<BYTE> row(static_cast<size_t>(m_width) * m_components);
        const size_t offset = static_cast<size_t>(area.X) * m_components;
        const size_t count = static_cast<size_t>(area.Width) * m_components;
        for (int k = 0; k < area.Height; ++k) {
            hr = ReadRows(row.data(), 0, 1);
            if (FAILED(hr))
                return hr;
            std::memcpy(buffer + static_cast<size_t>(k) * stride, row.data() + offset, count);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

}  // namespace wic
