/*
 * Carries a failure's text through the calling thread's COM error object, set on one side and
 * taken on the other.
 */
#include "imaging/SourceError.h"

#include "atl/AtlComPtr.h"

#include <oaidl.h>
#include <oleauto.h>

HRESULT FailWithReason(HRESULT hr, const std::wstring& text)
{
    ATL::CComPtr<ICreateErrorInfo> created;
    if (FAILED(::CreateErrorInfo(&created)) || FAILED(created->SetDescription(const_cast<LPOLESTR>(text.c_str()))))
        return hr;
    ATL::CComPtr<IErrorInfo> info;
    if (SUCCEEDED(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info))))
        ::SetErrorInfo(0, info);
    return hr;
}

std::wstring TakeFailureReason()
{
    ATL::CComPtr<IErrorInfo> info;
    BSTR description = nullptr;
    // GetErrorInfo answers S_FALSE, a success code, when nothing is set, hence the test against
    // S_OK.
    if (::GetErrorInfo(0, &info) != S_OK || !info || FAILED(info->GetDescription(&description)) || !description)
        return {};
    std::wstring text(description, ::SysStringLen(description));
    ::SysFreeString(description);
    return text;
}
