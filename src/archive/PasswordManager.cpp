#include "archive/PasswordManager.h"

#include "foundation/ErrorGuard.h"

#include <atomic>

namespace {

// How often a waiting caller asks its canceller.
constexpr DWORD kCancelPollMs = 50;

std::atomic<CPasswordManager*> g_instance{nullptr};

// Leaves a held section for a scope and enters it again at the end.
class CUnlockScope
{
public:
    explicit CUnlockScope(ATL::CComCriticalSection& section) : m_section(section) { m_section.Unlock(); }
    ~CUnlockScope() { m_section.Lock(); }
    CUnlockScope(const CUnlockScope&) = delete;
    CUnlockScope& operator=(const CUnlockScope&) = delete;

private:
    ATL::CComCriticalSection& m_section;
};

// Runs a step when the scope ends, however it ends.
template <class TStep>
class CScopeExit
{
public:
    explicit CScopeExit(TStep step) : m_step(std::move(step)) {}
    ~CScopeExit() { m_step(); }
    CScopeExit(const CScopeExit&) = delete;
    CScopeExit& operator=(const CScopeExit&) = delete;

private:
    TStep m_step;
};

}  // namespace

CPasswordManager::CPasswordManager(HWND owner, UINT message) : m_owner(owner), m_message(message)
{
    g_instance.store(this);
}

CPasswordManager::~CPasswordManager()
{
    CPasswordManager* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

CPasswordManager* CPasswordManager::GetInstance()
{
    return g_instance.load();
}

std::wstring CPasswordManager::GetPassword(const std::wstring& path, const std::wstring& lastTried, UINT32 flags,
                                           bool& cancelled, const CTerminable* canceller)
{
    cancelled = false;
    const CNamedLock lock(&m_section);
    bool promptedForPath = false;
    for (;;) {
        if (promptedForPath) {
            // Another caller's prompt just answered for this archive: take
            // its answer, even when it is the password this caller tried.
            const Entries::iterator entry = Find(path);
            if (entry != m_entries.end()) {
                cancelled = entry->password.empty();
                return entry->password;
            }
        }
        std::wstring password;
        if (Offer(path, lastTried, flags, password, cancelled))
            return password;
        if (!m_promptOpen)
            return Ask(path, cancelled);
        // The owner's thread shows the open prompt itself; waiting here
        // would keep it from ever closing.
        if (IsOwnerThread()) {
            cancelled = true;
            return {};
        }
        promptedForPath = m_promptPath == path;
        WaitForPrompt(canceller);
    }
}

void CPasswordManager::SetPassword(const std::wstring& path, const std::wstring& password)
{
    const CNamedLock lock(&m_section);
    if (!password.empty()) {
        Store(path, password);
        return;
    }
    const Entries::iterator entry = Find(path);
    if (entry != m_entries.end())
        m_entries.erase(entry);
}

void CPasswordManager::ClearCanceledPath()
{
    const CNamedLock lock(&m_section);
    m_entries.remove_if([](const CEntry& entry) { return entry.password.empty(); });
}

size_t CPasswordManager::GetCount() const
{
    const CNamedLock lock(&m_section);
    return m_entries.size();
}

size_t CPasswordManager::GetWaitingCount() const
{
    const CNamedLock lock(&m_section);
    return m_waiting;
}

CPasswordManager::Entries::iterator CPasswordManager::Find(const std::wstring& path)
{
    for (Entries::iterator entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->path == path)
            return entry;
    }
    return m_entries.end();
}

bool CPasswordManager::Offer(const std::wstring& path, const std::wstring& lastTried, UINT32 flags,
                             std::wstring& password, bool& cancelled)
{
    const Entries::iterator entry = Find(path);
    if (entry != m_entries.end()) {
        if (entry->password.empty()) {
            cancelled = true;
            return true;
        }
        if (entry->password != lastTried) {
            password = entry->password;
            return true;
        }
        // The archive's own password just failed. Offering another
        // archive's now would let a caller that retries alternate between
        // the two for ever without asking the user.
        return false;
    }
    if ((flags & PASSWORD_ASK_ONLY) == 0 && !m_entries.empty() && m_entries.front().password != lastTried) {
        password = m_entries.front().password;
        return true;
    }
    return false;
}

void CPasswordManager::WaitForPrompt(const CTerminable* canceller)
{
    ++m_waiting;
    const CScopeExit leave([this] { --m_waiting; });
    while (m_promptOpen) {
        if (canceller && canceller->IsTerminated())
            ThrowTerminated();
        ::SleepConditionVariableCS(&m_promptClosed, &m_section.m_sec, canceller ? kCancelPollMs : INFINITE);
    }
}

std::wstring CPasswordManager::Ask(const std::wstring& path, bool& cancelled)
{
    m_promptOpen = true;
    m_promptPath = path;
    // Runs with the section held again, after the answer is stored.
    const CScopeExit close([this] {
        m_promptOpen = false;
        m_promptPath.clear();
        ::WakeAllConditionVariable(&m_promptClosed);
    });
    std::wstring password;
    {
        // The window's thread may need this section while the dialog is open.
        const CUnlockScope unlocked(m_section);
        LONG declined = 0;
        const LRESULT answer = ::SendMessageW(m_owner, m_message, reinterpret_cast<WPARAM>(&declined),
                                              reinterpret_cast<LPARAM>(path.c_str()));
        const auto* text = reinterpret_cast<const wchar_t*>(answer);
        cancelled = declined != 0 || !text;
        if (!cancelled)
            password = text;
    }
    Store(path, password);
    return password;
}

void CPasswordManager::Store(const std::wstring& path, const std::wstring& password)
{
    const Entries::iterator entry = Find(path);
    if (entry != m_entries.end())
        m_entries.erase(entry);
    m_entries.push_front({path, password});
    while (m_entries.size() > kCapacity)
        m_entries.pop_back();
}

bool CPasswordManager::IsOwnerThread() const
{
    return m_owner && ::GetWindowThreadProcessId(m_owner, nullptr) == ::GetCurrentThreadId();
}
