#include "imaging/PrefaultPages.h"

#include <windows.h>

#include <algorithm>

namespace {

constexpr size_t kPage = 4096;
// Within the smallest usual limit on locked memory: a user without
// privileges under Linux may lock 8 MB at a time.
constexpr size_t kLockPiece = size_t{1} << 20;

// Writes one byte of every page. Under Wine a read first probes its buffer by
// reading each page, which maps the shared zero page, and then writes it:
// that copy flushes the page from every processor the process runs on, and
// with the load pool's workers reading at once those flushes cost more than
// the decodes. A page written first is simply given.
void TouchPagesForWrite(BYTE* bytes, size_t size)
{
    for (size_t at = 0; at < size; at += kPage)
        bytes[at] = 0;
}

}  // namespace

// On a virtual machine a page fault costs more than filling the page, and a
// progressive photograph's coefficients take tens of thousands of pages.
// Locking a piece brings all its pages in, writable, in one call; unlocked at
// once, they stay. Where a lock is refused (under Windows a working set too
// small for it), the rest of the pages are written one by one.
void PrefaultPages(void* base, size_t size)
{
    auto* bytes = static_cast<BYTE*>(base);
    size_t at = 0;
    for (; at < size; at += kLockPiece) {
        const size_t piece = std::min(kLockPiece, size - at);
        if (!::VirtualLock(bytes + at, piece))
            break;
        ::VirtualUnlock(bytes + at, piece);
    }
    if (at < size)
        TouchPagesForWrite(bytes + at, size - at);
}
