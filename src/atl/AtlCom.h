#pragma once

#include "atl/AtlException.h"
#include "atl/AtlModule.h"
#include "atl/AtlSync.h"

#include <objbase.h>

#include <climits>
#include <new>
#include <utility>

namespace ATL {

// Reference counts and object locks for objects used from any thread.
struct CComMultiThreadModel
{
    static ULONG Increment(LONG* count) noexcept { return static_cast<ULONG>(::InterlockedIncrement(count)); }
    static ULONG Decrement(LONG* count) noexcept { return static_cast<ULONG>(::InterlockedDecrement(count)); }
    using AutoDeleteCriticalSection = CComAutoDeleteCriticalSection;
};

// Reference counts and object locks for objects that stay on one thread.
struct CComSingleThreadModel
{
    static ULONG Increment(LONG* count) noexcept { return static_cast<ULONG>(++*count); }
    static ULONG Decrement(LONG* count) noexcept { return static_cast<ULONG>(--*count); }
    using AutoDeleteCriticalSection = CComFakeCriticalSection;
};

// One row of a COM map: an interface and how to reach it from the object.
struct _ATL_INTMAP_ENTRY
{
    const IID* piid;  // null ends the map
    void* (*cast)(void* object);
};

template <class Class, class Interface>
void* _AtlCastToInterface(void* object) noexcept
{
    return static_cast<Interface*>(static_cast<Class*>(object));
}

class CComObjectRootBase
{
public:
    HRESULT FinalConstruct() noexcept { return S_OK; }
    void FinalRelease() noexcept {}

    // Answers IUnknown (the map's first interface) and the map's interfaces only.
    static HRESULT InternalQueryInterface(void* object, const _ATL_INTMAP_ENTRY* entries, REFIID iid,
                                          void** out) noexcept;

    LONG m_dwRef = 0;
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase
{
public:
    ULONG InternalAddRef() noexcept { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() noexcept { return ThreadModel::Decrement(&m_dwRef); }
    // Creates the object's lock; its failure fails the object's creation.
    HRESULT _AtlInitialConstruct() noexcept { return m_critsec.Init(); }
    void Lock() noexcept { m_critsec.Lock(); }
    void Unlock() noexcept { m_critsec.Unlock(); }

private:
    typename ThreadModel::AutoDeleteCriticalSection m_critsec;
};

// The count while an object is deleted: an AddRef and Release in FinalRelease
// must not reach 0 and delete it a second time.
inline constexpr LONG _ATL_DESTROYING_REF = -(LONG_MAX / 2);

// Builds a heap object, creates its lock and runs FinalConstruct; on failure
// nothing is left behind. What the constructor throws reaches the caller.
template <class Object, class... Args>
HRESULT _AtlCreateObject(Object** out, Args&&... args)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    Object* object = new (std::nothrow) Object(std::forward<Args>(args)...);
    if (!object)
        return E_OUTOFMEMORY;
    HRESULT hr = object->_AtlInitialConstruct();
    if (SUCCEEDED(hr)) {
        // Held for the call, so that FinalConstruct handing itself out and back does not delete it.
        object->InternalAddRef();
        hr = object->FinalConstruct();
        object->InternalRelease();
    }
    if (FAILED(hr)) {
        delete object;
        return hr;
    }
    *out = object;
    return S_OK;
}

// The heap object: counts in the module's lock and deletes itself on the last Release.
template <class Base>
class CComObject : public Base
{
public:
    CComObject() { _pAtlModule->Lock(); }
    virtual ~CComObject()
    {
        this->m_dwRef = _ATL_DESTROYING_REF;
        this->FinalRelease();
        _pAtlModule->Unlock();
    }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return this->_InternalQueryInterface(iid, out); }
    STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override
    {
        const ULONG count = this->InternalRelease();
        if (count == 0)
            delete this;
        return count;
    }

    // The new object has a count of 0: the caller queries or AddRefs it.
    static HRESULT CreateInstance(CComObject** out) { return _AtlCreateObject(out); }
};

// Like CComObject, but leaves the module's lock count alone. A class derives
// from it and is created with CreateInstance<Derived>.
template <class Base>
class CComObjectLocal : public Base
{
public:
    template <class... Args>
    explicit CComObjectLocal(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }
    virtual ~CComObjectLocal()
    {
        this->m_dwRef = _ATL_DESTROYING_REF;
        this->FinalRelease();
    }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return this->_InternalQueryInterface(iid, out); }
    STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override
    {
        const ULONG count = this->InternalRelease();
        if (count == 0)
            delete this;
        return count;
    }

    template <class Derived = CComObjectLocal, class... Args>
    static HRESULT CreateInstance(Derived** out, Args&&... args)
    {
        return _AtlCreateObject(out, std::forward<Args>(args)...);
    }
};

// An object whose lifetime is a scope (a local, or a member of its owner):
// AddRef and Release count, Release never deletes. Its lock is created by the
// constructor, which throws CAtlException when it cannot be.
template <class Base>
class CComObjectOnlyInterface : public Base
{
public:
    template <class... Args>
    explicit CComObjectOnlyInterface(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        const HRESULT hr = this->_AtlInitialConstruct();
        if (FAILED(hr))
            AtlThrow(hr);
    }
    virtual ~CComObjectOnlyInterface() = default;

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return this->_InternalQueryInterface(iid, out); }
    STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return this->InternalRelease(); }
};

}  // namespace ATL

// The interfaces an object answers, the first also standing for IUnknown:
//   BEGIN_COM_MAP(CMyObject) COM_INTERFACE_ENTRY(IMyInterface) END_COM_MAP()
#define BEGIN_COM_MAP(x)                                                         \
public:                                                                          \
    using _ComMapClass = x;                                                      \
    static const ::ATL::_ATL_INTMAP_ENTRY* _GetEntries() noexcept                \
    {                                                                            \
        static const ::ATL::_ATL_INTMAP_ENTRY entries[] = {
#define COM_INTERFACE_ENTRY(i) {&__uuidof(i), &::ATL::_AtlCastToInterface<_ComMapClass, i>},
#define END_COM_MAP()                                                            \
        {nullptr, nullptr}};                                                     \
        return entries;                                                          \
    }                                                                            \
    HRESULT _InternalQueryInterface(REFIID iid, void** out) noexcept             \
    {                                                                            \
        return ::ATL::CComObjectRootBase::InternalQueryInterface(this, _GetEntries(), iid, out); \
    }                                                                            \
    IUnknown* GetUnknown() noexcept                                              \
    {                                                                            \
        return static_cast<IUnknown*>(_GetEntries()->cast(this));                \
    }
