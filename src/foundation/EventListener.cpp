/*
 * Keeps the listeners of one event and calls them in the order they were added. Entries are
 * compared as pointers, so two listeners made for the same object and method count as different.
 */
#include "foundation/EventListener.h"

#include <algorithm>
#include <iterator>

bool CEventListenerList::Add(const std::shared_ptr<CEventListener>& listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return false;
    m_listeners.push_back(listener);
    return true;
}

bool CEventListenerList::Remove(const std::shared_ptr<CEventListener>& listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end())
        return false;
    m_listeners.erase(found);
    return true;
}

void CEventListenerList::Fire(void* sender, void* argument) const
{
    for (auto node = m_listeners.begin(); node != m_listeners.end();) {
        // Read before the call: what is appended meanwhile after a non-last
        // listener is reached through it.
        const auto next = std::next(node);
        (*node)->OnEvent(sender, argument);
        node = next;
    }
}

void CEventListenerList::Clear()
{
    // Not from inside a listener's call: Fire still holds an iterator into the list then.
    m_listeners.clear();
}
