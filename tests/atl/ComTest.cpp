/*
 * Checks reference counts, interface queries and object lifetime for the COM object wrappers and
 * smart pointers, all through one sample class. The sample counts its live instances in a static,
 * and the tests compare that count, and in places the module lock count, before and after use.
 * Objects from CreateInstance start without a reference, so a smart pointer has to take the first
 * one, and the last release deletes them. The stack-based wrapper counts in the same way but is
 * destroyed by its scope.
 */
#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"

#include <objidl.h>
#include <ocidl.h>

#include <gtest/gtest.h>

namespace {

using ATL::CComObject;
using ATL::CComPtr;
using ATL::CComQIPtr;

// An object with two interfaces of the platform's; counts its live instances.
class CSampleBase : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IPersist, public IObjectWithSite
{
public:
    // Shared by all tests, which expect exactly 0 or 1, so an instance leaked by one test also
    // upsets the ones after it.
    static inline int s_live = 0;
    // The result FinalConstruct will give. It is static because CreateInstance builds the object
    // itself, leaving no instance to configure beforehand.
    static inline HRESULT s_finalConstruct = S_OK;

    CSampleBase() { ++s_live; }
    virtual ~CSampleBase() { --s_live; }

    // The entries run in the opposite order to the base classes, so the identity test can tell the
    // first map entry from the first base.
    BEGIN_COM_MAP(CSampleBase)
        COM_INTERFACE_ENTRY(IObjectWithSite)
        COM_INTERFACE_ENTRY(IPersist)
    END_COM_MAP()

    HRESULT FinalConstruct() { return s_finalConstruct; }

    STDMETHOD(GetClassID)(CLSID* id) override
    {
        *id = CLSID_NULL;
        return S_OK;
    }
    STDMETHOD(SetSite)(IUnknown*) override { return S_OK; }
    STDMETHOD(GetSite)(REFIID, void**) override { return E_NOTIMPL; }
};

// Reads the count by raising it and returning what Release leaves. A heap object must already be
// held by someone, or this Release would delete it.
ULONG CountOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

TEST(ComObjectTest, CountsItsReferencesAndTheModuleLockAndDeletesOnTheLastRelease)
{
    const LONG locks = ATL::_pAtlModule->GetLockCount();
    CComObject<CSampleBase>* raw = nullptr;
    ASSERT_EQ(S_OK, CComObject<CSampleBase>::CreateInstance(&raw));
    EXPECT_EQ(1, CSampleBase::s_live);
    EXPECT_EQ(locks + 1, ATL::_pAtlModule->GetLockCount());
    {
        // The raw pointer carries no reference, so this one is the first and the count reads 1.
        // The query below adds the second.
        CComPtr<IPersist> persist(raw);
        EXPECT_EQ(1u, CountOf(persist));
        CComQIPtr<IObjectWithSite> stream(persist);
        ASSERT_NE(nullptr, stream.p);
        EXPECT_EQ(2u, CountOf(persist));
    }
    EXPECT_EQ(0, CSampleBase::s_live);
    EXPECT_EQ(locks, ATL::_pAtlModule->GetLockCount());
}

TEST(ComObjectTest, QueryInterfaceAnswersItsMapAndIUnknownOnly)
{
    CComObject<CSampleBase>* raw = nullptr;
    ASSERT_EQ(S_OK, CComObject<CSampleBase>::CreateInstance(&raw));
    CComPtr<IPersist> persist(raw);

    CComPtr<IUnknown> unknown;
    EXPECT_EQ(S_OK, persist->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    // The first entry stands for the object's identity.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IObjectWithSite*>(raw)), unknown.p);
    // The two pointers may differ in address. Equality is decided by the IUnknown each one answers
    // with.
    EXPECT_TRUE(persist.IsEqualObject(unknown));

    CComPtr<IStream> stream;
    // Starts non-null so the check below proves that a failed query clears the output.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, persist->QueryInterface(IID_IStream, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, persist->QueryInterface(IID_IPersist, nullptr));
    EXPECT_EQ(nullptr, CComQIPtr<IStream>(persist).p);
}

TEST(ComObjectTest, AFailedFinalConstructLeavesNothingBehind)
{
    const LONG locks = ATL::_pAtlModule->GetLockCount();
    CSampleBase::s_finalConstruct = E_ACCESSDENIED;
    CComObject<CSampleBase>* raw = reinterpret_cast<CComObject<CSampleBase>*>(1);
    EXPECT_EQ(E_ACCESSDENIED, CComObject<CSampleBase>::CreateInstance(&raw));
    // Restored straight after the call, since the static would make every later creation fail too.
    CSampleBase::s_finalConstruct = S_OK;
    EXPECT_EQ(nullptr, raw);
    EXPECT_EQ(0, CSampleBase::s_live);
    EXPECT_EQ(locks, ATL::_pAtlModule->GetLockCount());
    EXPECT_EQ(E_POINTER, CComObject<CSampleBase>::CreateInstance(nullptr));
}

class CLocalSample : public ATL::CComObjectLocal<CSampleBase>
{
public:
    explicit CLocalSample(int tag) : m_tag(tag) {}

    int m_tag;
};

TEST(ComObjectTest, ALocalObjectDeletesItselfWithoutTouchingTheModuleLock)
{
    const LONG locks = ATL::_pAtlModule->GetLockCount();
    CLocalSample* raw = nullptr;
    ASSERT_EQ(S_OK, CLocalSample::CreateInstance(&raw, 9));
    // Reading through raw is valid although nothing holds a reference yet: only a Release that
    // reaches zero deletes the object.
    EXPECT_EQ(9, raw->m_tag);
    EXPECT_EQ(locks, ATL::_pAtlModule->GetLockCount());
    CComPtr<IPersist> persist;
    ASSERT_EQ(S_OK, raw->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)));
    EXPECT_EQ(1, CSampleBase::s_live);
    // This was the only reference, so the object is deleted here and raw must not be used
    // afterwards.
    persist.Release();
    EXPECT_EQ(0, CSampleBase::s_live);
    EXPECT_EQ(locks, ATL::_pAtlModule->GetLockCount());
}

TEST(ComObjectTest, AScopedObjectCountsButNeverDeletesItself)
{
    {
        ATL::CComObjectOnlyInterface<CSampleBase> scoped;
        EXPECT_EQ(1u, scoped.AddRef());
        EXPECT_EQ(2u, scoped.AddRef());
        EXPECT_EQ(1u, scoped.Release());
        // Reaching zero deletes nothing here, and the object can be counted up again from there.
        EXPECT_EQ(0u, scoped.Release());
        EXPECT_EQ(1, CSampleBase::s_live);
        // Declared after the object, so it is destroyed first and its Release reaches a living
        // instance.
        CComPtr<IObjectWithSite> stream;
        EXPECT_EQ(S_OK, scoped.QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&stream)));
    }
    EXPECT_EQ(0, CSampleBase::s_live);
}

TEST(ComPtrTest, HoldsOneReferenceThroughCopiesMovesAndOutParameters)
{
    ATL::CComObjectOnlyInterface<CSampleBase> object;
    IPersist* raw = &object;
    {
        CComPtr<IPersist> first(raw);
        CComPtr<IPersist> copy = first;
        EXPECT_EQ(2u, CountOf(raw));
        CComPtr<IPersist> moved = std::move(copy);
        EXPECT_EQ(nullptr, copy.p);
        // The move hands over the reference of copy, so first and moved still make two.
        EXPECT_EQ(2u, CountOf(raw));
        // Taking the address for an out-parameter releases what was held.
        IPersist** out = &moved;
        EXPECT_EQ(nullptr, *out);
        EXPECT_EQ(1u, CountOf(raw));
        // Self-assignment must not drop the only reference.
        first = first;
        EXPECT_EQ(1u, CountOf(raw));

        IPersist* copied = nullptr;
        EXPECT_EQ(S_OK, first.CopyTo(&copied));
        CComPtr<IPersist> adopted;
        // CopyTo already added a reference for the caller and Attach takes it without adding more:
        // 1 + 1 = 2.
        adopted.Attach(copied);
        EXPECT_EQ(2u, CountOf(raw));
        // Detach gives the reference up without releasing it, so the explicit Release is needed
        // for the final count to reach 0.
        adopted.Detach()->Release();
    }
    EXPECT_EQ(0u, CountOf(raw));
}

}  // namespace
