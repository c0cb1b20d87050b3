#pragma once

#include "foundation/EventListener.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Calls a handler on every firing of one list while it lives. Going away (or
// Reset) only silences its entry, which stays listed until the list clears:
// the list may be gone already, as the lists of a window or a manager often
// are before the objects that listened to them.
class CScopedListener
{
public:
    using Handler = std::function<void(void* sender, void* argument)>;

    CScopedListener() = default;
    // Nothing is listed without a list. The handler takes the sender and the
    // argument of the event, or nothing.
    template <class F>
    CScopedListener(CEventListenerList* list, F handler)
    {
        if constexpr (std::is_invocable_v<F&, void*, void*>)
            Listen(list, Handler(std::move(handler)));
        else
            Listen(list, [call = std::move(handler)](void*, void*) mutable { call(); });
    }
    // The handler calls a member function of object.
    template <class T>
    CScopedListener(CEventListenerList* list, T* object, void (T::*method)(void* sender, void* argument))
        : CScopedListener(list, [object, method](void* sender, void* argument) { (object->*method)(sender, argument); })
    {
    }
    ~CScopedListener() { Reset(); }
    CScopedListener(CScopedListener&& other) noexcept : m_entry(std::move(other.m_entry)) {}
    CScopedListener& operator=(CScopedListener&& other) noexcept;
    CScopedListener(const CScopedListener&) = delete;
    CScopedListener& operator=(const CScopedListener&) = delete;

    // Silences the entry; a later firing of its list reaches nothing.
    void Reset() noexcept;
    bool IsListening() const { return m_entry != nullptr; }

private:
    class CEntry;

    void Listen(CEventListenerList* list, Handler handler);

    std::shared_ptr<CEntry> m_entry;
};
