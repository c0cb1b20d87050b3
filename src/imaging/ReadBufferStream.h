#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/ReadBuffer.h"

#include <objidl.h>
#include <windows.h>

#include <memory>

class CReadBufferFill;

// A buffer of size bytes for the calling thread: its spare one (its decoding
// arena's, see DecodeArena.h, else its own) when no stream holds it any more
// and it is large enough, else a new one, kept as the spare when it is at most
// kSpareReadBufferLimit bytes. Every page of a new buffer costs a fault when
// it is first touched; for a photograph that cost rivals its reduced decode,
// so whatever fills a buffer brings its pages in first (CReadBuffer::Prefault)
// as far as it fills it. Throws std::bad_alloc.
std::shared_ptr<CReadBuffer> TakeReadBuffer(size_t size);
constexpr size_t kSpareReadBufferLimit = 16 * 1024 * 1024;

// A read-only, seekable stream over the buffer's bytes, which it holds.
void CreateReadBufferStream(ATL::CComPtr<IStream>& out, std::shared_ptr<const CReadBuffer> buffer);
// The same over a buffer that the stream's reads, and its clones', have the
// fill bring from the file as far as they reach.
void CreateFileReadBufferStream(ATL::CComPtr<IStream>& out, std::shared_ptr<const CReadBuffer> buffer,
                                std::shared_ptr<CReadBufferFill> fill);
