#pragma once

#include "atl/AtlComPtr.h"
#include "foundation/Terminable.h"
#include "imaging/ImageDecoder.h"
#include "imaging/LibPngMetadata.h"

#include <exception>
#include <memory>
#include <vector>

class CLibPngReader;

// PNG through libpng, every frame of an animated PNG as its own uncomposed
// bitmap source (32bppBGRA, 24bppBGR or 8bppGray). Frames are decoded in order
// on demand and kept until Finalize. Errors of libpng are IDS_LIBPNG_ERROR
// with the place; a cancelled read is IDS_TERMINATED_BY_USER. A frame count or
// size beyond what the file can hold or memory allows fails the open
// (IDS_IMAGE_TOO_LARGE to IDS_FRAME_COUNT_BEYOND_FILE).
class CImageDecoderLibPng : public CImageDecoder, public CCanTerminate
{
public:
    CImageDecoderLibPng() = default;
    ~CImageDecoderLibPng() override;
    CImageDecoderLibPng(const CImageDecoderLibPng&) = delete;
    CImageDecoderLibPng& operator=(const CImageDecoderLibPng&) = delete;

    // Refuses a PNG without an animation control chunk as a file it does not
    // read, IDS_WIC_FAILED_CREATE_DECODER_STREAM with E_NOTIMPL (the load
    // tasks' mode: a still PNG goes to the WIC decoder).
    void SetAnimatedOnly(bool animatedOnly) { m_animatedOnly = animatedOnly; }

    // A failure leaves the stream where it was given.
    void CreateFromStream(const std::wstring& name, IStream* stream, CTerminable* canceller) override;
    void Finalize() override;
    UINT GetFrameCount() override;
    void GetFrame(UINT index, UINT scaleShift, IWICBitmapSource** frame) override;
    void GetThumbnail(UINT index, IWICBitmapSource** thumbnail) override;
    void GetColorContext(UINT index, IWICColorContext** context) override;
    void GetFrameMetadataReader(UINT index, IWICMetadataQueryReader** reader) override;
    void GetMetadataReader(IWICMetadataQueryReader** reader) override;

private:
    // libpng's input: false when the read fails or the work was cancelled.
    friend bool ReadPngInput(CImageDecoderLibPng& decoder, BYTE* data, size_t length);

    void ReadFrame();
    void ReadUntil(UINT index);
    [[noreturn]] void ThrowLibPngError(const wchar_t* place) const;

    bool m_animatedOnly = false;
    // The animation does not show the image outside it: it is read past
    // before the first frame.
    bool m_defaultImageHidden = false;
    ATL::CComPtr<IStream> m_stream;
    std::shared_ptr<CLibPngReader> m_reader;
    GUID m_pixelFormat = {};
    std::shared_ptr<CLibPngMetadata> m_metadata;
    std::vector<ATL::CComPtr<IWICBitmapSource>> m_sources;
    std::vector<std::shared_ptr<const CLibPngFrameMetadata>> m_frameMetadata;
    // The failure of a frame read, which every later read repeats.
    std::exception_ptr m_readFailure;
};
