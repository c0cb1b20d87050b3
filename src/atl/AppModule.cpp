/*
 * Defines the program's one application module and its table of message loops, keyed by thread id.
 * A thread registers its loop, looks it up and removes it under one reader-writer lock, so threads
 * may do so at the same time. The table holds plain pointers and does not own the loops: a thread
 * must remove its loop before destroying it.
 */
#include "atl/AtlApp.h"

#include <algorithm>

// Constant-initialised, so objects built before main may already lock it.
constinit WTL::CAppModule _Module;

namespace ATL {

CAtlModule* const _pAtlModule = &_Module;

}  // namespace ATL

namespace WTL {

namespace {

class CExclusive
{
public:
    explicit CExclusive(SRWLOCK& lock) noexcept : m_lock(lock) { ::AcquireSRWLockExclusive(&m_lock); }
    ~CExclusive() { ::ReleaseSRWLockExclusive(&m_lock); }
    CExclusive(const CExclusive&) = delete;
    CExclusive& operator=(const CExclusive&) = delete;

private:
    SRWLOCK& m_lock;
};

}  // namespace

HRESULT CAppModule::Init(void*, HINSTANCE instance, const GUID*) noexcept
{
    ATL::_AtlBaseModule.SetResourceInstance(instance);
    // Init has to run on the main thread, whose id is taken from the caller.
    m_dwMainThreadID = ::GetCurrentThreadId();
    CExclusive hold(m_loopsLock);
    m_loops.clear();
    return S_OK;
}

void CAppModule::Term() noexcept
{
    CExclusive hold(m_loopsLock);
    m_loops.clear();
    m_loops.shrink_to_fit();
}

BOOL CAppModule::AddMessageLoop(CMessageLoop* loop)
{
    const DWORD thread = ::GetCurrentThreadId();
    CExclusive hold(m_loopsLock);
    // Searched under the same exclusive lock as the insertion, so a thread's entry cannot appear
    // in between.
    const bool taken = std::any_of(m_loops.begin(), m_loops.end(), [thread](const auto& entry) {
        return entry.first == thread;
    });
    if (taken || !loop)
        return FALSE;
    m_loops.emplace_back(thread, loop);
    return TRUE;
}

BOOL CAppModule::RemoveMessageLoop()
{
    const DWORD thread = ::GetCurrentThreadId();
    CExclusive hold(m_loopsLock);
    return std::erase_if(m_loops, [thread](const auto& entry) { return entry.first == thread; }) != 0;
}

CMessageLoop* CAppModule::GetMessageLoop(DWORD threadId) const
{
    ::AcquireSRWLockShared(&m_loopsLock);
    const auto found = std::find_if(m_loops.begin(), m_loops.end(), [threadId](const auto& entry) {
        return entry.first == threadId;
    });
    // The pointer is read under the lock, but nothing keeps the loop alive once the lock is
    // released.
    CMessageLoop* loop = found == m_loops.end() ? nullptr : found->second;
    ::ReleaseSRWLockShared(&m_loopsLock);
    return loop;
}

}  // namespace WTL
