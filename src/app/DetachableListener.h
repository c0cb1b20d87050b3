#pragma once

#include "foundation/EventListener.h"

#include <memory>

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
