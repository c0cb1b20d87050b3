#pragma once

#include <windows.h>

#include <cstdint>

// What a decode may be asked to make. Sizes and counts read from a file are
// checked against these before anything is allocated for them, so that a
// header that lies is an error on that file rather than a gigabyte.

// The largest pixel buffer of one image or frame (1 GiB: 16384 x 16384 at 4
// bytes a pixel).
constexpr uint64_t kMaxImageBytes = uint64_t{1} << 30;
// The most pixels one byte of a file can stand for. Deflate packs at most
// 1,032 bytes into one (8,256 one-bit pixels), LZW and a JPEG's DC-only scan
// less; twice the largest leaves room.
constexpr uint64_t kMaxPixelsPerByte = 16384;
// The largest encoded file a decoder can be asked to read: an image of
// kMaxImageBytes stored without compression (a BMP or TIFF), with a
// sixteenth more for its headers, colour table, row padding and metadata.
// Bytes that expand beyond it are no image any decoder would accept.
constexpr uint64_t kMaxEncodedImageBytes = kMaxImageBytes + kMaxImageBytes / 16;

// Throws IDS_IMAGE_TOO_LARGE "Image is too large" when width x height pixels
// of bytesPerPixel bytes exceed kMaxImageBytes; negative sides count as their
// magnitude.
void CheckImageBytes(int64_t width, int64_t height, uint64_t bytesPerPixel);
// The same for an image decoded reduced by 2^shift on each side (rounded up).
void CheckReducedImageBytes(uint64_t width, uint64_t height, unsigned shift);
// Throws IDS_IMAGE_SIZE_BEYOND_FILE when fileBytes cannot hold width x height
// pixels.
void CheckImageFitsFile(int64_t width, int64_t height, uint64_t fileBytes);
// Throws IDS_FRAME_COUNT_BEYOND_FILE when fileBytes cannot hold frameCount
// frames of at least bytesPerFrame bytes each.
void CheckFrameCountFitsFile(uint64_t frameCount, uint64_t bytesPerFrame, uint64_t fileBytes);

// Whether an error is one of those above: the file lies, and no other
// decoder is to be tried on it.
bool IsImageLimitError(UINT id);
