#pragma once

#include "archive/Archiver.h"
#include "archive/ArchiverManager.h"
#include "archive/PasswordManager.h"
#include "foundation/Terminable.h"
#include "shell/ItemIDList.h"
#include "support/HiddenWindow.h"
#include "support/ThrownId.h"

#include <atomic>
#include <deque>
#include <string>

namespace archive_test {

// Empties the process-wide registry for one test and puts the previous
// factories back afterwards.
class CRegistryScope
{
public:
    CRegistryScope();
    ~CRegistryScope();
    CRegistryScope(const CRegistryScope&) = delete;
    CRegistryScope& operator=(const CRegistryScope&) = delete;

private:
    CArchiverManager::Factories m_saved;
};

// Reports termination from its n-th question on (0: at once; never when
// negative). Asked from more than one thread.
class CCountdownCanceller : public CTerminable
{
public:
    explicit CCountdownCanceller(int questionsBeforeStop = -1)
        : m_never(questionsBeforeStop < 0), m_left(questionsBeforeStop)
    {
    }
    bool IsTerminated() const override { return !m_never && m_left.fetch_sub(1) <= 0; }

private:
    const bool m_never;
    mutable std::atomic<int> m_left;
};

constexpr UINT kPromptMessage = WM_APP + 7;

// Answers password prompts on the test thread from a script; an empty
// script cancels. It is the process's password cache while it lives.
class CPromptScript
{
public:
    CPromptScript();

private:
    fvt_test::CHiddenWindow m_window;
    std::wstring m_answer;

public:
    std::deque<std::wstring> answers;
    int prompts = 0;
    CPasswordManager manager{m_window.Handle(), kPromptMessage};
};

// The absolute list of an existing path, parsed by the desktop.
CItemIDList ListOf(const std::wstring& path);

// Every byte from the stream's position on.
std::string ReadAll(IStream* stream);

using fvt_test::ThrownId;
using fvt_test::ThrownText;

}  // namespace archive_test
