#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/MetadataReaderImpl.h"

#include <objidl.h>
#include <wincodec.h>

#include <string>
#include <vector>

namespace wic {

// GIF metadata read from the file's own blocks, under WIC's GIF query names:
// the logical screen and an application extension for the container (index
// -1), the graphic control extension and image descriptor for a frame.
class CGifMetadataReader : public CMetadataReaderImpl
{
public:
    CGifMetadataReader();

    STDMETHOD(GetMetadataByName)(LPCWSTR name, PROPVARIANT* value) override;

    int m_index = -1;
    std::string m_header;                // header and global colour table
    std::vector<std::string> m_appData;  // the loop (else first) application extension's sub-blocks
    std::string m_imageDescriptor;       // descriptor, local colour table, LZW code size
    std::string m_graphicControl;        // first sub-block of the graphic control extension

private:
    HRESULT GetContainerValue(LPCWSTR name, PROPVARIANT* value) const;
    HRESULT GetFrameValue(LPCWSTR name, PROPVARIANT* value) const;
};

// Parses the stream for the container (index -1) or frame index and leaves the
// stream where it was. Throws IDS_FAILED_READ_IMAGE for what is not GIF or
// lacks the frame, IDS_FAILED_READ_STREAM-IDS_FAILED_SEEK_STREAM for stream
// failures, IDS_FAILED_CREATE_COM_OBJECT/IDS_FAILED_CAST_COM_OBJECT.
void CreateGifMetadataReader(IStream* stream, int index, ATL::CComPtr<IWICMetadataQueryReader>& out);

}  // namespace wic
