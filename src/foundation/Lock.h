#pragma once

#include "atl/AtlSync.h"

#include <windows.h>

#include <string>

// A Win32 critical section that is ready once constructed and deleted with
// the object. The name only tells sections apart when debugging.
class CAutoCriticalSection : public ATL::CComCriticalSection
{
public:
    // Throws ATL::CAtlException with the HRESULT of the failure.
    explicit CAutoCriticalSection(const wchar_t* name = nullptr);
    ~CAutoCriticalSection();

    const std::wstring& GetName() const { return m_name; }

private:
    std::wstring m_name;
};

// Enters a section for the lifetime of the object; destroy it on the thread
// that built it.
template <class TSection>
class CAutoLock
{
public:
    explicit CAutoLock(TSection& section) : m_section(&section) { m_section->Lock(); }
    virtual ~CAutoLock() { m_section->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    TSection* m_section;
};

template <class TSection>
class CNamedAutoLock : public CAutoLock<TSection>
{
public:
    explicit CNamedAutoLock(TSection& section) : CAutoLock<TSection>(section) {}
};

class CNamedLock : public CAutoLock<ATL::CComCriticalSection>
{
public:
    explicit CNamedLock(ATL::CComCriticalSection* section) : CAutoLock(*section) {}
};

// The process-wide lock, named "AppInfo": the archiver factories, the
// password cache, the memory budget and other process-wide registrations are
// used under it. Made on first use; AppInfo's construction makes it early.
CAutoCriticalSection& GetAppCriticalSection();

// Replaces handle (closing the old one) by a new unnamed auto-reset event, not
// signalled. Throws my::CException IDS_FAILED_CREATE_EVENT on failure, leaving
// handle null.
void CreateEventChecked(HANDLE& handle);
// The same, answering the new handle, or null on failure, instead of throwing.
HANDLE CreateEventNoThrow(HANDLE& handle);
// Closes the handle when it is set and clears it.
void CloseHandleIf(HANDLE& handle);
