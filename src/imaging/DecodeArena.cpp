#include "imaging/DecodeArena.h"

#include "imaging/ReadBufferStream.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Each block starts with its capacity, so that any thread can keep or free
// it, and the task that last gave it back; the header keeps the block's own
// alignment at 16 bytes.
struct alignas(16) BlockHeader
{
    size_t capacity;
    size_t lastTask;
};

// New blocks are rounded up so that images of nearly the same size share them.
constexpr size_t kGranule = 64 * 1024;
// A progressive decode holds a few large blocks, a baseline one a few hundred
// of a granule or two; with several tasks at once a thousand in all.
constexpr size_t kMaxKeptBlocks = 2048;
// A block no task has given back among the last so many tasks is spare: it
// served an image larger, or otherwise shaped, than those met since.
constexpr size_t kSpareAfterTasks = 64;
// A block serves a request of at least this fraction of its size: a small
// request must not take a block a large one of the same image needs next.
constexpr size_t kMaxWaste = 4;
// One read buffer and one frame buffer a task at most.
constexpr size_t kMaxKeptReadBuffers = 16;
constexpr size_t kMaxKeptFrameBuffers = 16;

// The calling thread's set; only that thread reads or changes it.
thread_local CDecodeArenas* t_arenas = nullptr;

BlockHeader* HeaderOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
}

size_t CapacityOf(void* block)
{
    return HeaderOf(block)->capacity;
}

// Below a granule a block is the heap's own business: the heap reuses small
// blocks without mapping them anew.
bool IsSmall(size_t size)
{
    return size < kGranule;
}

size_t CapacityFor(size_t size)
{
    return IsSmall(size) ? size : (size + kGranule - 1) / kGranule * kGranule;
}

void* NewBlock(size_t size)
{
    if (size > (static_cast<size_t>(-1) - sizeof(BlockHeader)) / 2)
        return nullptr;
    const size_t capacity = CapacityFor(size);
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + capacity));
    if (!header)
        return nullptr;
    header->capacity = capacity;
    return header + 1;
}

void FreeBlock(void* block)
{
    std::free(HeaderOf(block));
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

}  // namespace

CDecodeArenas::CDecodeArenas() = default;

CDecodeArenas::~CDecodeArenas()
{
    Clear();
}

void CDecodeArenas::Clear()
{
    std::vector<void*> blocks;
    std::vector<std::shared_ptr<CReadBuffer>> readBuffers;
    std::vector<std::vector<unsigned char>> frameBuffers;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        blocks.swap(m_blocks);
        m_keptBytes = 0;
        // The pool is idle: nothing is in use, and the next busy spell
        // measures its own need.
        m_inUseBytes = 0;
        m_highWater = 0;
        readBuffers.swap(m_readBuffers);
        frameBuffers.swap(m_frameBuffers);
    }
    for (void* block : blocks)
        FreeBlock(block);
}

size_t CDecodeArenas::GetKeptBytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t bytes = m_keptBytes;
    for (const auto& buffer : m_readBuffers) {
        if (IsFree(buffer))
            bytes += buffer->capacity;
    }
    for (const auto& bits : m_frameBuffers)
        bytes += bits.capacity();
    return bytes;
}

void* CDecodeArenas::TakeBlock(size_t size)
{
    if (IsSmall(size))
        return NewBlock(size);
    const size_t capacity = CapacityFor(size);
    std::vector<void*> freed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto best = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            const size_t kept = CapacityOf(*it);
            if (kept >= size && kept / kMaxWaste <= size && (best == m_blocks.end() || kept < CapacityOf(*best)))
                best = it;
        }
        if (best != m_blocks.end()) {
            m_keptBytes -= CapacityOf(*best);
            m_inUseBytes += CapacityOf(*best);
            return TakeOut(m_blocks, best);
        }
        freed = TakeOutBeyondNeed(capacity);
        m_inUseBytes += capacity;
        m_highWater = std::max(m_highWater, m_inUseBytes);
    }
    for (void* block : freed)
        FreeBlock(block);
    void* block = NewBlock(size);
    if (!block) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_inUseBytes -= std::min(m_inUseBytes, capacity);
    }
    return block;
}

// A new block must not lift what the set holds, kept and in use, above the
// most its tasks have needed at once: kept blocks go, those given back
// longest ago first, so that keeping never raises the peak of a run.
std::vector<void*> CDecodeArenas::TakeOutBeyondNeed(size_t capacity)
{
    std::vector<void*> freed;
    freed.reserve(m_blocks.size());
    const size_t ceiling = std::max(m_highWater, m_inUseBytes + capacity);
    while (!m_blocks.empty() && m_keptBytes + m_inUseBytes + capacity > ceiling) {
        // Of blocks given back by the same task, the smallest: the largest
        // one is what the next progressive image needs most.
        const auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(), [](void* a, void* b) {
            const size_t ta = HeaderOf(a)->lastTask;
            const size_t tb = HeaderOf(b)->lastTask;
            return ta != tb ? ta < tb : CapacityOf(a) < CapacityOf(b);
        });
        m_keptBytes -= CapacityOf(*oldest);
        freed.push_back(TakeOut(m_blocks, oldest));
    }
    return freed;
}

void CDecodeArenas::KeepBlock(void* block)
{
    if (IsSmall(CapacityOf(block))) {
        FreeBlock(block);
        return;
    }
    std::vector<void*> kept;
    std::vector<void*> spare;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_inUseBytes -= std::min(m_inUseBytes, CapacityOf(block));
        m_blocks.push_back(block);
        m_keptBytes += CapacityOf(block);
        HeaderOf(block)->lastTask = m_tasks;
        const auto isSpare = [this](void* b) { return m_tasks - HeaderOf(b)->lastTask > kSpareAfterTasks; };
        if (m_blocks.size() <= kMaxKeptBlocks && std::none_of(m_blocks.begin(), m_blocks.end(), isSpare))
            return;
        // Rare: the swap below allocates, outside the common path.
        kept.reserve(m_blocks.size());
        for (void* b : m_blocks)
            (isSpare(b) || kept.size() >= kMaxKeptBlocks ? spare : kept).push_back(b);
        m_blocks.swap(kept);
        for (void* b : spare)
            m_keptBytes -= CapacityOf(b);
    }
    for (void* freed : spare)
        FreeBlock(freed);
}

void CDecodeArenas::BeginTask()
{
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_tasks;
}

std::shared_ptr<CReadBuffer> CDecodeArenas::FindReadBuffer(size_t size)
{
    std::shared_ptr<CReadBuffer> outgrown;
    std::lock_guard<std::mutex> lock(m_lock);
    const std::shared_ptr<CReadBuffer>* best = nullptr;
    auto smaller = m_readBuffers.end();
    for (auto it = m_readBuffers.begin(); it != m_readBuffers.end(); ++it) {
        if (!IsFree(*it))
            continue;
        if ((*it)->capacity >= size && (!best || (*it)->capacity < (*best)->capacity))
            best = &*it;
        if ((*it)->capacity < size && (smaller == m_readBuffers.end() || (*it)->capacity > (*smaller)->capacity))
            smaller = it;
    }
    // The copy handed out marks it taken for every other caller.
    if (best)
        return *best;
    // The caller makes a larger one, which will take its place: freed first,
    // so that the two never exist at once.
    if (smaller != m_readBuffers.end())
        outgrown = TakeOut(m_readBuffers, smaller);
    return nullptr;
}

void CDecodeArenas::KeepReadBuffer(std::shared_ptr<CReadBuffer> buffer)
{
    std::shared_ptr<CReadBuffer> outgrown;
    std::lock_guard<std::mutex> lock(m_lock);
    auto smaller = m_readBuffers.end();
    for (auto it = m_readBuffers.begin(); it != m_readBuffers.end(); ++it) {
        if (IsFree(*it) && (*it)->capacity < buffer->capacity &&
            (smaller == m_readBuffers.end() || (*it)->capacity > (*smaller)->capacity))
            smaller = it;
    }
    if (smaller != m_readBuffers.end())
        outgrown = std::exchange(*smaller, std::move(buffer));
    else if (m_readBuffers.size() < kMaxKeptReadBuffers)
        m_readBuffers.push_back(std::move(buffer));
}

bool CDecodeArenas::TakeFrameBuffer(size_t size, std::vector<unsigned char>& bits)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto best = m_frameBuffers.end();
    for (auto it = m_frameBuffers.begin(); it != m_frameBuffers.end(); ++it) {
        const size_t capacity = it->capacity();
        if (capacity >= size && capacity / kMaxWaste <= size &&
            (best == m_frameBuffers.end() || capacity < best->capacity()))
            best = it;
    }
    if (best == m_frameBuffers.end())
        return false;
    bits = TakeOut(m_frameBuffers, best);
    return true;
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

CDecodeArenaScope::CDecodeArenaScope(CDecodeArenas* arenas) : m_previous(t_arenas)
{
    t_arenas = arenas;
    if (arenas)
        arenas->BeginTask();
}

CDecodeArenaScope::~CDecodeArenaScope()
{
    t_arenas = m_previous;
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

void* TakeArenaBlock(size_t size)
{
    try {
        return t_arenas ? t_arenas->TakeBlock(size) : NewBlock(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void GiveArenaBlock(void* block)
{
    if (!block)
        return;
    try {
        if (t_arenas) {
            t_arenas->KeepBlock(block);
            return;
        }
    } catch (const std::bad_alloc&) {
        // Not kept: freed below.
    }
    FreeBlock(block);
}
