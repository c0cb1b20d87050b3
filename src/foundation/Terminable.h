#pragma once

// Whether a piece of work must stop now. Long work asks between its steps.
class CTerminable
{
public:
    virtual bool IsTerminated() const = 0;

protected:
    ~CTerminable() = default;
};

// A terminable that answers for its parent: whoever runs the work (a task's
// thread) sets the parent. Without a parent it is never terminated.
class CCanTerminate : public CTerminable
{
public:
    bool IsTerminated() const override { return m_parent && m_parent->IsTerminated(); }

    // Throws "Terminated by user" (IDS_TERMINATED_BY_USER) when the work must
    // stop; callers treat that message as a cancel, not as a failure.
    void CheckTerminated() const;

    void SetParent(const CTerminable* parent) { m_parent = parent; }
    const CTerminable* GetParent() const { return m_parent; }

protected:
    ~CCanTerminate() = default;

private:
    const CTerminable* m_parent = nullptr;
};

// Throws "Terminated by user" (IDS_TERMINATED_BY_USER) when the canceller (may
// be null) says stop.
void CheckCancelled(const CTerminable* canceller);

// The message id of a cancellation.
