#pragma once

#include "foundation/Task.h"
#include "foundation/Thread.h"

#include <windows.h>

#include <memory>

// Runs one task per Start, hands it to its client and then posts the owner's
// message, WPARAM = this thread, so that the owner reads the task's results
// on its own thread. The owner sets window, message and task before Start.
template <class TTask, int TComInit = 1, int TCancelIo = 0, int TReserved = 0>
class CSingleTaskThread : public CThreadImpl<TComInit, TCancelIo, TReserved>
{
public:
    unsigned Execute() override
    {
        m_task->SetParent(this);
        m_task->ExecTask();
        m_task->NotifyClient();
        if (m_owner)
            ::PostMessageW(m_owner, m_message, reinterpret_cast<WPARAM>(this), 0);
        return 0;
    }

    void SetOwner(HWND owner, UINT message)
    {
        m_owner = owner;
        m_message = message;
    }
    void SetTask(std::shared_ptr<TTask> task) { m_task = std::move(task); }
    const std::shared_ptr<TTask>& GetTask() const { return m_task; }

private:
    HWND m_owner = nullptr;
    UINT m_message = 0;
    std::shared_ptr<TTask> m_task;
};
