#include "imaging/IjgSource.h"

#include "foundation/Exception.h"
#include "imaging/ComObjectCreate.h"
#include "imaging/ImageLimits.h"
#include "imaging/ImageStream.h"
#include "imaging/WicRect.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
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

struct IjgErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jumpBuffer;
};

struct IjgStreamSource
{
    jpeg_source_mgr pub;
    IStream* stream;  // the loader's
    UINT32 offset;
    boolean startOfFile;
    JOCTET* buffer;
};

void IjgErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<IjgErrorManager*>(cinfo->err)->jumpBuffer, 1);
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
    LARGE_INTEGER to;
    to.QuadPart = source->offset;
    if (FAILED(source->stream->Seek(to, STREAM_SEEK_SET, nullptr)))
        ERREXIT(cinfo, JERR_FILE_READ);
}

boolean IjgFillInputBuffer(j_decompress_ptr cinfo)
{
    IjgStreamSource* source = SourceOf(cinfo);
    ULONG read = 0;
    if (FAILED(source->stream->Read(source->buffer, kInputBlock, &read)))
        ERREXIT(cinfo, JERR_FILE_READ);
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

void IjgSkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& pub = SourceOf(cinfo)->pub;
    while (static_cast<size_t>(count) > pub.bytes_in_buffer) {
        count -= static_cast<long>(pub.bytes_in_buffer);
        IjgFillInputBuffer(cinfo);
    }
    pub.next_input_byte += count;
    pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void IjgTermSource(j_decompress_ptr) {}

}  // namespace

// One libjpeg decompression of one stream.
class CIjgLoader
{
public:
    CIjgLoader()
    {
        std::memset(&m_cinfo, 0, sizeof(m_cinfo));
        jpeg_std_error(&m_errors.pub);
        m_errors.pub.error_exit = &IjgErrorExit;
        m_errors.pub.output_message = &IjgOutputMessage;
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
    bool m_created = false;
    // A failed libjpeg call leaves the decompression unusable.
    bool m_broken = false;
};

namespace {

bool ArmedCreate(CIjgLoader& loader, UINT32 offset)
{
    j_decompress_ptr cinfo = &loader.m_cinfo;
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    jpeg_create_decompress(cinfo);
    loader.m_created = true;
    auto* source = static_cast<IjgStreamSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(IjgStreamSource)));
    source->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBlock));
    source->stream = loader.m_stream;
    source->offset = offset;
    source->startOfFile = TRUE;
    source->pub.init_source = &IjgInitSource;
    source->pub.fill_input_buffer = &IjgFillInputBuffer;
    source->pub.skip_input_data = &IjgSkipInputData;
    source->pub.resync_to_restart = &jpeg_resync_to_restart;
    source->pub.term_source = &IjgTermSource;
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    cinfo->src = &source->pub;
    // A file of tables only is reset to the start state, without an error.
    jpeg_read_header(cinfo, FALSE);
    return true;
}

bool ArmedStart(CIjgLoader& loader, unsigned scaleDenom)
{
    j_decompress_ptr cinfo = &loader.m_cinfo;
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    cinfo->dct_method = JDCT_ISLOW;
    cinfo->scale_num = 1;
    cinfo->scale_denom = scaleDenom;
    return jpeg_start_decompress(cinfo) != FALSE;
}

bool ArmedReadRow(CIjgLoader& loader, JSAMPROW row)
{
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    return jpeg_read_scanlines(&loader.m_cinfo, &row, 1) == 1;
}

bool ArmedFinish(CIjgLoader& loader)
{
    if (setjmp(loader.m_errors.jumpBuffer))
        return false;
    jpeg_finish_decompress(&loader.m_cinfo);
    return true;
}

HRESULT SetupIjgLoader(CIjgLoader& loader, IStream* stream)
{
    loader.m_stream = stream;
    UINT32 offset = 0;
    const HRESULT hr = wic::FindJpegStart(stream, offset);
    if (FAILED(hr) || !ArmedCreate(loader, offset)) {
        loader.m_stream.Release();
        loader.m_broken = true;
        return FAILED(hr) ? hr : E_INVALIDARG;
    }
    return S_OK;
}

HRESULT StartIjgDecompress(CIjgLoader& loader, unsigned scaleDenom)
{
    if (loader.m_broken || !ArmedStart(loader, scaleDenom)) {
        loader.m_broken = true;
        return E_INVALIDARG;
    }
    return S_OK;
}

// One output row in WIC's byte order: BGR for colour, plain CMYK for the
// Adobe-style inverted CMYK of JPEG files.
HRESULT ReadIjgRow(CIjgLoader& loader, std::vector<BYTE>& row)
{
    if (loader.m_broken || !ArmedReadRow(loader, row.data())) {
        loader.m_broken = true;
        return WINCODEC_ERR_BADIMAGE;
    }
    const int components = loader.m_cinfo.output_components;
    if (components == 3) {
        for (size_t i = 0; i + 2 < row.size(); i += 3)
            std::swap(row[i], row[i + 2]);
    } else if (components == 4) {
        for (BYTE& value : row)
            value = static_cast<BYTE>(255 - value);
    }
    // The rows are complete; what follows the last scan does not matter.
    if (loader.m_cinfo.output_scanline >= loader.m_cinfo.output_height)
        ArmedFinish(loader);
    return S_OK;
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

}  // namespace

namespace wic {

HRESULT FindJpegStart(IStream* stream, UINT32& offset)
{
    constexpr size_t kWindow = 256;
    offset = 0;
    if (!stream)
        return E_POINTER;
    HRESULT hr = TrySeekStream(stream, 0, STREAM_SEEK_SET);
    if (FAILED(hr))
        return hr;
    BYTE window[kWindow] = {};
    ULONG read = 0;
    hr = ReadWindow(stream, window, kWindow, read);
    if (FAILED(hr))
        return hr;
    if (read == kWindow) {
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
    }
    return TrySeekStream(stream, 0, STREAM_SEEK_SET);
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
        hr = StartIjgDecompress(*loader, 1u << std::min(shift, 3u));
    const jpeg_decompress_struct& cinfo = loader->m_cinfo;
    if (FAILED(hr) || (cinfo.output_components != 1 && cinfo.output_components != 3 && cinfo.output_components != 4))
        throw my::CException(53975, FAILED(hr) ? hr : E_INVALIDARG);
    source->m_width = static_cast<int>(cinfo.output_width);
    source->m_height = static_cast<int>(cinfo.output_height);
    source->m_components = cinfo.output_components;
    source->m_dpiX = DotsPerInch(cinfo.density_unit, cinfo.X_density);
    source->m_dpiY = DotsPerInch(cinfo.density_unit, cinfo.Y_density);
    out = created;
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
    switch (m_components) {
    case 1:
        *format = GUID_WICPixelFormat8bppGray;
        return S_OK;
    case 3:
        *format = GUID_WICPixelFormat24bppBGR;
        return S_OK;
    case 4:
        *format = GUID_WICPixelFormat32bppCMYK;
        return S_OK;
    default:
        return E_NOTIMPL;
    }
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
        hr = StartIjgDecompress(*loader, scaleDenom);
    m_loader = loader;
    m_rowsRead = 0;
    return hr;
}

STDMETHODIMP CIjgSource::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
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
        std::vector<BYTE> row(static_cast<size_t>(m_width) * m_components);
        while (m_rowsRead < area.Y) {
            hr = ReadIjgRow(*m_loader, row);
            if (FAILED(hr))
                return hr;
            ++m_rowsRead;
        }
        const size_t offset = static_cast<size_t>(area.X) * m_components;
        const size_t count = static_cast<size_t>(area.Width) * m_components;
        for (int k = 0; k < area.Height; ++k) {
            hr = ReadIjgRow(*m_loader, row);
            if (FAILED(hr))
                return hr;
            std::memcpy(buffer + static_cast<size_t>(k) * stride, row.data() + offset, count);
            ++m_rowsRead;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

}  // namespace wic
