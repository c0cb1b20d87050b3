#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/ImageDecoder.h"
#include "imaging/SusiePlugIn.h"

#include <vector>

// The bytes of a stream, read in steps: first a header block of a fixed size
// (zeros after the end of a shorter file), later the rest.
class SpiFileBuffer
{
public:
    void Start(IStream* stream, size_t headerSize);
    void ReadMore(IStream* stream, ULONGLONG count);
    void ReadRest(IStream* stream) { ReadMore(stream, m_size - m_read); }
    void Clear();

    std::vector<BYTE> m_bytes;
    ULONGLONG m_read = 0;  // bytes of the stream in m_bytes
    ULONGLONG m_size = 0;  // the stream's size
};

// Images through the plug-ins of the plug-in server: one frame, no thumbnail,
// colour context or metadata. Opened once per object.
class CImageDecoderSpi : public CImageDecoder
{
public:
    static constexpr size_t kHeaderSize = 2048;

    // The plug-in list is borrowed and must outlive the decoder.
    explicit CImageDecoderSpi(const CSusiePlugIns& plugIns = GetImagePlugIns()) : m_plugIns(plugIns) {}
    CImageDecoderSpi(const CImageDecoderSpi&) = delete;
    CImageDecoderSpi& operator=(const CImageDecoderSpi&) = delete;

    // IDS_WIC_FAILED_CREATE_DECODER_STREAM when no plug-in supports the file.
    void CreateFromStream(const std::wstring& name, IStream* stream, CTerminable* canceller) override;
    // Whether a plug-in of the list reads a file of the name that starts as
    // the stream does from its start; the stream's position is kept.
    static bool Claims(const CSusiePlugIns& plugIns, const std::wstring& name, IStream* stream,
                       const CTerminable* canceller);
    void Finalize() override;
    void GetFrame(UINT index, UINT scaleShift, IWICBitmapSource** frame) override;

private:
    const CSusiePlugIns& m_plugIns;
    ATL::CComPtr<IStream> m_stream;
    SpiFileBuffer m_data;
    std::shared_ptr<CSusiePlugIn> m_plugIn;
};
