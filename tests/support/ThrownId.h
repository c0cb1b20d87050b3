#pragma once

#include "foundation/Exception.h"

#include <windows.h>

namespace fvt_test {

// The message id of the my::CException the body throws (0 when none); its
// HRESULT goes to hr when one is asked for.
template <class TBody>
UINT ThrownId(TBody&& body, HRESULT* hr = nullptr)
{
    try {
        body();
    } catch (const my::CException& e) {
        if (hr)
            *hr = e.m_hr;
        return e.m_id;
    }
    return 0;
}

}  // namespace fvt_test
