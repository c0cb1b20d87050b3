/*
 * Makes the input of layout tests and reads their results back. Targets carry nothing but an image
 * size, parameters come from the real CLayoutParam::Calc, and CellTargets turns a finished layout
 * into plain indexes that a test can compare.
 */
#include "RenderTestSupport.h"

#include "imaging/ImgInfo.h"

#include <algorithm>

namespace render_test {

fvt::CTargetPtr SizedTarget(int width, int height)
{
    auto target = std::make_shared<fvt::CTarget>();
    auto info = std::make_shared<CImgInfo>();
    info->m_width = width;
    info->m_height = height;
    target->m_imgCache.m_info = info;
    return target;
}

fvt::CTargets SizedTargets(int count, int width, int height)
{
    fvt::CTargets targets;
    for (int i = 0; i < count; ++i)
        targets.push_back(SizedTarget(width, height));
    return targets;
}

// Request fields not set here keep the defaults of CLayoutRequest.
fvt::CLayoutParam CalcParam(SIZE view, int rows, double ratio, double rate, bool isOpen, bool fromRight)
{
    fvt::CLayoutRequest request;
    request.viewSize = view;
    request.rows = rows;
    request.ratio = ratio;
    request.rate = rate;
    request.isOpen = isOpen;
    request.fromRight = fromRight;
    fvt::CLayoutParam param;
    param.Calc(fvt::CLayoutSetting(), request);
    return param;
}

fvt::CLayoutParam ZoomedParam(const CMargin& margin0, RateType rateType)
{
    fvt::CLayoutSetting setting;
    setting.Margin0 = margin0;
    fvt::CLayoutRequest request;
    request.viewSize = {1000, 700};
    request.rows = 1;
    request.rate = 2.0;
    request.rateType = rateType;
    fvt::CLayoutParam param;
    param.Calc(setting, request);
    return param;
}

// Only the rows are asked for; the columns follow from the view. Three rows of 228 plus 16 fill
// 700 exactly, and a fifth column would end past 1000.
fvt::CLayoutParam Grid3x4(bool fromRight)
{
    return CalcParam({1000, 700}, 3, 1.0, 0, false, fromRight);
}

// Targets are matched by pointer, not by content. One that is missing from the list also gives -1,
// and one listed twice gives its first index.
std::vector<int> CellTargets(const fvt::CLayout& layout, const fvt::CTargets& targets)
{
    std::vector<int> result;
    for (const fvt::CFramePtr& cell : layout.m_cells) {
        const auto it = std::find(targets.begin(), targets.end(), cell->m_target);
        result.push_back(it == targets.end() ? -1 : static_cast<int>(it - targets.begin()));
    }
    return result;
}

}  // namespace render_test
