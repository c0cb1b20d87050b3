#include "imaging/ImageDecoderWicIjg.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/Terminable.h"
#include "imaging/GifMetadataReader.h"
#include "imaging/IjgSource.h"
#include "imaging/WicColorContext.h"
#include "imaging/WicFactory.h"

#include <climits>

void CImageDecoderWicIjg::CreateFromStream(const std::wstring&, IStream* stream, CTerminable* canceller)
{
    Finalize();
    m_stream = stream;
    CheckCancelled(canceller);
    HRESULT hr = stream ? wic::GetImagingFactory()->CreateDecoderFromStream(stream, nullptr,
                                                                              WICDecodeMetadataCacheOnDemand, &m_decoder)
                        : E_POINTER;
    if (FAILED(hr))
        throw my::CException(53975, hr);
    CheckCancelled(canceller);
    hr = m_decoder->GetContainerFormat(&m_containerFormat);
    if (FAILED(hr))
        throw my::CException(53967, hr);
    m_isJpeg = IsEqualGUID(m_containerFormat, GUID_ContainerFormatJpeg) != 0;
    m_isGif = IsEqualGUID(m_containerFormat, GUID_ContainerFormatGif) != 0;
}

void CImageDecoderWicIjg::Finalize()
{
    m_decoder.Release();
    m_stream.Release();
    m_isJpeg = false;
    m_isGif = false;
}

UINT CImageDecoderWicIjg::GetFrameCount()
{
    UINT count = 0;
    const HRESULT hr = m_decoder ? m_decoder->GetFrameCount(&count) : E_HANDLE;
    if (FAILED(hr))
        throw my::CException(53976, hr);
    return count;
}

int CImageDecoderWicIjg::GetMaxScaleShift()
{
    return m_isJpeg ? 3 : 0;
}

void CImageDecoderWicIjg::GetWicFrame(UINT index, ATL::CComPtr<IWICBitmapFrameDecode>& frame)
{
    frame.Release();
    const HRESULT hr = m_decoder ? m_decoder->GetFrame(index, &frame) : E_HANDLE;
    if (FAILED(hr))
        ThrowFrameError(53978, index, hr);
}

void CImageDecoderWicIjg::GetFrame(UINT index, UINT scaleShift, IWICBitmapSource** frame)
{
    ATL::CComPtr<IWICBitmapSource> source;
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
    ATL::CComPtr<IWICBitmapFrameDecode> decoded;
    GetWicFrame(index, decoded);
    const HRESULT hr = decoded->GetThumbnail(thumbnail);
    if (FAILED(hr))
        ThrowFrameError(53979, index, hr);
}

void CImageDecoderWicIjg::GetColorContext(UINT index, IWICColorContext** context)
{
    if (*context) {
        (*context)->Release();
        *context = nullptr;
    }
    ATL::CComPtr<IWICBitmapFrameDecode> decoded;
    GetWicFrame(index, decoded);
    ATL::CComPtr<IWICColorContext> found;
    wic::GetFrameColorContext(found, decoded);
    *context = found.Detach();
}

void CImageDecoderWicIjg::GetMetadataReader(IWICMetadataQueryReader** reader)
{
    ATL::CComPtr<IWICMetadataQueryReader> found;
    if (m_isGif) {
        wic::CreateGifMetadataReader(m_stream, -1, found);
    } else {
        const HRESULT hr = m_decoder ? m_decoder->GetMetadataQueryReader(&found) : E_HANDLE;
        if (FAILED(hr))
            throw my::CException(53992, hr);
    }
    *reader = found.Detach();
}

void CImageDecoderWicIjg::GetFrameMetadataReader(UINT index, IWICMetadataQueryReader** reader)
{
    ATL::CComPtr<IWICMetadataQueryReader> found;
    if (m_isGif) {
        if (index > static_cast<UINT>(INT_MAX))
            ThrowCastError(L"UINT", L"int", ToDecString(index));
        wic::CreateGifMetadataReader(m_stream, static_cast<int>(index), found);
    } else {
        ATL::CComPtr<IWICBitmapFrameDecode> decoded;
        GetWicFrame(index, decoded);
        const HRESULT hr = decoded->GetMetadataQueryReader(&found);
        if (FAILED(hr))
            ThrowFrameError(53993, index, hr);
    }
    *reader = found.Detach();
}
