/*
 * Both calls use the calling thread's loop, so they must run on the same thread.
 */
#include "uikit/windows/MessageFilterImpl.h"

bool CMessageFilterImpl::AddToMessageLoop()
{
    if (m_registered)
        return false;
    WTL::CMessageLoop* loop = _Module.GetMessageLoop();
    m_registered = loop && loop->AddMessageFilter(this);
    return m_registered;
}

bool CMessageFilterImpl::RemoveFromMessageLoop()
{
    if (!m_registered)
        return false;
    // Cleared first, so the filter counts as out even when the loop is gone.
    m_registered = false;
    WTL::CMessageLoop* loop = _Module.GetMessageLoop();
    return loop && loop->RemoveMessageFilter(this);
}
