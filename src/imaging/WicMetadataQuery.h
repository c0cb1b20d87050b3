#pragma once

#include <propidl.h>
#include <wincodec.h>

// Typed metadata queries. The caller owns the PROPVARIANT and clears it
// afterwards.
namespace wic {

// Clears value, then reads name; throws 53996 when the reader fails and
// 53997 when the value has another type.
bool QueryMetadata(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, VARTYPE type);

// Silent: true only when a value of the type within [minimum, maximum] was read.
bool QueryUShort(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, USHORT& out, USHORT minimum,
                 USHORT maximum);
bool QueryByte(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, BYTE& out, BYTE minimum,
               BYTE maximum);

}  // namespace wic
