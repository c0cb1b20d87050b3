#pragma once

#include <list>
#include <memory>

// Receives an event: the object that fires it and an event-specific argument.
class CEventListener
{
public:
    virtual ~CEventListener() = default;
    virtual void OnEvent(void* sender, void* argument) = 0;
};

// Forwards the event to a member function of an object it does not own.
template <class T>
class CMemfunEventListener : public CEventListener
{
public:
    using Method = void (T::*)(void* sender, void* argument);

    CMemfunEventListener(T* object, Method method) : m_object(object), m_method(method) {}

    void OnEvent(void* sender, void* argument) override
    {
        if (m_object && m_method)
            (m_object->*m_method)(sender, argument);
    }

private:
    T* m_object;
    Method m_method;
};

template <class T>
std::shared_ptr<CEventListener> MakeMemfunListener(T* object, typename CMemfunEventListener<T>::Method method)
{
    return std::make_shared<CMemfunEventListener<T>>(object, method);
}

// The listeners of one event, in the order they were added. Used on its
// owner's thread only, so it takes no lock.
class CEventListenerList
{
public:
    // False, and nothing changes, when this very listener is already listed.
    bool Add(const std::shared_ptr<CEventListener>& listener);
    // Drops the first entry that holds the listener; false when none does.
    // Not from inside that listener's own call.
    bool Remove(const std::shared_ptr<CEventListener>& listener);
    // A listener added while another is being called is called in the same
    // firing, unless it was added by the last one.
    void Fire(void* sender, void* argument) const;
    void Clear();
    // The owner's teardown: releases every listener before the owner's other
    // members go.
    void Destroy() { Clear(); }

    bool IsEmpty() const { return m_listeners.empty(); }

private:
    std::list<std::shared_ptr<CEventListener>> m_listeners;
};
