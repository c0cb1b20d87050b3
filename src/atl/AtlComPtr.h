/*
 * Smart pointers that keep COM reference counts balanced. The base pointer adds a reference when
 * it copies a raw pointer, takes one over uncounted when it attaches or moves, and gives it back
 * on destruction or before holding another. The querying pointer builds on this: other pointer
 * types pass through Assign, which converts directly where T is a base of the source type and
 * otherwise asks the object itself, ending up null when the object refuses.
 */
#pragma once

#include <objbase.h>

#include <cstddef>
#include <type_traits>
#include <memory>
#include <utility>

namespace ATL {

// Owns one counted reference to a COM interface.
template <class T>
class CComPtr
{
public:
    CComPtr() noexcept = default;
    CComPtr(std::nullptr_t) noexcept {}
    CComPtr(T* other) noexcept : p(other) { AddRefIfAny(p); }
    CComPtr(const CComPtr& other) noexcept : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(other.Detach()) {}
    ~CComPtr() { Release(); }

    CComPtr& operator=(T* other) noexcept
    {
        // Adding before releasing keeps the object alive when other is the pointer already held: a
        // count of 1 goes to 2 and back to 1 instead of touching 0.
        AddRefIfAny(other);
        Release();
        p = other;
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) noexcept { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        // The class overloads operator& to drop the held reference, so a plain &other here would
        // empty the source; std::addressof avoids that.
        if (this != std::addressof(other))
            Attach(other.Detach());
        return *this;
    }

    operator T*() const noexcept { return p; }
    T& operator*() const noexcept { return *p; }
    T* operator->() const noexcept { return p; }
    // Releases what was held first, so an out-parameter never leaks a reference.
    T** operator&() noexcept
    {
        Release();
        return &p;
    }
    bool operator!() const noexcept { return p == nullptr; }

    void Release() noexcept
    {
        if (T* held = p) {
            // Cleared before the call because the last Release can run a destructor that reaches
            // back to this pointer; it then finds null and cannot release twice.
            p = nullptr;
            held->Release();
        }
    }
    // Takes over a reference the caller owns.
    void Attach(T* other) noexcept
    {
        Release();
        p = other;
    }
    T* Detach() noexcept
    {
        T* held = p;
        p = nullptr;
        return held;
    }
    HRESULT CopyTo(T** out) const noexcept
    {
        if (!out)
            return E_POINTER;
        *out = p;
        // The caller gets a reference of its own to release; a null pointer is copied as null and
        // still reports S_OK.
        AddRefIfAny(p);
        return S_OK;
    }
    template <class Q>
    HRESULT QueryInterface(Q** out) const noexcept
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!p)
            return E_POINTER;
        return p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(out));
    }
    HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) noexcept
    {
        Release();
        return ::CoCreateInstance(clsid, outer, context, __uuidof(T), reinterpret_cast<void**>(&p));
    }
    // True when both point at the same object (compared by their IUnknown).
    bool IsEqualObject(IUnknown* other) const noexcept
    {
        if (!p || !other)
            return !p && !other;
        // One object may hand out different pointers for different interfaces, but COM requires
        // the same answer for IID_IUnknown each time, so those answers are compared.
        CComPtr<IUnknown> mine;
        CComPtr<IUnknown> theirs;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&mine));
        other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
        // Testing mine first keeps two failed queries, both null, from counting as equal.
        return mine && mine == theirs;
    }

    T* p = nullptr;

private:
    static void AddRefIfAny(T* q) noexcept
    {
        if (q)
            q->AddRef();
    }
};

// A CComPtr that queries for its interface when given another one.
template <class T>
class CComQIPtr : public CComPtr<T>
{
public:
    CComQIPtr() noexcept = default;
    CComQIPtr(std::nullptr_t) noexcept {}
    template <class Q>
    CComQIPtr(Q* other) noexcept
    {
        Assign(other);
    }
    template <class Q>
    CComQIPtr(const CComPtr<Q>& other) noexcept
    {
        Assign(other.p);
    }
    CComQIPtr(const CComQIPtr& other) noexcept : CComPtr<T>(other) {}
    CComQIPtr(CComQIPtr&& other) noexcept : CComPtr<T>(std::move(other)) {}

    template <class Q>
    CComQIPtr& operator=(Q* other) noexcept
    {
        Assign(other);
        return *this;
    }
    template <class Q>
    CComQIPtr& operator=(const CComPtr<Q>& other) noexcept
    {
        Assign(other.p);
        return *this;
    }
    CComQIPtr& operator=(const CComQIPtr& other) noexcept
    {
        CComPtr<T>::operator=(other);
        return *this;
    }
    CComQIPtr& operator=(CComQIPtr&& other) noexcept
    {
        CComPtr<T>::operator=(std::move(other));
        return *this;
    }

private:
    template <class Q>
    void Assign(Q* other) noexcept
    {
        if constexpr (std::is_base_of_v<T, Q>) {
            CComPtr<T>::operator=(static_cast<T*>(other));
        } else {
            T* found = nullptr;
            if (other)
                other->QueryInterface(__uuidof(T), reinterpret_cast<void**>(&found));
            // QueryInterface has already counted this reference, so Attach must not add another.
            this->Attach(found);
        }
    }
};

}  // namespace ATL
