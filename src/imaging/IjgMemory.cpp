// libjpeg's system-dependent memory functions, which its memory manager
// calls for every pool it allocates: this program's own in place of the
// library's plain malloc and free, so that the large ones (a progressive
// JPEG's coefficients, sample rows) come from the decoding thread's arena
// (DecodeArena.h). Their backing store is the compact one of a reduced
// decode (IjgCoefficientStore.h); other decompressions have none, like the
// library's own: an image that does not fit in memory, or in a limit set by
// the caller through max_memory_to_use, fails with libjpeg's error. The
// imaging library makes every program that links it take these
// (imaging/CMakeLists.txt), else the library's own would be linked silently.

#include "imaging/DecodeArena.h"
#include "imaging/IjgCoefficientStore.h"

#include <cstdio>
#include <cstdlib>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

struct backing_store_struct;

extern "C" {

void* jpeg_get_small(j_common_ptr, size_t size)
{
    return std::malloc(size);
}

void jpeg_free_small(j_common_ptr, void* object, size_t)
{
    std::free(object);
}

void* jpeg_get_large(j_common_ptr, size_t size)
{
    return TakeArenaBlock(size);
}

void jpeg_free_large(j_common_ptr, void* object, size_t)
{
    GiveArenaBlock(object);
}

size_t jpeg_mem_available(j_common_ptr cinfo, size_t minBytesNeeded, size_t maxBytesNeeded, size_t alreadyAllocated)
{
    if (KeepsCoefficientsCompactly(cinfo))
        return CompactStripBytes(minBytesNeeded);
    const long limit = cinfo->mem->max_memory_to_use;
    if (limit <= 0)
        return maxBytesNeeded;
    return static_cast<size_t>(limit) > alreadyAllocated ? static_cast<size_t>(limit) - alreadyAllocated : 0;
}

void jpeg_open_backing_store(j_common_ptr cinfo, backing_store_struct* info, long totalBytesNeeded)
{
    if (!KeepsCoefficientsCompactly(cinfo))
        ERREXIT(cinfo, JERR_NO_BACKING_STORE);
    OpenCompactStore(cinfo, info, totalBytesNeeded);
}

long jpeg_mem_init(j_common_ptr)
{
    // No limit unless the caller sets one.
    return 0;
}

void jpeg_mem_term(j_common_ptr)
{
}

}  // extern "C"
