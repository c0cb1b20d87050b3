#pragma once

#include "archive/Archiver.h"
#include "archive/ArchiverManager.h"
#include "foundation/Terminable.h"
#include "shell/ItemIDList.h"
#include "support/ThrownId.h"

#include <atomic>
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

// The absolute list of an existing path, parsed by the desktop.
CItemIDList ListOf(const std::wstring& path);

// Every byte from the stream's position on.
std::string ReadAll(IStream* stream);

using fvt_test::ThrownId;
using fvt_test::ThrownText;

}  // namespace archive_test
