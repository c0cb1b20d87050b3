#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/MetadataReaderImpl.h"

#include <wincodec.h>

#include <memory>

// What libpng reports of an image; the defaults stand when a chunk is absent.
struct CLibPngMetadata
{
    UINT32 m_width = 0;
    UINT32 m_height = 0;
    UINT32 m_resX = 0;  // pixels per unit (pHYs)
    UINT32 m_resY = 0;
    UINT32 m_unitType = 0;
    UINT32 m_numFrames = 1;  // acTL
    UINT32 m_numPlays = 0;   // 0: endless
};

// The fcTL values of one animation frame.
struct CLibPngFrameMetadata
{
    enum : BYTE { DISPOSE_NONE = 0, DISPOSE_BACKGROUND = 1, DISPOSE_PREVIOUS = 2 };
    enum : BYTE { BLEND_SOURCE = 0, BLEND_OVER = 1 };

    UINT32 m_xOffset = 0;
    UINT32 m_yOffset = 0;
    UINT32 m_width = 0;
    UINT32 m_height = 0;
    USHORT m_delayNum = 10;
    USHORT m_delayDen = 100;
    BYTE m_disposeOp = DISPOSE_NONE;
    BYTE m_blendOp = BLEND_SOURCE;
};

namespace wic {

// The animated-PNG records under the GIF container's query names, so that
// both animation formats reach the compositor in one shape; the frame's
// blend operation answers as "/fcTL/BlendOp". Shares the records, which stay
// alive after the decoder is gone.
class CLibPngMetadataReader : public CMetadataReaderImpl
{
public:
    CLibPngMetadataReader();

    STDMETHOD(GetMetadataByName)(LPCWSTR name, PROPVARIANT* value) override;

    int m_index = -1;  // -1: the container reader
    std::shared_ptr<const CLibPngMetadata> m_metadata;
    std::shared_ptr<const CLibPngFrameMetadata> m_frameMetadata;

private:
    HRESULT GetContainerValue(LPCWSTR name, PROPVARIANT* value) const;
    HRESULT GetFrameValue(LPCWSTR name, PROPVARIANT* value) const;
};

// An empty reader (IDS_FAILED_CREATE_COM_OBJECT / IDS_FAILED_CAST_COM_OBJECT);
// the decoder fills its fields.
CLibPngMetadataReader* CreateLibPngMetadataReader(ATL::CComPtr<IWICMetadataQueryReader>& out);

// The ImgDisposal of an APNG dispose operation: what happens to the frame's
// rectangle before the next frame is drawn.
int ApngDisposal(BYTE disposeOp);

}  // namespace wic
