#pragma once

#include <functional>
#include <memory>

class CEventListener;
class CEventListenerList;

namespace fvt {

// Calls the handler on every firing of one of the setting manager's lists
// while it lives. The lists cannot remove a listener, so going away only
// silences it; a later firing then reaches nothing.
class CSettingListener
{
public:
    // Nothing is registered without a list (no setting manager).
    CSettingListener(CEventListenerList* list, std::function<void()> handler);
    ~CSettingListener();
    CSettingListener(const CSettingListener&) = delete;
    CSettingListener& operator=(const CSettingListener&) = delete;

private:
    std::shared_ptr<CEventListener> m_listener;
};

}  // namespace fvt
