#include "foundation/ScopedListener.h"

// The listed side: the list shares it, the scoped listener silences it. A
// handler silenced from inside its own call is let go once the call is over,
// not under its feet.
class CScopedListener::CEntry : public CEventListener
{
public:
    explicit CEntry(Handler handler) : m_handler(std::move(handler)) {}

    void OnEvent(void* sender, void* argument) override
    {
        if (m_silenced || !m_handler)
            return;
        ++m_calls;
        try {
            m_handler(sender, argument);
        } catch (...) {
            EndCall();
            throw;
        }
        EndCall();
    }
    void Silence() noexcept
    {
        m_silenced = true;
        if (m_calls == 0)
            m_handler = nullptr;
    }

private:
    void EndCall() noexcept
    {
        if (--m_calls == 0 && m_silenced)
            m_handler = nullptr;
    }

    Handler m_handler;
    bool m_silenced = false;
    int m_calls = 0;
};

CScopedListener& CScopedListener::operator=(CScopedListener&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

void CScopedListener::Reset() noexcept
{
    if (m_entry)
        m_entry->Silence();
    m_entry.reset();
}

void CScopedListener::Listen(CEventListenerList* list, Handler handler)
{
    if (!list)
        return;
    m_entry = std::make_shared<CEntry>(std::move(handler));
    list->Add(m_entry);
}
