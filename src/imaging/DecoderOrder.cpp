#include "imaging/DecoderOrder.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Terminable.h"
#include "imaging/DeclaredImageSize.h"
#include "imaging/DecoderSignature.h"
#include "imaging/ImageDecoderLibPng.h"
#include "imaging/ImageDecoderSpi.h"
#include "imaging/ImageDecoderWicIjg.h"
#include "imaging/ImageLimits.h"
#include "imaging/ImageStream.h"
#include "imaging/PngChunks.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <optional>

namespace {

std::shared_ptr<CImageDecoder> NewAnimatedPngDecoder()
{
    auto decoder = std::make_shared<CImageDecoderLibPng>();
    decoder->SetAnimatedOnly(true);
    return decoder;
}

std::shared_ptr<CImageDecoder> NewWicIjgDecoder()
{
    return std::make_shared<CImageDecoderWicIjg>();
}

std::shared_ptr<CImageDecoder> NewSpiDecoder()
{
    return std::make_shared<CImageDecoderSpi>();
}

// Tried in turn, each on the stream where the one before left it: they
// restore its position when they fail. A still PNG is left to WIC; libpng
// is only needed for the frames of an animation, which WIC does not see.
// A decoder is tried only when the file's bytes match what it claims, so a
// file no decoder reads goes straight to the last resort.
struct CTriedDecoder
{
    std::shared_ptr<CImageDecoder> (*create)();
    bool (*claims)(IStream* stream);
};
constexpr CTriedDecoder kTriedDecoders[] = {
    {&NewAnimatedPngDecoder, &IsPngSignature},
    {&NewWicIjgDecoder, &IsClaimedByWicDecoder},
};

}  // namespace

std::shared_ptr<CImageDecoder> OpenImageDecoder(const std::wstring& name, IStream* stream, CTerminable* canceller)
{
    CheckCancelled(canceller);
    SeekStream(stream, 0, STREAM_SEEK_SET);
    // Before any decoder: WIC may decode the whole image as it opens it.
    CheckDeclaredImageSize(stream);
    // The platform's PNG decoder would read a text or profile chunk whole,
    // however far it inflates; libpng is told to skip them.
    if (IsPngSignature(stream) && CheckPngChunks(stream)) {
        auto decoder = std::make_shared<CImageDecoderLibPng>();
        decoder->CreateFromStream(name, stream, canceller);
        return decoder;
    }
    // The error of the first decoder that claimed the file: where no
    // plug-in reads it either, that is the reason, not "Not implemented". A
    // decoder that answers "not mine" (the animated-PNG decoder on a still
    // PNG) claimed nothing.
    std::optional<my::CException> claimedError;
    for (const CTriedDecoder& tried : kTriedDecoders) {
        if (!tried.claims(stream))
            continue;
        std::shared_ptr<CImageDecoder> decoder = tried.create();
        try {
            decoder->CreateFromStream(name, stream, canceller);
            return decoder;
        } catch (const my::CException& e) {
            // A header that lies is the file's error, not a format another
            // decoder may read (an animation's default image, say).
            if (IsImageLimitError(e.m_id) || e.m_id == IDS_TERMINATED_BY_USER)
                throw;
            if (!claimedError && !IsNoDecoderError(e.m_id, e.m_hr))
                claimedError = e;
        } catch (...) {
            // The next decoder may read it.
        }
    }
    // The last resort, whose error is the load error.
    CheckCancelled(canceller);
    SeekStream(stream, 0, STREAM_SEEK_SET);
    CheckCancelled(canceller);
    std::shared_ptr<CImageDecoder> decoder = NewSpiDecoder();
    try {
        decoder->CreateFromStream(name, stream, canceller);
    } catch (const my::CException& e) {
        if (claimedError && IsNoDecoderError(e.m_id, e.m_hr))
            throw *claimedError;
        throw;
    }
    return decoder;
}

void CheckClaimedByADecoder(const std::wstring& name, IStream* stream, const CTerminable* canceller)
{
    CheckCancelled(canceller);
    for (const CTriedDecoder& tried : kTriedDecoders) {
        if (tried.claims(stream))
            return;
    }
    if (!CImageDecoderSpi::Claims(GetImagePlugIns(), name, stream, canceller))
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, E_NOTIMPL);
}

bool IsNoDecoderError(UINT id, HRESULT hr)
{
    return id == IDS_WIC_FAILED_CREATE_DECODER_STREAM && hr == E_NOTIMPL;
}
