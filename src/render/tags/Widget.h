#pragma once

#include "document/TargetTag.h"

#include <windows.h>

#include <memory>

namespace fvt {

// A rectangle of the view that reacts to the mouse: the base of the tags
// drawn over the cells. A target's tag slots hold tags that are widgets too;
// the layout reaches their rectangles through TagWidget.
class CWidget
{
public:
    virtual ~CWidget() = default;

    // The per-tick hover update with the time in milliseconds and the
    // cursor in view coordinates; true when what the widget shows changed.
    virtual bool OnMouseMove(DWORD time, POINT point);

    RECT m_rect = {};  // view pixels
};

// The widget of a target's tag; null for an empty slot or a tag that is no
// widget.
CWidget* TagWidget(const std::shared_ptr<CTargetTag>& tag);

}  // namespace fvt
