#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

struct CReadBuffer;

// The large blocks a pool's decoding tasks keep from one image to the next:
// a progressive JPEG's coefficients (88 MB for 14.7 megapixels), libjpeg's
// sample rows, the files' read buffers, the reduced decodes frames are made
// from. Under Wine a large heap block is
// mapped when it is allocated and unmapped when it is freed, so a new block
// costs a page fault for each of its pages, and with several decoding
// threads those faults, not the decoding, set the pace. Tasks that keep what
// they freed pay them only until the blocks have grown to the largest images
// met. The pool's tasks share what is kept (a lock per large block, a few an
// image), so that every task finds the blocks another task has grown; they
// stay past the end of the pool's worker threads until the pool has nothing
// left to load and clears them.
class CDecodeArenas
{
public:
    CDecodeArenas();
    ~CDecodeArenas();
    CDecodeArenas(const CDecodeArenas&) = delete;
    CDecodeArenas& operator=(const CDecodeArenas&) = delete;

    // Frees what is kept; blocks in use are freed when they are given back.
    void Clear();
    // Bytes kept for reuse, blocks in use left out.
    size_t GetKeptBytes() const;

    // The smallest kept block that holds size bytes, else a new one, for
    // which kept blocks are freed as far as the set would otherwise hold more
    // than its tasks have ever needed at once. Null when memory is short.
    void* TakeBlock(size_t size);
    // Keeps the block; blocks no task has given back among the last tasks
    // are freed, so that what is kept follows the images met instead of
    // adding up.
    void KeepBlock(void* block);
    // Counts a task that starts using the set.
    void BeginTask();

    // The smallest kept read buffer of at least size bytes that no stream
    // holds any more, else null.
    std::shared_ptr<CReadBuffer> FindReadBuffer(size_t size);
    // Keeps a new read buffer for later reads, in place of a free one too
    // small for it.
    void KeepReadBuffer(std::shared_ptr<CReadBuffer> buffer);

    // Moves into bits (empty) the storage of a kept frame buffer that holds
    // size bytes; false when none does.
    bool TakeFrameBuffer(size_t size, std::vector<unsigned char>& bits);
    // Keeps the storage of a frame no one holds any more (a reduced decode
    // the task made its frames from); bits is left empty.
    void KeepFrameBuffer(std::vector<unsigned char>& bits);

private:
    std::vector<void*> TakeOutBeyondNeed(size_t capacity);

    mutable std::mutex m_lock;
    std::vector<void*> m_blocks;                             // guarded by m_lock
    size_t m_keptBytes = 0;                                  // guarded by m_lock
    // Large blocks handed out and not given back, and the most ever at once.
    size_t m_inUseBytes = 0;                                 // guarded by m_lock
    size_t m_highWater = 0;                                  // guarded by m_lock
    size_t m_tasks = 0;                                      // guarded by m_lock
    std::vector<std::shared_ptr<CReadBuffer>> m_readBuffers;  // guarded by m_lock
    std::vector<std::vector<unsigned char>> m_frameBuffers;   // guarded by m_lock
};

// Makes the set the calling thread's for the scope's lifetime; without a set
// the thread keeps nothing. Scopes nest.
class CDecodeArenaScope
{
public:
    explicit CDecodeArenaScope(CDecodeArenas* arenas);
    ~CDecodeArenaScope();
    CDecodeArenaScope(const CDecodeArenaScope&) = delete;
    CDecodeArenaScope& operator=(const CDecodeArenaScope&) = delete;

private:
    CDecodeArenas* m_previous;
};

// The calling thread's set; null outside a scope.
CDecodeArenas* GetThreadArenas();

// Moves a kept frame buffer of the calling thread's set that holds size bytes
// into bits (empty); false without one.
bool TakeArenaFrameBuffer(size_t size, std::vector<unsigned char>& bits);

// A block of at least size bytes from the calling thread's set, else a new
// one. Null when memory is short.
void* TakeArenaBlock(size_t size);
// Keeps the block in the calling thread's set, or frees it when the thread
// has none. Null is ignored. Any thread may give any block.
void GiveArenaBlock(void* block);
