#pragma once

#include <objidl.h>
#include <windows.h>

#include <cstdint>

// The directories (IFDs) of a TIFF file are a chain of offsets the file
// itself gives, with further chains hanging off some tags (sub-images, EXIF,
// GPS). A chain that leads back to a directory already met has no end: the
// platform's TIFF reader follows it until its own count runs out and then
// fails where it cannot recover. Such a file is refused before any decoder
// sees it.

// The most directories one file may hold, sub-directories included.
constexpr uint32_t kMaxTiffDirectories = 16384;

// True when the bytes start a TIFF header (classic or BigTIFF, either byte
// order).
bool IsTiffHeader(const BYTE* head, ULONG count);

// Walks every directory of the TIFF file in the stream (its position is
// kept) and checks each one's stated width and height against the image
// limits. Throws IDS_TIFF_DIRECTORY_LOOP when a chain leads back to a
// directory it met, IDS_TIFF_TOO_MANY_DIRECTORIES past kMaxTiffDirectories,
// IDS_IMAGE_TOO_LARGE for a size no memory could hold. A directory that
// cannot be read ends its chain: the decoder reports that file as it would.
void CheckTiffDirectories(IStream* stream);
