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

// Where the blocks of a frame start. A decoder keeps the one after the frame
// it read last, so that reading its frames in order costs each frame's
// blocks alone rather than those of every frame before, which for an
// animation of 100,000 frames are billions of block reads.
struct CGifFrameCursor
{
    int frame = -1;  // none yet
    ULONGLONG position = 0;
};

// Parses the stream for the container (index -1) or frame index and leaves the
// stream where it was; a cursor at or before the frame is where the search
// starts, and is left after it. Throws IDS_FAILED_READ_IMAGE for what is not
// GIF or lacks the frame, IDS_FAILED_READ_STREAM-IDS_FAILED_SEEK_STREAM for
// stream failures, IDS_FAILED_CREATE_COM_OBJECT/IDS_FAILED_CAST_COM_OBJECT.
void CreateGifMetadataReader(IStream* stream, int index, ATL::CComPtr<IWICMetadataQueryReader>& out,
                             CGifFrameCursor* cursor = nullptr);

}  // namespace wic
