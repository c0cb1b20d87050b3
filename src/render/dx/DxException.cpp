#include "render/dx/DxException.h"

namespace dx {

namespace {

// An id of 0 leaves the text empty, as for every error record.
CSimpleErr MakeError(UINT id, HRESULT hr, CMsgArg t1 = {}, CMsgArg t2 = {})
{
    CSimpleErr err(id, t1, t2);
    err.m_hr = hr;
    return err;
}

}  // namespace

CException::CException(UINT id, HRESULT hr) : my::CException(MakeError(id, hr, GetHresultName(hr)))
{
}

CException::CException(UINT id, HRESULT hr, CMsgArg text)
    : my::CException(MakeError(id, hr, GetHresultName(hr), text))
{
}

CException::CException(UINT id) : my::CException(MakeError(id, 0))
{
}

CException::CException(UINT id, CMsgArg text) : my::CException(MakeError(id, 0, text))
{
}

HRESULT Check(HRESULT hr, UINT id)
{
    if (FAILED(hr))
        throw CException(id, hr);
    return hr;
}

}  // namespace dx
