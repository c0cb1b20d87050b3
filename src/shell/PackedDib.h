#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/GlobalMemory.h"
#include "imaging/Img.h"

#include <objidl.h>
#include <windows.h>

// Header sizes of the clipboard's packed DIBs: CF_DIBV5 and CF_DIB.
constexpr DWORD kDibV5HeaderSize = 124;
constexpr DWORD kDibInfoHeaderSize = 40;

// A packed DIB of an RGBA32, RGB24, Monochrome or Binary image (else
// IDS_UNSUPPORTED_IMAGE_FORMAT):
// header, grey or black-and-white table for 8 and 1 bits, rows bottom-up, and
// in the 124-byte header the image's ICC profile behind the rows when asked
// for. A translucent image keeps its alpha (BI_BITFIELDS) when asked to and
// the header has room for masks; otherwise it is laid over the background.
// IDS_FAILED_GLOBAL_ALLOC / IDS_FAILED_GLOBAL_LOCK when the block cannot be
// had.
void BuildPackedDib(CGlobalMemory& block, const CImg& image, DWORD headerSize, bool embedProfile, bool keepAlpha,
                    COLORREF background);

// A memory stream, at its start, holding the packed DIB as a BMP file. Any
// header of 40 bytes or more is read; a block too small for its header and
// colour table is IDS_BAD_CLIPBOARD_DATA_SIZE.
void CreateStreamFromDib(ATL::CComPtr<IStream>& stream, HGLOBAL block);
