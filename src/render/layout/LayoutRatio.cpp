/*
 * Supplies the width / height ratio the cells of a page are shaped by, either as a fixed constant,
 * a custom value, or a median or mean taken over the targets. The two statistics work on image
 * sizes already cached in the targets and load nothing themselves, so their result can change as
 * more sizes become known.
 */
#include "render/layout/LayoutParam.h"

#include "imaging/ImgInfo.h"

#include <algorithm>
#include <numeric>

namespace fvt {

namespace {

// width / height of every target of known size, in target order.
std::vector<double> KnownRatios(const CTargets& targets)
{
    std::vector<double> ratios;
    for (const CTargetPtr& target : targets) {
        const CImgInfo* info = target ? target->m_imgCache.m_info.get() : nullptr;
        // Skips empty targets, targets without cached info and sizes of zero or less, so the
        // division never meets a zero height.
        if (info && info->m_width > 0 && info->m_height > 0)
            ratios.push_back(static_cast<double>(info->m_width) / info->m_height);
    }
    return ratios;
}

}  // namespace

double CalcRatio(const CTargets& targets, ::RatioType type, double customRatio)
{
    switch (type) {
    case ::RatioType::Median:
        return CalcMedianRatio(targets);
    case ::RatioType::Mean:
        return CalcMeanRatio(targets);
    case ::RatioType::Custom:
        return customRatio;
    default:
        return GetFixedRatio(type);
    }
}

double CalcMedianRatio(const CTargets& targets)
{
    std::vector<double> ratios = KnownRatios(targets);
    if (ratios.empty())
        return 1.0;
    // With four ratios the index is 2, the third smallest. nth_element puts just that value in its
    // sorted place, which is cheaper than a full sort and reorders only the local copy.
    const auto middle = ratios.begin() + static_cast<ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    return *middle;
}

double CalcMeanRatio(const CTargets& targets)
{
    const std::vector<double> ratios = KnownRatios(targets);
    if (ratios.empty())
        return 1.0;
    return std::accumulate(ratios.begin(), ratios.end(), 0.0) / static_cast<double>(ratios.size());
}

double GetFixedRatio(::RatioType type)
{
    switch (type) {
    case ::RatioType::Fixed_1x1:
        return 1.0;
    case ::RatioType::Fixed_3x2:
        return 1.5;
    case ::RatioType::Fixed_2x3:
        return 2.0 / 3.0;
    case ::RatioType::Fixed_4x3:
        return 4.0 / 3.0;
    case ::RatioType::Fixed_3x4:
        return 0.75;
    case ::RatioType::Fixed_16x9:
        return 16.0 / 9.0;
    case ::RatioType::Fixed_9x16:
        return 0.5625;
    default:
        return 1.0;
    }
}

}  // namespace fvt
