#include "document/SizeRule.h"

#include "document/LayoutValues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// A side within this many pixels of the box takes the box's size, so that
// rounding never leaves a thin gap along the cell.
constexpr int kSnapPixels = 4;
// Ratios closer than this count as equal.
constexpr double kSameRatio = 0.01;
// FULL leaves the box as it is when the image would overhang it by less.
constexpr int64_t kFullExcess = 2;

SIZE AtLeastOne(SIZE size)
{
    return {size.cx > 0 ? size.cx : 1, size.cy > 0 ? size.cy : 1};
}

LONG ClampToLong(int64_t value)
{
    return static_cast<LONG>(std::clamp<int64_t>(value, LONG_MIN, LONG_MAX));
}

bool IsUnknown(SIZE image)
{
    return image.cx <= 0 || image.cy <= 0;
}

}  // namespace

SIZE FitSize(SIZE box, SIZE image)
{
    if (box.cx == 0 || box.cy == 0)
        return box;
    // An unknown size has no ratio to keep.
    if (IsUnknown(image))
        return box;
    const double boxRatio = static_cast<double>(box.cx) / box.cy;
    const double imageRatio = static_cast<double>(image.cx) / image.cy;
    if (std::fabs(boxRatio - imageRatio) < kSameRatio)
        return AtLeastOne(box);
    SIZE result;
    if (boxRatio > imageRatio) {
        const int w = static_cast<int>(static_cast<double>(image.cx) * box.cy / image.cy);
        result = {box.cx < w || box.cx - w <= kSnapPixels ? box.cx : w, box.cy};
    } else {
        const int h = static_cast<int>(static_cast<double>(image.cy) * box.cx / image.cx);
        result = {box.cx, box.cy >= h && box.cy - h > kSnapPixels ? h : box.cy};
    }
    return AtLeastOne(result);
}

// 64-bit products, so that large images cannot overflow.
SIZE FillBox(SIZE box, SIZE image)
{
    if (IsUnknown(image))
        return {0, 0};
    const int64_t h = int64_t{image.cy} * box.cx / image.cx;
    SIZE result;
    int64_t excess;
    if (h < box.cy) {
        const int64_t w = int64_t{image.cx} * box.cy / image.cy;
        result = {ClampToLong(w), box.cy};
        excess = w - box.cx;
    } else {
        result = {box.cx, ClampToLong(h)};
        excess = h - box.cy;
    }
    return excess < kFullExcess ? box : result;
}

SIZE FitWithinBox(double rate, SIZE box, SIZE image)
{
    if (rate > 1)
        return image;
    if (rate > 0)
        return {static_cast<LONG>(image.cx * rate + 0.5), static_cast<LONG>(image.cy * rate + 0.5)};
    if (IsUnknown(image))
        return box;
    if (box.cx < image.cx || box.cy < image.cy)
        return FitSize(box, image);
    return image;
}

ResizeRule ResizeRule::FromLayout(const fvt::CLayoutValues& layout)
{
    ResizeRule rule;
    rule.m_rateType = layout.m_rateType;
    rule.m_rate = layout.m_rate;
    rule.m_box = layout.m_cellSize;
    return rule;
}

SIZE ResizeRule::Apply(SIZE image, bool noUpscale) const
{
    SIZE result;
    switch (m_rateType) {
    case RateType::FULL:
        result = FillBox(m_box, image);
        break;
    case RateType::CUSTOM:
        result = FitWithinBox(m_rate, m_box, image);
        break;
    default:
        result = FitSize(m_box, image);
        break;
    }
    if (noUpscale && (image.cx < result.cx || image.cy < result.cy))
        return image;
    return result;
}
