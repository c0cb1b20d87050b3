#pragma once

#include "foundation/EventListener.h"

#include <memory>
#include <utility>
#include <vector>

// Forwards to a member function until detached: for a list that outlives
// the object, which detaches in its destructor.
template <class T>
class CDetachableListener : public CEventListener
{
public:
    using Method = void (T::*)(void* sender, void* argument);

    CDetachableListener(T* object, Method method) : m_object(object), m_method(method) {}

    void OnEvent(void* sender, void* argument) override
    {
        if (m_object)
            (m_object->*m_method)(sender, argument);
    }
    void Detach() { m_object = nullptr; }

private:
    T* m_object;
    Method m_method;
};

template <class T>
std::shared_ptr<CDetachableListener<T>> MakeDetachableListener(T* object,
                                                               typename CDetachableListener<T>::Method method)
{
    return std::make_shared<CDetachableListener<T>>(object, method);
}

// The listeners an object adds to lists that outlive it; all are detached
// when the set goes, so the object declares it after what the listeners use.
template <class T>
class CDetachableListeners
{
public:
    explicit CDetachableListeners(T* object) : m_object(object) {}
    ~CDetachableListeners()
    {
        for (const auto& listener : m_listeners)
            listener->Detach();
    }
    CDetachableListeners(const CDetachableListeners&) = delete;
    CDetachableListeners& operator=(const CDetachableListeners&) = delete;

    void Listen(CEventListenerList& list, typename CDetachableListener<T>::Method method)
    {
        auto listener = MakeDetachableListener(m_object, method);
        list.Add(listener);
        m_listeners.push_back(std::move(listener));
    }

private:
    T* m_object;
    std::vector<std::shared_ptr<CDetachableListener<T>>> m_listeners;
};
