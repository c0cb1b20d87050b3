#pragma once

#include "foundation/Exception.h"

#include <windows.h>

#include <string>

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

// The text of the my::CException the body throws (empty when none).
template <class TBody>
std::wstring ThrownText(TBody&& body)
{
    try {
        body();
    } catch (const my::CException& e) {
        return e.m_text;
    }
    return {};
}

}  // namespace fvt_test
