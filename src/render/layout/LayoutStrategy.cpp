#include "render/layout/LayoutParam.h"

#include "render/layout/CalcImageRect.h"
#include "render/layout/Layout.h"
#include "render/layout/LayoutEngine.h"

// The engine and image calculator a page's parameters choose live apart from
// the parameters, which the engines and calculators read.

namespace fvt {

std::shared_ptr<CLayoutEngine> CLayoutParam::CreateLayoutEngine() const
{
    if (m_rate != 0)
        return std::make_shared<CRateLayoutEngine>();
    if (m_isOpen && m_rows == 1)
        return std::make_shared<COpenModeLayoutEngine>(false);
    return std::make_shared<CGridLayoutEngine>();
}

std::shared_ptr<CCalcImageRect> CLayoutParam::CreateCalcImageRect() const
{
    switch (m_rate != 0 ? m_rateType : ::RateType::FIT) {
    case ::RateType::FIT:
        return std::make_shared<CCalcImageRectFit>();
    case ::RateType::FULL:
        return std::make_shared<CCalcImageRectFull>();
    case ::RateType::CUSTOM:
        return std::make_shared<CCalcImageRectCustom>();
    }
    return {};
}

void CLayoutParam::PlaceImages(CLayout& layout)
{
    if (const std::shared_ptr<CCalcImageRect> calc = layout.CreateCalcImageRect())
        calc->PlaceAll(layout);
}

}  // namespace fvt
