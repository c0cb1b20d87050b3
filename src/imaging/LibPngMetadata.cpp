/*
 * Answers metadata queries on a PNG from records held in memory, without parsing the file.
 * CreateLibPngMetadataReader hands out a reader with no records, and until the matching one is set
 * its queries fail with WINCODEC_ERR_UNKNOWNIMAGEFORMAT. The sign of m_index then chooses between
 * the container's record and a frame's, and each name is matched in turn and its value converted
 * on the way out.
 */
#include "imaging/LibPngMetadata.h"

#include "imaging/ComObjectCreate.h"
#include "imaging/ImgInfo.h"

namespace wic {
namespace {

// Hundredths of a second; a denominator of 0 means 100.
UINT32 DelayHundredths(const CLibPngFrameMetadata& frame)
{
    // The numerator already counts hundredths here, and returning it also keeps the division below
    // from dividing by 0.
    if (frame.m_delayDen == 0)
        return frame.m_delayNum;
    // Widened first, the product is at most 65535 * 100 and fits 32 bits. The fraction is dropped:
    // 1/30 s gives 100 / 30 = 3, and 1/1000 s gives 0.
    return static_cast<UINT32>(frame.m_delayNum) * 100 / frame.m_delayDen;
}

}  // namespace

int ApngDisposal(BYTE disposeOp)
{
    switch (disposeOp) {
    case CLibPngFrameMetadata::DISPOSE_BACKGROUND:
        return DISPOSAL_BACKGROUND;
    case CLibPngFrameMetadata::DISPOSE_PREVIOUS:
        return DISPOSAL_PREVIOUS;
    // An operation outside the known values counts as no disposal rather than as an error.
    default:
        return DISPOSAL_NONE;
    }
}

CLibPngMetadataReader::CLibPngMetadataReader() : CMetadataReaderImpl(GUID_ContainerFormatPng) {}

STDMETHODIMP CLibPngMetadataReader::GetMetadataByName(LPCWSTR name, PROPVARIANT* value)
{
    if (!name || !value)
        return E_INVALIDARG;
    return m_index < 0 ? GetContainerValue(name, value) : GetFrameValue(name, value);
}

HRESULT CLibPngMetadataReader::GetContainerValue(LPCWSTR name, PROPVARIANT* value) const
{
    if (!m_metadata)
        return WINCODEC_ERR_UNKNOWNIMAGEFORMAT;
    if (IsQueryName(name, L"/acTL/NumFrames"))
        return SetNumberValue(value, m_metadata->m_numFrames);
    if (IsQueryName(name, L"/acTL/NumPlays"))
        return SetNumberValue(value, m_metadata->m_numPlays);
    return WINCODEC_ERR_PROPERTYNOTFOUND;
}

// The blend operation is its own value: folded into the disposal, it would
// act on the next frame and lose the frame's dispose operation.
HRESULT CLibPngMetadataReader::GetFrameValue(LPCWSTR name, PROPVARIANT* value) const
{
    if (!m_frameMetadata)
        return WINCODEC_ERR_UNKNOWNIMAGEFORMAT;
    const CLibPngFrameMetadata& frame = *m_frameMetadata;
    if (IsQueryName(name, L"/grctlext/Delay"))
        return SetNumberValue(value, DelayHundredths(frame));
    if (IsQueryName(name, L"/grctlext/Disposal"))
        return SetByteValue(value, static_cast<BYTE>(ApngDisposal(frame.m_disposeOp)));
    if (IsQueryName(name, L"/fcTL/BlendOp"))
        return SetByteValue(value, frame.m_blendOp);
    if (IsQueryName(name, L"/imgdesc/Left"))
        return SetNumberValue(value, frame.m_xOffset);
    if (IsQueryName(name, L"/imgdesc/Top"))
        return SetNumberValue(value, frame.m_yOffset);
    if (IsQueryName(name, L"/imgdesc/Width"))
        return SetNumberValue(value, frame.m_width);
    if (IsQueryName(name, L"/imgdesc/Height"))
        return SetNumberValue(value, frame.m_height);
    // A container name such as "/acTL/NumFrames" asked of a frame reader ends here too.
    return WINCODEC_ERR_PROPERTYNOTFOUND;
}

CLibPngMetadataReader* CreateLibPngMetadataReader(ATL::CComPtr<IWICMetadataQueryReader>& out)
{
    return CreateComObject<CLibPngMetadataReader>(out, L"wic::CLibPngMetadataReader",
                                                  L"wic::CLibPngMetadataReader -> IWICMetadataQueryReader");
}

}  // namespace wic
