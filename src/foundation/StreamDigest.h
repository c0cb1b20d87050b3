#pragma once

#include <windows.h>
#include <objidl.h>

#include <string>

// Where ComputeStreamDigest takes its sample from a stream that is at least
// one sample long.
enum class DigestSampleAt { START = 0, END = 1, MIDDLE = 2, CURRENT = 3 };

// The per-file database key: the stream's size and the MD5 digest (16 raw
// bytes) of one sample, or of the whole stream when it is shorter. A stream
// of 0 bytes leaves the digest empty and size unchanged. Throws my::CException.
void ComputeStreamDigest(std::string& digest, LONGLONG& size, IStream* stream, size_t sampleSize,
                         DigestSampleAt where);

// The 16-byte MD5 digest of bytes, through CryptoAPI. Throws my::CException.
void ComputeMd5(std::string& digest, const std::string& bytes);
