/*
 * Owns global memory blocks and their locks: CGlobalMemory frees its block when another replaces
 * it or the object goes, and CGlobalLocker pairs each successful GlobalLock with one GlobalUnlock.
 */
#include "imaging/GlobalMemory.h"

CGlobalMemory::~CGlobalMemory()
{
    Free();
}

bool CGlobalMemory::Alloc(SIZE_T bytes, UINT flags)
{
    Free();
    m_handle = ::GlobalAlloc(flags, bytes);
    return m_handle != nullptr;
}

void CGlobalMemory::Free()
{
    if (m_handle)
        ::GlobalFree(m_handle);
    m_handle = nullptr;
}

HGLOBAL CGlobalMemory::Detach()
{
    HGLOBAL handle = m_handle;
    m_handle = nullptr;
    return handle;
}

void CGlobalMemory::Attach(HGLOBAL handle)
{
    // Attaching the handle already held must not free it, or m_handle would name a freed block.
    if (handle != m_handle)
        Free();
    m_handle = handle;
}

CGlobalLocker::~CGlobalLocker()
{
    Unlock();
}

void* CGlobalLocker::Lock(HGLOBAL handle)
{
    Unlock();
    void* pointer = handle ? ::GlobalLock(handle) : nullptr;
    if (pointer)
        m_handle = handle;
    return pointer;
}

bool CGlobalLocker::Lock(HGLOBAL handle, void** pointer)
{
    *pointer = Lock(handle);
    return *pointer != nullptr;
}

void CGlobalLocker::Unlock()
{
    if (m_handle)
        ::GlobalUnlock(m_handle);
    m_handle = nullptr;
}
