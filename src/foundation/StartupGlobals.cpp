/*
 * Runs a list of init functions in order, remembers each one that succeeded, and later calls the
 * matching term functions from last to first; the foundation's own step creates the locale that
 * ClassicLocale returns.
 */
#include "foundation/StartupGlobals.h"

#include "atl/AtlException.h"
#include "foundation/ErrorGuard.h"

namespace {

_locale_t g_classicLocale = nullptr;

void InitFoundationGlobals()
{
    g_classicLocale = ::_create_locale(LC_ALL, "C");
    if (!g_classicLocale)
        throw std::bad_alloc();
    InstallEdgeExceptionHandler();
}

void TermFoundationGlobals()
{
    ATL::AtlSetCaughtExceptionHandler(nullptr);
    ::_free_locale(g_classicLocale);
    g_classicLocale = nullptr;
}

}  // namespace

const CGlobalsStep kFoundationGlobals = {&InitFoundationGlobals, &TermFoundationGlobals};

CStartupGlobals::CStartupGlobals(std::initializer_list<CGlobalsStep> steps)
{
    // Reserved up front so that push_back needs no allocation after an init has succeeded; a throw
    // there would leave that step without its term.
    m_built.reserve(steps.size());
    try {
        for (const CGlobalsStep& step : steps) {
            step.init();
            m_built.push_back(step);
        }
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        TermAll();
        throw;
    }
}

CStartupGlobals::~CStartupGlobals()
{
    TermAll();
}

void CStartupGlobals::TermAll() noexcept
{
    while (!m_built.empty()) {
        m_built.back().term();
        m_built.pop_back();
    }
}

_locale_t ClassicLocale()
{
    if (!g_classicLocale)
        ThrowInternalError(L"ClassicLocale\nthe start-up globals are not built");
    return g_classicLocale;
}
