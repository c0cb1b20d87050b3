#pragma once

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "resources/strings/imaging.h"

// A new self-deleting COM object handed out through out as TInterface; the
// returned pointer lets the creator fill it and lives as long as out holds it.
// Throws IDS_FAILED_CREATE_COM_OBJECT when the object cannot be made,
// IDS_FAILED_CAST_COM_OBJECT when it does not answer the interface.
template <class TObject, class TInterface>
ATL::CComObject<TObject>* CreateComObject(ATL::CComPtr<TInterface>& out, const wchar_t* name,
                                          const wchar_t* castName)
{
    ATL::CComObject<TObject>* object = nullptr;
    HRESULT hr = ATL::CComObject<TObject>::CreateInstance(&object);
    if (FAILED(hr))
        ThrowComCreateError(hr, name);
    ATL::CComPtr<ATL::CComObject<TObject>> keeper(object);
    out.Release();
    hr = object->QueryInterface(__uuidof(TInterface), reinterpret_cast<void**>(&out));
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_CAST_COM_OBJECT, hr, castName);
    return object;
}
