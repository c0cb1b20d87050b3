#pragma once

#include "render/tags/InfoTagItem.h"
#include "settings/Margin.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace fvt {

// Where a tag sits in its cell's frame rectangle.
enum TagAlign : int { TAG_ALIGN_TOP = 0, TAG_ALIGN_BOTTOM = 1, TAG_ALIGN_MIDDLE = 2 };

// Places the items' lines inside the frame rectangle: an item that fits the
// width left on the open line shares it (the last item of a shared line is
// aligned right), a longer one starts a fresh line and fills full-width
// lines; lines past what the frame holds are dropped. Returns the tag's
// rectangle, of height 0 when no line was made. A line height below 1
// makes no lines.
RECT LayOutInfoTagLines(const std::vector<std::shared_ptr<CInfoTagItem>>& items, const RECT& frame,
                        const CMargin& margin, int lineHeight, int align, Gdiplus::Graphics& graphics,
                        const Gdiplus::Font& font);

}  // namespace fvt
