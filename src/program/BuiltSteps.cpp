/*
 * Walks a table of steps forward to build and backward to release, with m_made as the one record
 * of how far the walk got.
 */
#include "program/RunSteps.h"

CBuiltSteps::CBuiltSteps(std::span<const CRunStep> steps, CRunObjects& objects, IRunStepObserver* observer)
    : m_steps(steps), m_objects(objects), m_observer(observer)
{
    try {
        for (const CRunStep& step : m_steps) {
            if (m_observer)
                m_observer->OnMaking(m_made + 1);
            step.make(m_objects);
            // Counted only after make returns: if step 3 throws, m_made is 2, and steps 2 and 1
            // are released.
            ++m_made;
        }
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the rollback has to happen
        // here.
        ReleaseMade();
        throw;
    }
}

CBuiltSteps::~CBuiltSteps()
{
    ReleaseMade();
}

// Releases are destructors and cleanup calls that do not throw.
void CBuiltSteps::ReleaseMade() noexcept
{
    for (; m_made > 0; --m_made) {
        const CRunStep& step = m_steps[m_made - 1];
        if (step.release)
            step.release(m_objects);
        if (m_observer)
            m_observer->OnReleased(m_made);
    }
}
