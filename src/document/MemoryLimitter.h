#pragma once

#include <cstdint>

// The byte budget of decoded images for one scheduling pass. Only the
// user-interface thread touches it, so it takes no lock: a worker that holds
// the process-wide lock while it waits for a password prompt must never keep
// the scheduler from running.
class CMemoryLimitter
{
public:
    // A new pass: the limit given, nothing used.
    void Reset(uint64_t limit);

    // Adds the bytes whatever the answer; true while the used bytes stay
    // within the limit. The sum saturates rather than wrapping to small.
    bool AddMemory(uint64_t bytes);
    bool IsExceed() const { return m_used > m_limit; }
    // Bytes above 0 that fit beside the used ones.
    bool CanMemory(uint64_t bytes) const;
    // Adds only when CanMemory holds; answers whether it added.
    bool AddMemoryIfCan(uint64_t bytes);

    uint64_t GetLimit() const { return m_limit; }
    uint64_t GetUsed() const { return m_used; }

private:
    uint64_t m_limit = 0;
    uint64_t m_used = 0;
};
