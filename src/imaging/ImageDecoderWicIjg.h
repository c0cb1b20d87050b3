#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/ImageDecoder.h"

// Every format WIC reads. The pixels of a JPEG come from libjpeg (which can
// also decode at 1/2, 1/4 and 1/8); the metadata of a GIF from our own block
// parser. Frame count, thumbnails and colour contexts come from WIC.
class CImageDecoderWicIjg : public CImageDecoder
{
public:
    CImageDecoderWicIjg() = default;
    ~CImageDecoderWicIjg() override = default;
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

private:
    void GetWicFrame(UINT index, ATL::CComPtr<IWICBitmapFrameDecode>& frame);

    ATL::CComPtr<IStream> m_stream;
    ATL::CComPtr<IWICBitmapDecoder> m_decoder;
    GUID m_containerFormat = {};
    bool m_isJpeg = false;
    bool m_isGif = false;
};
