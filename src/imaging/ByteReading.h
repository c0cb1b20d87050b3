#pragma once

#include <objidl.h>
#include <windows.h>

#include <cstdint>

// Reading the fields of a file's own structures before a decoder sees them.

// A 32-bit field stored most significant byte first (PNG chunks, ICC profiles).
inline uint32_t ReadBigEndian32(const BYTE* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Whether the stream held all the bytes asked for; a short read is a file
// that ends early.
inline bool ReadExactly(IStream* stream, void* buffer, ULONG count)
{
    ULONG read = 0;
    return SUCCEEDED(stream->Read(buffer, count, &read)) && read == count;
}
