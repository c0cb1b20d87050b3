#pragma once

#include "atl/AtlApp.h"

// The message loop of the thread that builds it, registered with the
// application module while it lives: the frame finds it there to add itself
// as message filter and idle handler.
class CAutoMessageLoop : public WTL::CMessageLoop
{
public:
    // Throws IDS_INTERNAL_ERROR when the thread has a loop already.
    explicit CAutoMessageLoop(WTL::CAppModule& module);
    ~CAutoMessageLoop() override;

private:
    WTL::CAppModule& m_module;
};
