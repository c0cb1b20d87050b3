#pragma once

#include "archive/Archiver.h"
#include "archive/ArchiverManager.h"
#include "foundation/Exception.h"
#include "foundation/Terminable.h"
#include "shell/ItemIDList.h"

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

// The message id of the my::CException the body throws (0 when none).
template <class TBody>
UINT ThrownId(TBody&& body)
{
    try {
        body();
    } catch (const my::CException& e) {
        return e.m_id;
    }
    return 0;
}

}  // namespace archive_test
