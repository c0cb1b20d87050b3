#pragma once

#include "foundation/Lock.h"
#include "foundation/Terminable.h"

#include <windows.h>

#include <list>
#include <string>

// GetPassword's flag: never offer another archive's password, ask.
constexpr UINT32 PASSWORD_ASK_ONLY = 1;

// Remembers per archive file the password that opened it, and asks the user
// through the owner window when it has none worth trying. One per process,
// reached through GetInstance. An empty password marks a cancelled prompt:
// the archive is not asked about again until the entry goes. The error of an
// archive left closed that way, IDS_PASSWORD_DECLINED, is the user's answer,
// never reported as a failure.
//
// The prompt is a message sent to the owner window (wParam: address of a
// LONG flag that the window sets non-zero unless the user confirmed; lParam:
// address of the archive path; result: address of the typed password). No
// lock is held while it is open. Prompts are shown one at a time: a worker
// that needs a prompt while another is open waits for it and then looks
// again, so a second caller for the same archive takes the first one's
// answer (or its cancel).
class CPasswordManager
{
public:
    CPasswordManager(HWND owner, UINT message);
    ~CPasswordManager();
    CPasswordManager(const CPasswordManager&) = delete;
    CPasswordManager& operator=(const CPasswordManager&) = delete;

    // Null when there is none: archives then do without prompts.
    static CPasswordManager* GetInstance();

    // The password to try for the archive after lastTried failed (empty on the
    // first try); cancelled is set when the user declined. Paths are compared
    // exactly. The canceller (may be null) is polled while the call waits for
    // another caller's prompt: IDS_TERMINATED_BY_USER when it stops the wait.
    // On the owner window's thread, which cannot wait for its own prompt, a
    // request made while a prompt is open reports a cancel.
    std::wstring GetPassword(const std::wstring& path, const std::wstring& lastTried, UINT32 flags, bool& cancelled,
                             const CTerminable* canceller = nullptr);
    // Stores a non-empty password as the most recent; an empty one forgets
    // the path.
    void SetPassword(const std::wstring& path, const std::wstring& password);
    // Forgets every cancelled prompt.
    void ClearCanceledPath();

    size_t GetCount() const;
    // Callers waiting for an open prompt.
    size_t GetWaitingCount() const;

    static constexpr size_t kCapacity = 1000;

private:
    struct CEntry
    {
        std::wstring path;
        std::wstring password;
    };
    using Entries = std::list<CEntry>;

    Entries::iterator Find(const std::wstring& path);
    bool Offer(const std::wstring& path, const std::wstring& lastTried, UINT32 flags, std::wstring& password,
               bool& cancelled);
    void WaitForPrompt(const CTerminable* canceller);
    std::wstring Ask(const std::wstring& path, bool& cancelled);
    void Store(const std::wstring& path, const std::wstring& password);
    bool IsOwnerThread() const;

    const HWND m_owner;
    const UINT m_message;

    mutable CAutoCriticalSection m_section{L"CPasswordManager"};
    // Woken whenever a prompt closes; used with m_section.
    CONDITION_VARIABLE m_promptClosed = CONDITION_VARIABLE_INIT;
    // Guarded by m_section: most recently stored first.
    Entries m_entries;
    // Guarded by m_section.
    bool m_promptOpen = false;
    std::wstring m_promptPath;
    size_t m_waiting = 0;
};
