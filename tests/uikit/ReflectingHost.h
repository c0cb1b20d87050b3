#pragma once

#include "ControlHost.h"

#include "atl/AtlMsgMap.h"

#include <memory>

namespace fvt_test {

// A control host that sends WM_NOTIFY back to the control it is about, as
// the program's panels and dialogs do for the image controls.
class CReflectingHost
{
public:
    CReflectingHost()
        : m_host(std::make_unique<CControlHost>([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
              if (msg != WM_NOTIFY || !m_host)
                  return false;
              BOOL handled = TRUE;
              result = ATL::ReflectNotifications(m_host->Handle(), msg, wParam, lParam, handled);
              return handled != FALSE;
          }))
    {
    }

    CControlHost& operator*() { return *m_host; }
    CControlHost* operator->() { return m_host.get(); }

private:
    std::unique_ptr<CControlHost> m_host;
};

}  // namespace fvt_test
