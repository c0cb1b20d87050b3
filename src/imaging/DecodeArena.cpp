#include "imaging/DecodeArena.h"

#include "imaging/PrefaultPages.h"
#include "imaging/ReadBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <windows.h>

// One task's large blocks, laid one after another in address space reserved
// once, whose pages are committed as the blocks first reach them and stay
// until the slab is freed: a slab that grows keeps the pages it has.
struct CDecodeSlab
{
    std::mutex lock;
    unsigned char* base = nullptr;  // guarded by lock, as is every field below
    size_t committed = 0;
    size_t used = 0;
    size_t liveBlocks = 0;
    // Its task ended with blocks out: the last one given back frees it.
    bool abandoned = false;
};

namespace {

// Each block starts with the slab it belongs to, so that any thread can give
// it back; the header keeps the block's own alignment at 16 bytes.
struct alignas(16) BlockHeader
{
    CDecodeSlab* slab;
    bool inSlab;
};

constexpr size_t kGranule = 64 * 1024;
// The address space a slab reserves: the coefficients of a progressive JPEG
// of 180 megapixels in full colour.
// Blocks beyond it are made on their own.
constexpr size_t kSlabReserve = size_t{1} << 30;
// One slab a task running at once at most.
constexpr size_t kMaxKeptSlabs = 16;
// A block serves a request of at least this fraction of its size: a small
// request must not take a buffer a large one needs next.
constexpr size_t kMaxWaste = 4;
// One read buffer and one frame buffer a task at most.
constexpr size_t kMaxKeptReadBuffers = 16;
constexpr size_t kMaxKeptFrameBuffers = 16;

// The calling thread's set and its scope's slab; only that thread reads or
// changes them.
thread_local CDecodeArenas* t_arenas = nullptr;
thread_local CDecodeSlab* t_slab = nullptr;

BlockHeader* HeaderOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
}

// Below a granule a block is the heap's own business: the heap reuses small
// blocks without mapping them anew.
bool IsSmall(size_t size)
{
    return size < kGranule;
}

size_t RoundUp(size_t size, size_t granule)
{
    return (size + granule - 1) / granule * granule;
}

// The bytes a block of size takes in a slab, header included; 0 when the
// size is beyond any block.
size_t SpanFor(size_t size)
{
    if (size > static_cast<size_t>(-1) / 2)
        return 0;
    return sizeof(BlockHeader) + RoundUp(size, alignof(BlockHeader));
}

void* NewBlock(size_t size, CDecodeSlab* slab)
{
    const size_t span = SpanFor(size);
    auto* header = span ? static_cast<BlockHeader*>(std::malloc(span)) : nullptr;
    if (!header)
        return nullptr;
    *header = {slab, false};
    return header + 1;
}

void DeleteSlab(CDecodeSlab* slab)
{
    if (slab->base)
        ::VirtualFree(slab->base, 0, MEM_RELEASE);
    delete slab;
}

// Commits the slab's pages up to end bytes; false when it cannot.
bool CommitUpTo(CDecodeSlab& slab, size_t end)
{
    if (end <= slab.committed)
        return true;
    if (!slab.base || end > kSlabReserve)
        return false;
    const size_t committed = std::min(RoundUp(end, kGranule), kSlabReserve);
    if (!::VirtualAlloc(slab.base + slab.committed, committed - slab.committed, MEM_COMMIT, PAGE_READWRITE))
        return false;
    // The block is about to be filled: libjpeg clears a progressive image's
    // coefficients whole.
    PrefaultPages(slab.base + slab.committed, committed - slab.committed);
    slab.committed = committed;
    return true;
}

// The slab's next block, else one made on its own and counted against it.
void* TakeSlabBlock(CDecodeSlab& slab, size_t size)
{
    const size_t span = SpanFor(size);
    if (!span)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(slab.lock);
        if (span <= kSlabReserve - slab.used && CommitUpTo(slab, slab.used + span)) {
            auto* header = reinterpret_cast<BlockHeader*>(slab.base + slab.used);
            *header = {&slab, true};
            slab.used += span;
            ++slab.liveBlocks;
            return header + 1;
        }
    }
    void* block = NewBlock(size, &slab);
    if (block) {
        std::lock_guard<std::mutex> lock(slab.lock);
        ++slab.liveBlocks;
    }
    return block;
}

// Returns true when the slab is to be deleted. With every block given back
// the slab starts over.
bool GiveSlabBlock(CDecodeSlab& slab, BlockHeader* header)
{
    std::lock_guard<std::mutex> lock(slab.lock);
    if (!header->inSlab)
        std::free(header);
    if (slab.liveBlocks > 0 && --slab.liveBlocks > 0)
        return false;
    slab.used = 0;
    return slab.abandoned;
}

template <class T>
T TakeOut(std::vector<T>& items, typename std::vector<T>::iterator it)
{
    T item = std::move(*it);
    *it = std::move(items.back());
    items.pop_back();
    return item;
}

bool IsFree(const std::shared_ptr<CReadBuffer>& buffer)
{
    return buffer.use_count() == 1;
}

// What a kept buffer holds when no one else holds it; 0 while in use. Kept
// frame buffers are all free.
size_t FreeCapacity(const std::shared_ptr<CReadBuffer>& buffer)
{
    return IsFree(buffer) ? buffer->capacity : 0;
}

size_t FreeCapacity(const std::vector<unsigned char>& bits)
{
    return bits.capacity();
}

// The largest free buffer whose capacity is below size, else the end: the
// one a larger buffer about to be made outgrows.
template <class T>
typename std::vector<T>::iterator LargestFreeBelow(std::vector<T>& buffers, size_t size)
{
    auto smaller = buffers.end();
    size_t largest = 0;
    for (auto it = buffers.begin(); it != buffers.end(); ++it) {
        const size_t capacity = FreeCapacity(*it);
        if (capacity > largest && capacity < size) {
            smaller = it;
            largest = capacity;
        }
    }
    return smaller;
}

// The calling thread's scope has its slab, taken for about need bytes;
// false when memory is short.
bool HasSlab(size_t need)
{
    try {
        if (!t_slab)
            t_slab = t_arenas->TakeSlab(need);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

CDecodeArenas::CDecodeArenas() = default;

CDecodeArenas::~CDecodeArenas()
{
    Clear();
}

void CDecodeArenas::Clear()
{
    std::vector<CDecodeSlab*> slabs;
    std::vector<std::shared_ptr<CReadBuffer>> readBuffers;
    std::vector<std::vector<unsigned char>> frameBuffers;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        slabs.swap(m_slabs);
        readBuffers.swap(m_readBuffers);
        frameBuffers.swap(m_frameBuffers);
    }
    for (CDecodeSlab* slab : slabs)
        DeleteSlab(slab);
}

size_t CDecodeArenas::GetKeptBytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t bytes = 0;
    for (CDecodeSlab* slab : m_slabs)
        bytes += slab->committed;
    for (const auto& buffer : m_readBuffers) {
        if (IsFree(buffer))
            bytes += buffer->capacity;
    }
    for (const auto& bits : m_frameBuffers)
        bytes += bits.capacity();
    return bytes;
}

CDecodeSlab* CDecodeArenas::TakeSlab(size_t need)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_slabs.empty()) {
            // Ordered by fit: those that hold the need, smallest first, then
            // the others, largest first.
            const auto fitsBetter = [need](CDecodeSlab* a, CDecodeSlab* b) {
                const bool aHolds = a->committed >= need;
                if (aHolds != (b->committed >= need))
                    return aHolds;
                return aHolds ? a->committed < b->committed : a->committed > b->committed;
            };
            return TakeOut(m_slabs, std::min_element(m_slabs.begin(), m_slabs.end(), fitsBetter));
        }
    }
    auto* slab = new CDecodeSlab;
    slab->base = static_cast<unsigned char*>(::VirtualAlloc(nullptr, kSlabReserve, MEM_RESERVE, PAGE_NOACCESS));
    return slab;
}

void CDecodeArenas::KeepSlab(CDecodeSlab* slab)
{
    {
        std::lock_guard<std::mutex> slabLock(slab->lock);
        if (slab->liveBlocks > 0) {
            slab->abandoned = true;
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_slabs.size() < kMaxKeptSlabs) {
            m_slabs.push_back(slab);
            return;
        }
    }
    DeleteSlab(slab);
}

std::shared_ptr<CReadBuffer> CDecodeArenas::FindReadBuffer(size_t size)
{
    std::shared_ptr<CReadBuffer> outgrown;
    std::lock_guard<std::mutex> lock(m_lock);
    const std::shared_ptr<CReadBuffer>* best = nullptr;
    for (const auto& buffer : m_readBuffers) {
        if (IsFree(buffer) && buffer->capacity >= size && (!best || buffer->capacity < (*best)->capacity))
            best = &buffer;
    }
    // The copy handed out marks it taken for every other caller.
    if (best)
        return *best;
    // The caller makes a larger one, which will take its place: freed first,
    // so that the two never exist at once.
    const auto smaller = LargestFreeBelow(m_readBuffers, size);
    if (smaller != m_readBuffers.end())
        outgrown = TakeOut(m_readBuffers, smaller);
    return nullptr;
}

void CDecodeArenas::KeepReadBuffer(std::shared_ptr<CReadBuffer> buffer)
{
    std::shared_ptr<CReadBuffer> outgrown;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto smaller = LargestFreeBelow(m_readBuffers, buffer->capacity);
    if (smaller != m_readBuffers.end())
        outgrown = std::exchange(*smaller, std::move(buffer));
    else if (m_readBuffers.size() < kMaxKeptReadBuffers)
        m_readBuffers.push_back(std::move(buffer));
}

bool CDecodeArenas::TakeFrameBuffer(size_t size, std::vector<unsigned char>& bits)
{
    std::vector<unsigned char> outgrown;
    std::lock_guard<std::mutex> lock(m_lock);
    auto best = m_frameBuffers.end();
    for (auto it = m_frameBuffers.begin(); it != m_frameBuffers.end(); ++it) {
        const size_t capacity = it->capacity();
        if (capacity >= size && capacity / kMaxWaste <= size &&
            (best == m_frameBuffers.end() || capacity < best->capacity()))
            best = it;
    }
    if (best != m_frameBuffers.end()) {
        bits = TakeOut(m_frameBuffers, best);
        return true;
    }
    // The caller makes a larger one, which will be kept in its place: the
    // kept ones stay about as many as the frames decoded at once.
    const auto smaller = LargestFreeBelow(m_frameBuffers, size);
    if (smaller != m_frameBuffers.end())
        outgrown = TakeOut(m_frameBuffers, smaller);
    return false;
}

void CDecodeArenas::KeepFrameBuffer(std::vector<unsigned char>& bits)
{
    std::vector<unsigned char> taken = std::move(bits);
    bits.clear();
    if (IsSmall(taken.capacity()))
        return;
    taken.clear();
    std::vector<unsigned char> outgrown;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_frameBuffers.size() < kMaxKeptFrameBuffers) {
        m_frameBuffers.push_back(std::move(taken));
        return;
    }
    const auto smallest = std::min_element(m_frameBuffers.begin(), m_frameBuffers.end(),
                                           [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    if (smallest->capacity() < taken.capacity())
        outgrown = std::exchange(*smallest, std::move(taken));
}

CDecodeArenaScope::CDecodeArenaScope(CDecodeArenas* arenas) : m_previous(t_arenas), m_previousSlab(t_slab)
{
    t_arenas = arenas;
    t_slab = nullptr;
}

CDecodeArenaScope::~CDecodeArenaScope()
{
    if (t_slab)
        t_arenas->KeepSlab(t_slab);
    t_arenas = m_previous;
    t_slab = m_previousSlab;
}

CDecodeArenas* GetThreadArenas()
{
    return t_arenas;
}

bool TakeArenaFrameBuffer(size_t size, std::vector<unsigned char>& bits)
{
    try {
        return t_arenas && !IsSmall(size) && t_arenas->TakeFrameBuffer(size, bits);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void PlanArenaBlocks(size_t bytes)
{
    if (t_arenas)
        HasSlab(bytes);
}

void* TakeArenaBlock(size_t size)
{
    if (!t_arenas || IsSmall(size))
        return NewBlock(size, nullptr);
    return HasSlab(size) ? TakeSlabBlock(*t_slab, size) : nullptr;
}

void GiveArenaBlock(void* block)
{
    if (!block)
        return;
    BlockHeader* header = HeaderOf(block);
    if (!header->slab) {
        std::free(header);
        return;
    }
    CDecodeSlab* slab = header->slab;
    if (GiveSlabBlock(*slab, header))
        DeleteSlab(slab);
}
