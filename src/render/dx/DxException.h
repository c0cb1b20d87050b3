#pragma once

#include "foundation/Exception.h"

#include <windows.h>

#include <string>

namespace dx {

// A failed Direct3D call. Unlike my::CException, whose messages carry the
// system's text of an HRESULT, these show its symbolic name.
class CException : public my::CException
{
public:
    // The text of id with the symbolic name of hr.
    CException(UINT id, HRESULT hr);
    // The text of id with the symbolic name of hr and a second argument.
    CException(UINT id, HRESULT hr, CMsgArg text);
    // The text of id without arguments; HRESULT 0.
    explicit CException(UINT id);
    // The text of id with one argument; HRESULT 0.
    CException(UINT id, CMsgArg text);
};

// The name under which the DirectX error tables list hr ("D3DERR_DEVICELOST",
// "E_HANDLE", "ERROR_FILE_NOT_FOUND", ...), or "Unknown".
std::wstring GetHresultName(HRESULT hr);

// Throws CException(id, hr) when hr failed; returns hr otherwise.
HRESULT Check(HRESULT hr, UINT id);

}  // namespace dx
