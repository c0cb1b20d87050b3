/*
 * Fallbacks for a decoder that overrides only the pure virtual methods: it reports one frame at
 * full size, and asking for a frame, thumbnail, colour context or metadata reader throws with
 * E_NOTIMPL.
 */
#include "imaging/ImageDecoder.h"

#include "foundation/Exception.h"
#include "resources/strings/imaging.h"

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
    // 2^0 is 1, so no reduced decode is offered.
    return 0;
}

void CImageDecoder::GetFrame(UINT index, UINT, IWICBitmapSource**)
{
    // Throws before touching the out parameter, so the caller gets no reference to release.
    ThrowFrameError(IDS_WIC_FAILED_GET_FRAME, index, E_NOTIMPL);
}

void CImageDecoder::GetThumbnail(UINT index, IWICBitmapSource**)
{
    ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_THUMBNAIL, index, E_NOTIMPL);
}

void CImageDecoder::GetColorContext(UINT, IWICColorContext**)
{
    throw my::CException(IDS_WIC_FAILED_CREATE_COLOR_CONTEXT, E_NOTIMPL);
}

void CImageDecoder::GetFrameMetadataReader(UINT index, IWICMetadataQueryReader**)
{
    ThrowFrameError(IDS_WIC_FAILED_GET_FRAME_METADATA_READER, index, E_NOTIMPL);
}

void CImageDecoder::GetMetadataReader(IWICMetadataQueryReader**)
{
    throw my::CException(IDS_WIC_FAILED_GET_METADATA_QUERY_READER, E_NOTIMPL);
}
