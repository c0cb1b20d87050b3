#pragma once

#include <objidl.h>
#include <wincodec.h>

#include <string>

class CTerminable;

// The one interface through which every image is read, whatever decodes it:
// a stream in, one bitmap source per frame out. Every out parameter receives
// a reference the caller releases.
class CImageDecoder
{
public:
    virtual ~CImageDecoder() = default;

    virtual void CreateFromStream(const std::wstring& name, IStream* stream, CTerminable* canceller) = 0;
    // Releases the stream, the codec and every frame and reader held.
    virtual void Finalize() = 0;
    virtual UINT GetFrameCount();
    // The largest s for which GetFrame can decode frames reduced by 2^s.
    virtual int GetMaxScaleShift();
    virtual void GetFrame(UINT index, UINT scaleShift, IWICBitmapSource** frame);
    virtual void GetThumbnail(UINT index, IWICBitmapSource** thumbnail);
    // Releases *context and sets it anew; it may stay null.
    virtual void GetColorContext(UINT index, IWICColorContext** context);
    virtual void GetFrameMetadataReader(UINT index, IWICMetadataQueryReader** reader);
    virtual void GetMetadataReader(IWICMetadataQueryReader** reader);
};

// Errors of the decoders: messages naming a frame carry its number (index + 1)
// and the untrimmed system text of hr; the others the HRESULT itself.
[[noreturn]] void ThrowFrameError(UINT id, UINT index, HRESULT hr);
