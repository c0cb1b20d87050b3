#pragma once

#include "foundation/MessagePurge.h"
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

    // Ends the run and waits for the thread without limit, answering the
    // messages other threads send to this one meanwhile (a task waiting in
    // a prompt of this thread can then finish and see the stop); then drops
    // the owner's queued messages of this thread's number, so no report of
    // the ended run arrives afterwards. Call on the owner's thread.
    void Stop()
    {
        this->Terminate(true);
        if (const HANDLE handle = this->GetThreadHandle())
            WaitAnsweringSentMessages(*this, handle);
        if (m_owner)
            PurgeMessages(m_owner, m_message);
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
