/*
 * Implements the owning wrappers for BSTR and VARIANT on the OLE Automation allocator. Strings are
 * allocated through AllocOrThrow, except in CopyTo, which reports failure as an HRESULT. The
 * variant depends on vt to tell VariantClear what to free, so vt may name a string only once the
 * payload is valid.
 */
#include "atl/AtlComVariant.h"

#include "atl/AtlException.h"

#include <oleauto.h>

#include <memory>
#include <utility>

namespace ATL {

namespace {

BSTR AllocOrThrow(const wchar_t* text, size_t length)
{
    if (!text)
        return nullptr;
    // The length is narrowed to UINT below; without this limit a 64-bit length of 0x100000001
    // would be cut to 1.
    if (length > 0x7FFFFFFF)
        AtlThrow(E_OUTOFMEMORY);
    BSTR copy = ::SysAllocStringLen(text, static_cast<UINT>(length));
    if (!copy)
        AtlThrow(E_OUTOFMEMORY);
    return copy;
}

}  // namespace

CComBSTR::CComBSTR(const wchar_t* text) : m_str(text ? AllocOrThrow(text, wcslen(text)) : nullptr) {}

// Taking size() keeps embedded nulls, and an empty wstring gives a zero-length BSTR rather than a
// null one.
CComBSTR::CComBSTR(const std::wstring& text) : m_str(AllocOrThrow(text.c_str(), text.size())) {}

CComBSTR::CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}

CComBSTR::CComBSTR(CComBSTR&& other) noexcept : m_str(other.Detach()) {}

CComBSTR::~CComBSTR()
{
    Empty();
}

CComBSTR& CComBSTR::operator=(const CComBSTR& other)
{
    if (this != std::addressof(other))
        Attach(other.Copy());
    return *this;
}

CComBSTR& CComBSTR::operator=(CComBSTR&& other) noexcept
{
    if (this != std::addressof(other))
        Attach(other.Detach());
    return *this;
}

CComBSTR& CComBSTR::operator=(const wchar_t* text)
{
    // The new string is allocated before Attach frees the old one, so text may point into the held
    // string, and a throw leaves the old value in place.
    Attach(text ? AllocOrThrow(text, wcslen(text)) : nullptr);
    return *this;
}

BSTR* CComBSTR::operator&() noexcept
{
    Empty();
    return &m_str;
}

void CComBSTR::Empty() noexcept
{
    ::SysFreeString(m_str);
    m_str = nullptr;
}

void CComBSTR::Attach(BSTR text) noexcept
{
    // Attaching the string already held must not free it, or m_str would dangle.
    if (text != m_str) {
        Empty();
        m_str = text;
    }
}

BSTR CComBSTR::Detach() noexcept
{
    return std::exchange(m_str, nullptr);
}

BSTR CComBSTR::Copy() const
{
    return m_str ? AllocOrThrow(m_str, ::SysStringLen(m_str)) : nullptr;
}

HRESULT CComBSTR::CopyTo(BSTR* out) const noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_str)
        return S_OK;
    *out = ::SysAllocStringLen(m_str, ::SysStringLen(m_str));
    return *out ? S_OK : E_OUTOFMEMORY;
}

CComVariant::CComVariant() noexcept
{
    ::VariantInit(this);
}

CComVariant::CComVariant(const wchar_t* text) : CComVariant()
{
    // Null text becomes a zero-length BSTR here. The delegated constructor has finished, so if
    // this throws, the destructor runs and must still find VT_EMPTY.
    bstrVal = AllocOrThrow(text ? text : L"", text ? wcslen(text) : 0);
    vt = VT_BSTR;
}

CComVariant::CComVariant(const std::wstring& text) : CComVariant()
{
    bstrVal = AllocOrThrow(text.c_str(), text.size());
    vt = VT_BSTR;
}

CComVariant::CComVariant(int value) noexcept : CComVariant()
{
    vt = VT_I4;
    lVal = value;
}

CComVariant::CComVariant(const VARIANT& other) : CComVariant()
{
    const HRESULT hr = Copy(&other);
    if (FAILED(hr))
        AtlThrow(hr);
}

CComVariant::CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}

CComVariant::~CComVariant()
{
    Clear();
}

CComVariant& CComVariant::operator=(const CComVariant& other)
{
    if (this != std::addressof(other)) {
        const HRESULT hr = Copy(&other);
        if (FAILED(hr))
            AtlThrow(hr);
    }
    return *this;
}

HRESULT CComVariant::Clear() noexcept
{
    return ::VariantClear(this);
}

HRESULT CComVariant::Copy(const VARIANT* source) noexcept
{
    if (!source)
        return E_POINTER;
    // VariantCopy clears the destination itself; a failure leaves it empty.
    return ::VariantCopy(this, const_cast<VARIANT*>(source));
}

HRESULT CComVariant::Detach(VARIANT* out) noexcept
{
    if (!out)
        return E_POINTER;
    // VariantClear reads the vt of out, so the caller must have initialised it; on failure this
    // object keeps its value.
    const HRESULT hr = ::VariantClear(out);
    if (FAILED(hr))
        return hr;
    *out = static_cast<const VARIANT&>(*this);
    // Both structures now refer to the same resource; emptying this one leaves out as the sole
    // owner.
    vt = VT_EMPTY;
    return S_OK;
}

}  // namespace ATL
