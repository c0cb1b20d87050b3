#include "settings/UISetting.h"

namespace {

// Command ids of the command table whose names the defaults use.
const WORD kCmdRateFit = 672;
const WORD kCmdRateFull = 673;
const WORD kCmdRate1To1 = 684;
const WORD kCmdZooming = 751;

CPushAction Command(WORD cmd, DWORD flags = 0)
{
    return {fvt::PushActionType::Command, cmd, flags};
}

CPushAction Menu()
{
    return {fvt::PushActionType::Menu, 0, 0};
}

}  // namespace

CPushAction DefaultPushCommand(LongPushAction kind)
{
    switch (kind) {
    case LongPushAction::Fit:
        return Command(kCmdRateFit);
    case LongPushAction::Full:
        return Command(kCmdRateFull);
    default:
        return Command(kCmdRate1To1);
    }
}

namespace fvt {

CUISetting::CUISetting()
{
    LAction.Click = Command(kCmdZooming);
    LAction.LongPush = Command(kCmdRate1To1);
    LAction.Drag = DragAction::Move;
    RAction.Click = Menu();
    RAction.Drag = DragAction::Move;
    OuterLAction.Click = Command(kCmdZooming, PushActionFlags::DESELECT_IF);
    OuterLAction.Drag = DragAction::Select;
    OuterRAction.Click = Menu();
    OuterRAction.Drag = DragAction::Select;
}

void CUISetting::ClampToRanges()
{
    MaxRows = kMaxRows.Clamp(MaxRows);
    WheelSense = kWheelSense.Clamp(WheelSense);
    MaxHistory = kMaxHistory.Clamp(MaxHistory);
}

}  // namespace fvt
