/*
 * Supplies the mouse-button defaults of the view settings and the fallback long-push commands,
 * both built from the same small action helpers.
 */
#include "settings/UISetting.h"

#include "resources/CommandIds.h"

namespace {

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
        return Command(ID_RATE_FIT);
    case LongPushAction::Full:
        return Command(ID_RATE_FULL);
    default:
        return Command(ID_RATE_1_1);
    }
}

namespace fvt {

// Whatever is not assigned here keeps type None from its member initializer: all four double
// clicks, and the long push everywhere but on LAction.
CUISetting::CUISetting()
{
    LAction.Click = Command(ID_ZOOMING);
    LAction.LongPush = Command(ID_RATE_1_1);
    LAction.Drag = DragAction::Move;
    RAction.Click = Menu();
    RAction.Drag = DragAction::Move;
    OuterLAction.Click = Command(ID_ZOOMING, PushActionFlags::DESELECT_IF);
    OuterLAction.Drag = DragAction::Select;
    OuterRAction.Click = Menu();
    OuterRAction.Drag = DragAction::Select;
}

}  // namespace fvt
