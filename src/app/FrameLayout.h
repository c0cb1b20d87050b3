#pragma once

#include <windows.h>

namespace fvt {

// The four bars of the frame, in the order of its auto-hide managers.
enum FrameBar
{
    FRAME_BAR_MENU = 0,    // top
    FRAME_BAR_SIDE = 1,    // left
    FRAME_BAR_SCROLL = 2,  // right
    FRAME_BAR_PLAY = 3,    // bottom
    FRAME_BAR_COUNT = 4,
};

// A bar as the layout sees it: whether its window exists, its own size
// across its edge (height for the menu and play panels, width for the side
// and scroll panels) and whether it is pinned.
struct CFrameBarSize
{
    bool present = false;
    int size = 0;
    bool pinned = false;
};

struct CFrameLayoutInput
{
    RECT client{};
    CFrameBarSize bars[FRAME_BAR_COUNT];
};

// Where each window goes. An absent bar gets an empty rectangle and takes no
// room; an auto-hidden bar gets the rectangle it would have pinned but lies
// over the view.
struct CFrameLayoutRects
{
    RECT bars[FRAME_BAR_COUNT]{};
    RECT view{};
};

// The menu panel spans the whole width; the side panel everything below a
// pinned menu panel; the play panel what is right of a pinned side panel;
// the scroll panel what is above a pinned play panel. A side panel never
// sized takes a third of the width, a scroll panel never sized 16 pixels.
CFrameLayoutRects CalcFrameLayout(const CFrameLayoutInput& input);

}  // namespace fvt
