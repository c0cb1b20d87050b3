#pragma once

#include <objidl.h>
#include <windows.h>

#include <cstdint>

// A PNG file is a list of chunks, each stating its own length. Decoders
// allocate a text or colour-profile chunk whole by that length, and inflate
// a compressed one whole: a length that lies or a chunk that inflates to
// gigabytes costs that much memory before any pixel is read.

// The largest text, profile or EXIF block a decoder is given; larger ones
// (stated or inflated) are not read.
constexpr uint64_t kMaxMetadataBytes = uint64_t{8} << 20;

// Walks the chunks of the PNG file in the stream (its position is kept).
// Throws IDS_PNG_CHUNK_BEYOND_FILE when a chunk before the image data states
// more bytes than follow it; a cut chunk of or after the image data ends the
// walk, the decoder showing what came. True when a text, profile or EXIF chunk holds,
// stated or inflated, more than kMaxMetadataBytes: such a file is read by a
// decoder that skips those chunks.
bool CheckPngChunks(IStream* stream);
