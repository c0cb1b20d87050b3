#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

struct CReadBuffer;
struct CDecodeSlab;

// The large blocks a pool's decoding tasks keep from one image to the next:
// a progressive JPEG's coefficients (88 MB for 14.7 megapixels), libjpeg's
// sample rows, the files' read buffers, the reduced decodes frames are made
// from. Under Wine a large heap block is mapped when it is allocated and
// unmapped when it is freed, so a new block costs a page fault for each of
// its pages, and with several decoding threads those faults, not the
// decoding, set the pace.
//
// A task takes its large blocks one after another out of one slab, which it
// has to itself; they are given back together when the decode ends, and the
// slab starts over. A slab's pages are committed as far as its tasks' blocks
// have reached and kept, so once it has met the largest image, no image's
// blocks take new pages, whatever the order and shapes of their blocks. Slabs
// are kept between tasks (as many as tasks ran at once, each bounded by the
// largest image met) until the pool has nothing left to load and clears them.
class CDecodeArenas
{
public:
    CDecodeArenas();
    ~CDecodeArenas();
    CDecodeArenas(const CDecodeArenas&) = delete;
    CDecodeArenas& operator=(const CDecodeArenas&) = delete;

    // Frees what is kept; slabs in use are freed or kept when their tasks end.
    void Clear();
    // Bytes kept for reuse, what tasks use now left out.
    size_t GetKeptBytes() const;

    // For one task whose blocks come to about need bytes: the kept slab
    // that holds them with the least to spare, else the largest kept, else a
    // new, empty one.
    CDecodeSlab* TakeSlab(size_t need);
    // Keeps the slab of a task that ended; a slab with blocks still out is
    // freed when the last of them is given back.
    void KeepSlab(CDecodeSlab* slab);

    // The smallest kept read buffer of at least size bytes that no stream
    // holds any more, else null.
    std::shared_ptr<CReadBuffer> FindReadBuffer(size_t size);
    // Keeps a new read buffer for later reads, in place of a free one too
    // small for it.
    void KeepReadBuffer(std::shared_ptr<CReadBuffer> buffer);

    // Moves into bits (empty) the storage of a kept frame buffer that holds
    // size bytes; false when none does, and the largest kept one smaller
    // than size, outgrown, is freed.
    bool TakeFrameBuffer(size_t size, std::vector<unsigned char>& bits);
    // Keeps the storage of a frame no one holds any more (a reduced decode
    // the task made its frames from); bits is left empty.
    void KeepFrameBuffer(std::vector<unsigned char>& bits);

private:
    mutable std::mutex m_lock;
    std::vector<CDecodeSlab*> m_slabs;                        // guarded by m_lock
    std::vector<std::shared_ptr<CReadBuffer>> m_readBuffers;  // guarded by m_lock
    std::vector<std::vector<unsigned char>> m_frameBuffers;   // guarded by m_lock
};

// Makes the set the calling thread's for the scope's lifetime, one task's:
// its first large block takes a slab from the set, and the scope's end keeps
// it there. Without a set the thread keeps nothing. Scopes nest, each with a
// slab of its own.
class CDecodeArenaScope
{
public:
    explicit CDecodeArenaScope(CDecodeArenas* arenas);
    ~CDecodeArenaScope();
    CDecodeArenaScope(const CDecodeArenaScope&) = delete;
    CDecodeArenaScope& operator=(const CDecodeArenaScope&) = delete;

private:
    CDecodeArenas* m_previous;
    CDecodeSlab* m_previousSlab;
};

// The calling thread's set; null outside a scope.
CDecodeArenas* GetThreadArenas();

// Moves a kept frame buffer of the calling thread's set that holds size bytes
// into bits (empty); false without one.
bool TakeArenaFrameBuffer(size_t size, std::vector<unsigned char>& bits);

// Tells the calling thread's scope, before its first large block, that its
// blocks will come to about bytes, so that it takes the slab that fits them:
// a small image leaves a large slab to a large one, and no slab has to grow
// to the largest image's need when another already has.
void PlanArenaBlocks(size_t bytes);
// A block of at least size bytes, 16-byte aligned, from the slab of the
// calling thread's scope, else a new one. Null when memory is short.
void* TakeArenaBlock(size_t size);
// Gives the block back to its slab, or frees it. Null is ignored. Any thread
// may give any block.
void GiveArenaBlock(void* block);
