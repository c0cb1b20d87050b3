#pragma once

#include <locale.h>

#include <initializer_list>
#include <vector>

// One subsystem's share of the process-wide objects that exist from start-up
// to exit. They are built by an explicit call rather than by static
// initialisers: their order is then the order of the steps, and a missing
// string fails where it can still be reported.
struct CGlobalsStep
{
    void (*init)();
    void (*term)();
};

// Builds the steps in the order given and tears them down in reverse when it
// goes. When a step fails, those already built are torn down and the failure
// propagates. Start-up and every test program hold one for the whole run.
class CStartupGlobals
{
public:
    explicit CStartupGlobals(std::initializer_list<CGlobalsStep> steps);
    ~CStartupGlobals();
    CStartupGlobals(const CStartupGlobals&) = delete;
    CStartupGlobals& operator=(const CStartupGlobals&) = delete;

private:
    void TermAll() noexcept;

    std::vector<CGlobalsStep> m_built;
};

// The foundation's step, the first of every list: the classic locale and the
// handler of exceptions caught at window-procedure and COM-method edges.
extern const CGlobalsStep kFoundationGlobals;

// The "C" locale (all categories) for the run-time library's locale-taking
// functions. Throws IDS_INTERNAL_ERROR before the foundation's step has run.
_locale_t ClassicLocale();
