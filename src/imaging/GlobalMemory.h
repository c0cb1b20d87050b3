#pragma once

#include <windows.h>

// Owns a global memory handle and frees it when it goes.
class CGlobalMemory
{
public:
    CGlobalMemory() = default;
    virtual ~CGlobalMemory();
    CGlobalMemory(const CGlobalMemory&) = delete;
    CGlobalMemory& operator=(const CGlobalMemory&) = delete;

    // Frees the held block first, also when the new allocation fails.
    bool Alloc(SIZE_T bytes, UINT flags);
    void Free();
    // Hands the block to another owner (the clipboard, a stream).
    HGLOBAL Detach();
    HGLOBAL Get() const { return m_handle; }
    // Takes over a block, freeing the one held.
    void Attach(HGLOBAL handle);

private:
    HGLOBAL m_handle = nullptr;
};

// Holds a lock on a global memory block; never frees it.
class CGlobalLocker
{
public:
    CGlobalLocker() = default;
    explicit CGlobalLocker(HGLOBAL handle) { Lock(handle); }
    virtual ~CGlobalLocker();
    CGlobalLocker(const CGlobalLocker&) = delete;
    CGlobalLocker& operator=(const CGlobalLocker&) = delete;

    // Unlocks the held handle, then locks the new one; null on failure, and
    // the locker then holds nothing.
    void* Lock(HGLOBAL handle);
    bool Lock(HGLOBAL handle, void** pointer);
    void Unlock();
    HGLOBAL Get() const { return m_handle; }

private:
    HGLOBAL m_handle = nullptr;
};
