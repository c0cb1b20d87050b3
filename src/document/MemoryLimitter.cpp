/*
 * Keeps a running byte total against a limit; once the total passes the limit, every later check
 * fails until Reset.
 */
#include "document/MemoryLimitter.h"

#include <limits>

void CMemoryLimitter::Reset(uint64_t limit)
{
    m_limit = limit;
    m_used = 0;
}

bool CMemoryLimitter::AddMemory(uint64_t bytes)
{
    const uint64_t room = std::numeric_limits<uint64_t>::max() - m_used;
    m_used = bytes > room ? std::numeric_limits<uint64_t>::max() : m_used + bytes;
    return !IsExceed();
}

bool CMemoryLimitter::CanMemory(uint64_t bytes) const
{
    // Testing m_used against m_limit first keeps the subtraction from wrapping below zero.
    return bytes > 0 && m_used <= m_limit && bytes <= m_limit - m_used;
}

bool CMemoryLimitter::AddMemoryIfCan(uint64_t bytes)
{
    if (!CanMemory(bytes))
        return false;
    m_used += bytes;
    return true;
}
