#pragma once

#include "atl/AtlComPtr.h"

#include <propidl.h>
#include <wincodec.h>

#include <string>

class CImageDecoder;

// Typed metadata queries. The caller owns the PROPVARIANT and clears it
// afterwards.
namespace wic {

// Clears value, then reads name; throws IDS_WIC_FAILED_GET_METADATA_BY_NAME
// when the reader fails and IDS_WIC_IMAGE_METADATA_INVALID_TYPE when the value
// has another type.
bool QueryMetadata(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, VARTYPE type);

// Silent: true only when a value of the type within [minimum, maximum] was
// read.
bool QueryUShort(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, USHORT& out, USHORT minimum,
                 USHORT maximum);
bool QueryByte(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, BYTE& out, BYTE minimum,
               BYTE maximum);
// The same for a number of 16 or 32 bits: our animated-PNG reader gives
// values above 65535 as 32 bits rather than cut them.
bool QueryNumber(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, UINT32& out, UINT32 minimum,
                 UINT32 maximum);

// Silent: the bytes of "/appext/application".
bool QueryAppExtApplication(IWICMetadataQueryReader* reader, std::string& out);
// Whether an application extension's identifier is one whose data carries a
// loop count ("NETSCAPE2.0", "ANIMEXTS1.0").
bool IsLoopApplication(const std::string& identifier);
// Silent: the loop count of "/appext/data", the extension's data sub-blocks
// each after its size byte: the first sub-block of id 1 (id, count low, count
// high).
bool QueryAppExtLoopCount(IWICMetadataQueryReader* reader, int& out);

}  // namespace wic

// The decoder's readers, into a pointer that first releases what it held; the
// decoder's errors (IDS_WIC_FAILED_GET_METADATA_QUERY_READER,
// IDS_WIC_FAILED_GET_FRAME_METADATA_READER) propagate.
void GetImageMetadataReader(CImageDecoder& decoder, ATL::CComPtr<IWICMetadataQueryReader>& out);
void GetFrameMetadataReader(CImageDecoder& decoder, UINT index, ATL::CComPtr<IWICMetadataQueryReader>& out);
