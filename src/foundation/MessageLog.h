#pragma once

#include "foundation/Lock.h"

#include <memory>
#include <ostream>

// The program's message log: a wide text stream that writers lock, write a
// line to and flush. The global log is off (empty) unless someone installs
// one; nothing in the program does.
class CLogFile
{
public:
    explicit CLogFile(std::unique_ptr<std::wostream> stream) : m_stream(std::move(stream)) {}

    std::wostream& Stream() { return *m_stream; }
    CAutoCriticalSection& Lock() { return m_lock; }

private:
    CAutoCriticalSection m_lock;
    std::unique_ptr<std::wostream> m_stream;  // guarded by m_lock
};

std::shared_ptr<CLogFile> GetMessageLog();
// Installs a log (empty: logging off). Call it before other threads run.
void SetMessageLog(std::shared_ptr<CLogFile> log);
