#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/MetadataReaderImpl.h"

#include <wincodec.h>

#include <functional>
#include <string>

namespace wic {

// Hands out WIC's own frame metadata reader of the JPEG; made when asked.
using WicReaderSource = std::function<HRESULT(ATL::CComPtr<IWICMetadataQueryReader>& out)>;

// The frame metadata of a JPEG without WIC's decoder, under WIC's JPEG query
// names: the EXIF orientation comes from the header pass, a name under no
// block a JPEG frame holds is not found, and any other name goes to WIC's
// own reader, made the first time one is asked for.
class CJpegMetadataReader : public CMetadataReaderImpl
{
public:
    CJpegMetadataReader();

    STDMETHOD(GetMetadataByName)(LPCWSTR name, PROPVARIANT* value) override;
    STDMETHOD(GetEnumerator)(IEnumString** names) override;

    USHORT m_orientation = 0;  // 0: the EXIF block gives none
    WicReaderSource m_wicReader;

private:
    HRESULT GetWicReader();

    ATL::CComPtr<IWICMetadataQueryReader> m_wic;
};

void CreateJpegMetadataReader(USHORT orientation, WicReaderSource wicReader,
                              ATL::CComPtr<IWICMetadataQueryReader>& out);

// The orientation (1 to 8) in an EXIF block (from its TIFF header on), read
// by the platform's IFD metadata reader; 0 when the block has none or
// cannot be read.
USHORT ReadExifOrientation(const std::string& exif);

// The JPEG that an EXIF block (from its TIFF header on) embeds as its
// thumbnail, found through the platform's IFD metadata reader; empty when
// the block has none or its offsets lie outside it.
std::string ReadExifThumbnail(const std::string& exif);

// The EXIF colour space the platform's JPEG frame reports as its colour
// context when the file embeds no profile: 1 (sRGB) for ColorSpace 1, 2
// (Adobe RGB) for ColorSpace 2 or for an uncalibrated one (0xFFFF) whose
// interoperability index is "R03", as cameras write Adobe RGB; 0 for none.
UINT ReadExifColorSpace(const std::string& exif);

}  // namespace wic
