#pragma once

#include <propidl.h>
#include <windows.h>

// A property value of the 7-Zip library, cleared however the reading ends.
class CPropValue
{
public:
    CPropValue() { PropVariantInit(&m_value); }
    ~CPropValue() { PropVariantClear(&m_value); }
    CPropValue(const CPropValue&) = delete;
    CPropValue& operator=(const CPropValue&) = delete;

    PROPVARIANT* operator&() { return &m_value; }
    const PROPVARIANT& Get() const { return m_value; }

private:
    PROPVARIANT m_value;
};

// 53683: the value's type cannot become the named type.
[[noreturn]] void ThrowLzmaConvertError(const PROPVARIANT& value, const wchar_t* to);
// 54305 with the call's text when the library's answer is a failure.
void CheckLzmaCall(HRESULT hr, const wchar_t* call);
// The same for anything but S_OK: S_FALSE is the archive object's "no".
void CheckLzmaOk(HRESULT hr, const wchar_t* call);
