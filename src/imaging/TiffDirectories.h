#pragma once

#include <objidl.h>
#include <windows.h>

#include <cstdint>

// The directories (IFDs) of a TIFF file are a chain of offsets the file
// itself gives, with further chains hanging off some tags (sub-images, EXIF,
// GPS). A chain that leads back to a directory already met has no end: the
// platform's TIFF reader follows it until its own count runs out and then
// fails where it cannot recover. Such a file is refused before any decoder
// sees it. Directories shared by several pages or sub-directories are no
// loop: cameras and editors write one EXIF block for all pages.

// The most directories one file may hold, sub-directories included.
constexpr uint32_t kMaxTiffDirectories = 16384;
// The most pages (directories of the main chain) one file may hold: Wine's
// TIFF reader fails on a null pointer, killing the process, when the first
// page's metadata is asked for in a file of more than 4,096.
constexpr uint32_t kMaxTiffPages = 4096;

// True when the bytes start a TIFF header (classic or BigTIFF, either byte
// order).
bool IsTiffHeader(const BYTE* head, ULONG count);

// Walks every directory of the TIFF file in the stream (its position is
// kept) and checks each one's stated width and height against the image
// limits. Throws IDS_TIFF_DIRECTORY_LOOP when the main chain leads back to
// a page it met or a sub-directory to a directory above it,
// IDS_TIFF_TOO_MANY_PAGES past kMaxTiffPages,
// IDS_TIFF_TOO_MANY_DIRECTORIES past kMaxTiffDirectories,
// IDS_IMAGE_TOO_LARGE for a size no memory could hold. A directory that
// cannot be read ends its chain: the decoder reports that file as it would.
void CheckTiffDirectories(IStream* stream);
