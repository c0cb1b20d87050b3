#include "imaging/ImageDecoder.h"

#include "foundation/Exception.h"

void ThrowFrameError(UINT id, UINT index, HRESULT hr)
{
    std::wstring hrText;
    GetHresultText(hrText, hr);
    throw my::CException(id, ToDecString(index + 1), hrText);
}

UINT CImageDecoder::GetFrameCount()
{
    return 1;
}

int CImageDecoder::GetMaxScaleShift()
{
    return 0;
}

void CImageDecoder::GetFrame(UINT index, UINT, IWICBitmapSource**)
{
    ThrowFrameError(53978, index, E_NOTIMPL);
}

void CImageDecoder::GetThumbnail(UINT index, IWICBitmapSource**)
{
    ThrowFrameError(53979, index, E_NOTIMPL);
}

void CImageDecoder::GetColorContext(UINT, IWICColorContext**)
{
    throw my::CException(53989, E_NOTIMPL);
}

void CImageDecoder::GetFrameMetadataReader(UINT index, IWICMetadataQueryReader**)
{
    ThrowFrameError(53993, index, E_NOTIMPL);
}

void CImageDecoder::GetMetadataReader(IWICMetadataQueryReader**)
{
    throw my::CException(53992, E_NOTIMPL);
}
