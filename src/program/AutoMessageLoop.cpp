/*
 * Ties the registration of a message loop to the object's lifetime; WTL keeps loops by calling
 * thread, so build and destroy it on the same one.
 */
#include "program/AutoMessageLoop.h"

#include "foundation/ErrorGuard.h"

CAutoMessageLoop::CAutoMessageLoop(WTL::CAppModule& module) : m_module(module)
{
    if (!m_module.AddMessageLoop(this))
        ThrowInternalError(L"CAutoMessageLoop\nthe thread has a message loop already");
}

CAutoMessageLoop::~CAutoMessageLoop()
{
    m_module.RemoveMessageLoop();
}
