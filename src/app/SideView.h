#pragma once

#include <windows.h>

namespace fvt {

// What the side tab tells the view of a tab.
class CSideView
{
public:
    virtual ~CSideView() = default;

    // The view's tab is being left.
    virtual void OnLeave() {}
    // The view's tab has become the selected one.
    virtual void OnEnter() {}
    // The view's context menu at a screen point.
    virtual void ShowContextMenu(POINT /*point*/) {}
};

}  // namespace fvt
