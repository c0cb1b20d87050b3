/*
 * Cuts the bars' rectangles out of the client area one after another, from a working rectangle
 * that each pinned bar shrinks for those after it. An unpinned bar gets its place but leaves the
 * working rectangle whole, so later bars and the view run underneath it. The order of the four
 * steps therefore decides who owns the corners.
 */
#include "app/FrameLayout.h"

namespace fvt {

namespace {

constexpr int kScrollPanelWidth = 16;

int SideWidth(int size, const RECT& room)
{
    return size > 0 ? size : (room.right - room.left) / 3;
}

int ScrollWidth(int size)
{
    return size > 0 ? size : kScrollPanelWidth;
}

}  // namespace

CFrameLayoutRects CalcFrameLayout(const CFrameLayoutInput& input)
{
    CFrameLayoutRects out;
    RECT room = input.client;
    const CFrameBarSize& menu = input.bars[FRAME_BAR_MENU];
    if (menu.present) {
        out.bars[FRAME_BAR_MENU] = {room.left, room.top, room.right, room.top + menu.size};
        if (menu.pinned)
            room.top += menu.size;
    }
    const CFrameBarSize& side = input.bars[FRAME_BAR_SIDE];
    if (side.present) {
        const int width = SideWidth(side.size, room);
        out.bars[FRAME_BAR_SIDE] = {room.left, room.top, room.left + width, room.bottom};
        if (side.pinned)
            room.left += width;
    }
    const CFrameBarSize& play = input.bars[FRAME_BAR_PLAY];
    if (play.present) {
        out.bars[FRAME_BAR_PLAY] = {room.left, room.bottom - play.size, room.right, room.bottom};
        if (play.pinned)
            room.bottom -= play.size;
    }
    const CFrameBarSize& scroll = input.bars[FRAME_BAR_SCROLL];
    if (scroll.present) {
        const int width = ScrollWidth(scroll.size);
        out.bars[FRAME_BAR_SCROLL] = {room.right - width, room.top, room.right, room.bottom};
        if (scroll.pinned)
            room.right -= width;
    }
    // With a 900 by 600 client, all bars pinned, menu 30, play 40, side and scroll 0, the view is
    // left 300, top 30, right 884, bottom 560.
    out.view = room;
    return out;
}

}  // namespace fvt
