#pragma once

#include <oaidl.h>

#include <string>

namespace ATL {

// Owns a BSTR. Running out of memory throws CAtlException(E_OUTOFMEMORY).
class CComBSTR
{
public:
    CComBSTR() noexcept = default;
    CComBSTR(const wchar_t* text);  // null gives a null BSTR
    CComBSTR(const std::wstring& text);
    CComBSTR(const CComBSTR& other);
    CComBSTR(CComBSTR&& other) noexcept;
    ~CComBSTR();
    CComBSTR& operator=(const CComBSTR& other);
    CComBSTR& operator=(CComBSTR&& other) noexcept;
    CComBSTR& operator=(const wchar_t* text);

    operator BSTR() const noexcept { return m_str; }
    // Frees what was held first, so an out-parameter never leaks a string.
    BSTR* operator&() noexcept;
    bool operator!() const noexcept { return m_str == nullptr; }

    unsigned int Length() const noexcept { return ::SysStringLen(m_str); }
    void Empty() noexcept;
    void Attach(BSTR text) noexcept;
    BSTR Detach() noexcept;
    // A copy the caller frees with SysFreeString; null for a null string.
    BSTR Copy() const;
    HRESULT CopyTo(BSTR* out) const noexcept;

    BSTR m_str = nullptr;
};

// Owns a VARIANT. Running out of memory throws CAtlException(E_OUTOFMEMORY).
class CComVariant : public tagVARIANT
{
public:
    CComVariant() noexcept;
    CComVariant(const wchar_t* text);  // VT_BSTR
    CComVariant(const std::wstring& text);  // VT_BSTR
    CComVariant(int value) noexcept;  // VT_I4
    CComVariant(const VARIANT& other);
    CComVariant(const CComVariant& other);
    ~CComVariant();
    CComVariant& operator=(const CComVariant& other);

    HRESULT Clear() noexcept;
    HRESULT Copy(const VARIANT* source) noexcept;
    // Hands the value to a VARIANT the caller owns (cleared first) and leaves this empty.
    HRESULT Detach(VARIANT* out) noexcept;
};

}  // namespace ATL
