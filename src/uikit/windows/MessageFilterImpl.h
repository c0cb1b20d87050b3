#pragma once

#include "atl/AtlApp.h"

// A message filter that knows whether it is in the current thread's message
// loop and takes itself out when it goes, so the loop never calls a filter
// that no longer exists.
class CMessageFilterImpl : public WTL::CMessageFilter
{
public:
    CMessageFilterImpl() = default;
    CMessageFilterImpl(const CMessageFilterImpl&) = delete;
    CMessageFilterImpl& operator=(const CMessageFilterImpl&) = delete;

    // False when the thread has no loop or the filter is in it already.
    bool AddToMessageLoop();
    bool RemoveFromMessageLoop();
    bool IsInMessageLoop() const { return m_registered; }

protected:
    ~CMessageFilterImpl() { RemoveFromMessageLoop(); }

private:
    bool m_registered = false;
};
