#pragma once

#include "settings/SettingEnums.h"

#include <windows.h>

namespace fvt {
struct CLayoutValues;
}

// The sizes of thumbnails, resized frames and placeholders. The load task
// and the scheduler both size frames through these rules, so a frame made by
// one is never taken for stale by the other.

// Whether a frame of this size can be made: at least one pixel each way.
inline bool HasArea(SIZE size)
{
    return size.cx > 0 && size.cy > 0;
}

// The image size fitted into the box, keeping its ratio; a side within 4
// pixels of the box takes the box's. An empty box, and an image of unknown
// size, give the box.
SIZE FitSize(SIZE box, SIZE image);

// The FULL rule: the image scaled to cover the box, keeping its ratio; an
// overhang of less than 2 pixels gives the box itself. An image of unknown
// size gives (0, 0).
SIZE FillBox(SIZE box, SIZE image);

// rate above 1: the image itself; above 0: the image scaled by rate;
// otherwise the image fitted into the box, never enlarged. An image of
// unknown size gives the box.
SIZE FitWithinBox(double rate, SIZE box, SIZE image);

// Sizes an image for a layout cell by the layout's rate type.
struct ResizeRule
{
    static ResizeRule FromLayout(const fvt::CLayoutValues& layout);

    // With noUpscale the result is never larger than the image.
    SIZE Apply(SIZE image, bool noUpscale) const;

    RateType m_rateType = RateType::FIT;  // any other value acts as FIT
    double m_rate = 0;
    SIZE m_box = {};  // the image box of a layout cell
    SIZE m_thumbnailBox = {};
};
