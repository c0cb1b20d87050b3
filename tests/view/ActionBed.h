#pragma once

#include "RenderTestSupport.h"
#include "render/motion/Motion.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

// Pages for the action tests, their images placed.

inline fvt::CLayoutPtr PlacedPage(fvt::CLayoutParam param, const fvt::CTargets& targets, int index)
{
    fvt::CLayoutPtr page = fvt::CreatePageOf(param, targets, index, false);
    fvt::CLayoutParam::PlaceImages(*page);
    return page;
}

// One row at a custom rate in a 1000 x 700 view.
inline fvt::CLayoutParam ZoomedRow(double rate = 1.0, bool fromRight = false)
{
    fvt::CLayoutRequest request;
    request.viewSize = {1000, 700};
    request.rows = 1;
    request.rateType = ::RateType::CUSTOM;
    request.rate = rate;
    request.fromRight = fromRight;
    fvt::CLayoutParam param;
    param.Calc(::GetCurrentSetting().Layout, request);
    return param;
}
