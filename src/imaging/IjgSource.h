#pragma once

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"

#include <objidl.h>
#include <wincodec.h>

#include <memory>
#include <string>
#include <vector>

class CIjgLoader;

namespace wic {

// JPEG pixels decoded by libjpeg, at 1/1, 1/2, 1/4 or 1/8 of the size:
// 8bppGray, 32bppBGRA (opaque; the image cache's own format) or 32bppCMYK,
// and 24bppBGR for a three-component colour space libjpeg does not convert.
// libjpeg writes straight into the caller's rows when they span the width.
// Only the header is read until the first pixels are asked for. Rows are
// decoded as they are asked for, top to bottom; asking for an earlier row
// decodes again from the start.
class CIjgSource : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICBitmapSource
{
public:
    BEGIN_COM_MAP(CIjgSource)
    COM_INTERFACE_ENTRY(IWICBitmapSource)
    END_COM_MAP()

    STDMETHOD(GetSize)(UINT* width, UINT* height) override;
    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) override;
    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) override;
    STDMETHOD(CopyPalette)(IWICPalette* palette) override;
    // A row libjpeg fails on fails the call: no stale rows are handed out.
    // libjpeg's reason, or that the scans ran past the bound, is left for
    // the caller (see SourceError.h).
    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override;

    // Decodes started in the process (a first and every one from the start
    // again), so tests and benches can tell how often an image was decoded.
    static LONG GetDecodeCount();

    std::shared_ptr<CIjgLoader> m_loader;
    int m_width = 0;
    int m_height = 0;
    int m_components = 0;  // bytes of one output pixel
    double m_dpiX = 0;     // 0: the file gives no resolution
    double m_dpiY = 0;
    int m_rowsRead = 0;

private:
    HRESULT CopyRows(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer);
    HRESULT Restart();
    HRESULT ReadRows(BYTE* first, size_t stride, int count);
    HRESULT SkipRows(int count);
};

// A source over the JPEG data of the stream (leading data skipped), reduced by
// 2^shift (shift 0 to 3). Throws IDS_WIC_FAILED_CREATE_DECODER_STREAM when
// libjpeg cannot read the header, IDS_FAILED_CREATE_COM_OBJECT /
// IDS_FAILED_CAST_COM_OBJECT.
void CreateIjgSource(IStream* stream, UINT shift, ATL::CComPtr<IWICBitmapSource>& out);

// What libjpeg's header pass finds in a JPEG besides the pixels.
struct CJpegHeader
{
    std::vector<BYTE> iccProfile;  // the embedded colour profile; empty for none
    std::string exif;              // the EXIF block from its TIFF header on; empty for none
};

// Reads the header of the JPEG data of the stream (leading data skipped);
// false when libjpeg cannot read it. Decodes no pixels.
bool ReadJpegHeader(IStream* stream, CJpegHeader& header);

// Where the JPEG data starts: after a Photoshop "JPEG8BIM" block or a
// 512-byte Macintosh header; 0 when no start marker is found. The stream is
// left where it was.
HRESULT FindJpegStart(IStream* stream, UINT32& offset);

}  // namespace wic
