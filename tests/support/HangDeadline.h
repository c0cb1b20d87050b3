#pragma once

#include <windows.h>

#include <cstdio>
#include <thread>

namespace fvt_test {

// Ends the test program with a failure when the steps it guards hang past
// the deadline: a deadlock can fail a test no other way. The watch ends with
// the object.
class CHangDeadline
{
public:
    explicit CHangDeadline(DWORD milliseconds)
        : m_done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_watch([this, milliseconds] {
              if (::WaitForSingleObject(m_done, milliseconds) != WAIT_TIMEOUT)
                  return;
              std::fputs("FAILED: a step hung past the test's deadline\n", stderr);
              std::fflush(stderr);
              ::ExitProcess(3);
          })
    {
    }
    ~CHangDeadline()
    {
        ::SetEvent(m_done);
        m_watch.join();
        ::CloseHandle(m_done);
    }
    CHangDeadline(const CHangDeadline&) = delete;
    CHangDeadline& operator=(const CHangDeadline&) = delete;

private:
    HANDLE m_done;
    std::thread m_watch;
};

}  // namespace fvt_test
