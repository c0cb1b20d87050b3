#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/GifMetadataReader.h"
#include "imaging/ImageDecoder.h"

#include <memory>

namespace wic {
struct CJpegHeader;
}
class CWicDecoderHolder;

// Every format WIC reads. A JPEG is read by libjpeg alone (its pixels at 1/1,
// 1/2, 1/4 or 1/8, its colour profile, or else its EXIF colour space, and
// its EXIF orientation from the header pass); WIC's decoder is made for it only when an answer needs WIC (the
// embedded thumbnail, other metadata), since some WIC decoders decode every
// pixel as soon as they are made. The metadata of a GIF comes from our own
// block parser; frame count, thumbnails and colour contexts of every other
// format from WIC.
class CImageDecoderWicIjg : public CImageDecoder
{
public:
    CImageDecoderWicIjg();
    ~CImageDecoderWicIjg() override;
    CImageDecoderWicIjg(const CImageDecoderWicIjg&) = delete;
    CImageDecoderWicIjg& operator=(const CImageDecoderWicIjg&) = delete;

    void CreateFromStream(const std::wstring& name, IStream* stream, CTerminable* canceller) override;
    void Finalize() override;
    UINT GetFrameCount() override;
    int GetMaxScaleShift() override;
    void GetFrame(UINT index, UINT scaleShift, IWICBitmapSource** frame) override;
    void GetThumbnail(UINT index, IWICBitmapSource** thumbnail) override;
    void GetColorContext(UINT index, IWICColorContext** context) override;
    void GetFrameMetadataReader(UINT index, IWICMetadataQueryReader** reader) override;
    void GetMetadataReader(IWICMetadataQueryReader** reader) override;

    bool IsJpeg() const { return m_isJpeg; }
    bool IsGif() const { return m_isGif; }

    // WIC decoders this class has made in the process, so tests can tell
    // which answers cost one.
    static LONG GetWicDecoderCount();

private:
    bool OpenJpeg(IStream* stream);
    IWICBitmapDecoder* GetWicDecoder();
    void GetWicFrame(UINT index, ATL::CComPtr<IWICBitmapFrameDecode>& frame);
    void CheckJpegFrame(UINT index) const;

    ATL::CComPtr<IStream> m_stream;
    // WIC's decoder, shared with the JPEG metadata readers handed out.
    std::shared_ptr<CWicDecoderHolder> m_decoder;
    GUID m_containerFormat = {};
    bool m_isJpeg = false;
    bool m_isGif = false;
    std::unique_ptr<wic::CJpegHeader> m_jpeg;
    wic::CGifFrameCursor m_gifCursor;
};
