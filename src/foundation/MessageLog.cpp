/*
 * Holds the global log in a function-local shared pointer; a caller's copy keeps a replaced log
 * alive.
 */
#include "foundation/MessageLog.h"

namespace {

std::shared_ptr<CLogFile>& GlobalLog()
{
    static std::shared_ptr<CLogFile> log;
    return log;
}

}  // namespace

std::shared_ptr<CLogFile> GetMessageLog()
{
    return GlobalLog();
}

void SetMessageLog(std::shared_ptr<CLogFile> log)
{
    GlobalLog() = std::move(log);
}
