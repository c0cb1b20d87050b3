#pragma once

#include <windows.h>

#include <cstddef>
#include <span>

struct CRunObjects;

// One step of the run's construction: make builds an object (or does a
// start-up action) in the record, release undoes it; release may be null.
struct CRunStep
{
    void (*make)(CRunObjects& objects);
    void (*release)(CRunObjects& objects);
};

// The construction steps of the run, in order. Step k of the table is
// GetRunSteps()[k - 1].
std::span<const CRunStep> GetRunSteps();

// Sees the steps as they are walked; a test records them, or fails a step
// by throwing from OnMaking.
class IRunStepObserver
{
public:
    // Before step number (from 1) is made.
    virtual void OnMaking(size_t number) = 0;
    // After step number was released.
    virtual void OnReleased(size_t number) = 0;

protected:
    ~IRunStepObserver() = default;
};

// Makes the steps in order and releases those made in reverse when it goes.
// A step that throws ends the construction: the steps made before it are
// released, last first, and the error propagates.
class CBuiltSteps
{
public:
    CBuiltSteps(std::span<const CRunStep> steps, CRunObjects& objects, IRunStepObserver* observer);
    ~CBuiltSteps();
    CBuiltSteps(const CBuiltSteps&) = delete;
    CBuiltSteps& operator=(const CBuiltSteps&) = delete;

private:
    void ReleaseMade() noexcept;

    std::span<const CRunStep> m_steps;
    CRunObjects& m_objects;
    IRunStepObserver* m_observer;
    size_t m_made = 0;
};
