/*
 * Wraps a handler in a listener shared with the event list; CSettingListener's destructor empties
 * the handler, as the list may keep the object longer.
 */
#include "render/SettingListener.h"

#include "foundation/EventListener.h"

namespace fvt {
namespace {

class CHandlerListener : public CEventListener
{
public:
    explicit CHandlerListener(std::function<void()> handler) : m_handler(std::move(handler)) {}
    void Detach() { m_handler = nullptr; }
    void OnEvent(void*, void*) override
    {
        if (m_handler)
            m_handler();
    }

private:
    std::function<void()> m_handler;
};

}  // namespace

CSettingListener::CSettingListener(CEventListenerList* list, std::function<void()> handler)
{
    if (!list)
        return;
    m_listener = std::make_shared<CHandlerListener>(std::move(handler));
    list->Add(m_listener);
}

CSettingListener::~CSettingListener()
{
    // The cast holds because the constructor stores only a CHandlerListener; without a list there
    // is none to silence.
    if (m_listener)
        static_cast<CHandlerListener&>(*m_listener).Detach();
}

}  // namespace fvt
