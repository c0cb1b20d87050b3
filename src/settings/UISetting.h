#pragma once

#include "settings/SettingEnums.h"
#include "settings/SettingFields.h"
#include "uikit/bound_controls/SettingRange.h"

// What one push of a mouse button does.
struct CPushAction
{
    fvt::PushActionType Type = fvt::PushActionType::None;
    // The command run for Type Command; 0 is none.
    WORD Cmd = 0;
    DWORD Flags = 0;

    bool operator==(const CPushAction&) const = default;
};

// One mouse button in one area of the view.
struct CMouseActionSetting
{
    CPushAction Click;
    CPushAction DblClk;
    CPushAction LongPush;
    DragAction Drag = DragAction::None;

    bool operator==(const CMouseActionSetting&) const = default;
};

// The long-push command of files older than the mouse-action elements:
// RATE_FIT for Fit, RATE_FULL for Full, RATE_1_1 for any other kind.
CPushAction DefaultPushCommand(LongPushAction kind);

namespace fvt {
struct CUISetting;
}

// Files before 1.0.3.0 kept one long-push choice for the left button and one
// drag choice for the right one instead of the four mouse actions.
bool ReadOlderMouseActions(CSettingIn& in, IXMLDOMNode* node, fvt::CUISetting& setting);

namespace fvt {

// How the main view reacts to the user.
struct CUISetting
{
    // The rows action and drag zooming stop at MaxRows.
    static constexpr CSettingRange<int> kMaxRows{1, 1000};
    // Three implied decimals: 1000 is 1.000.
    static constexpr CSettingRange<int> kWheelSense{1, 1000000};
    // Both history lists are cut to it; they are read up to 4096 items.
    static constexpr CSettingRange<int> kMaxHistory{0, 4096};

    CUISetting();

    // True when every bit of mask is set in EditFlags.
    bool HasEditFlags(DWORD mask) const { return (EditFlags & mask) == mask; }
    void ClampToRanges() { ClampFields(*this); }

    DWORD UIFlags = 0;
    DWORD EditFlags = fvt::EditFlags::CanDragDropEdit | fvt::EditFlags::CanEditCommand |
                      fvt::EditFlags::CanBookmarkCommand | fvt::EditFlags::CanEditVisibleFiles |
                      fvt::EditFlags::QueryEditVisibleFiles;
    bool SkipEmptyFolder = true;
    int MaxRows = 10;
    bool SaveHistory = true;
    int MaxHistory = 20;
    CMouseActionSetting LAction;
    CMouseActionSetting RAction;
    CMouseActionSetting OuterLAction;
    CMouseActionSetting OuterRAction;
    ::Edge ZoomDirection = ::Edge::B;
    ::WheelAction WheelAction = ::WheelAction::LineScroll;
    ::WheelAction CtrlWheelAction = ::WheelAction::Zoom;
    ::WheelAction AltWheelAction = ::WheelAction::PageScroll;
    ::WheelAction ShiftWheelAction = ::WheelAction::FrameScroll;
    ::WheelAction ContextMenuWheelAction = ::WheelAction::Zoom;
    ::WheelAction LoupeWheelAction = ::WheelAction::LineScroll;
    ::WheelAction LoupeCtrlWheelAction = ::WheelAction::LoupeRate;
    ::WheelAction LoupeAltWheelAction = ::WheelAction::LoupeSize;
    ::WheelAction LoupeShiftWheelAction = ::WheelAction::FrameScroll;
    ::WheelAction LoupeContextMenuWheelAction = ::WheelAction::LoupeRate;
    DWORD WheelScrollCoolTime = 500;
    bool ReverseDragScroll = false;
    int WheelSense = 1000;
    DWORD ContextMenuFlags = fvt::ContextMenuFlags::ShowHelp;
    fvt::CustomButtonType CustomButtonType = fvt::CustomButtonType::None;
    fvt::SortType DefaultSortType = fvt::SortType::FNAME;
    fvt::AutoHideCursorType AutoHideCursorType = fvt::AutoHideCursorType::Always;
    DWORD AutoHideCursorTime = 2000;

    static constexpr auto Fields()
    {
        return std::tuple{
            Since(MakeVersion(1, 0, 4, 0), FlagBits<fvt::UIFlags>(L"UIFlags", &CUISetting::UIFlags)),
            FlagBits<fvt::EditFlags>(L"EditFlags", &CUISetting::EditFlags),
            Field(L"SkipEmptyFolder", &CUISetting::SkipEmptyFolder),
            Field(L"MaxRows", &CUISetting::MaxRows, kMaxRows),
            Field(L"SaveHistory", &CUISetting::SaveHistory),
            Field(L"MaxHistory", &CUISetting::MaxHistory, kMaxHistory),
            SinceElse(MakeVersion(1, 0, 3, 0), &ReadOlderMouseActions, Field(L"LAction", &CUISetting::LAction),
                      Field(L"RAction", &CUISetting::RAction), Field(L"OuterLAction", &CUISetting::OuterLAction),
                      Field(L"OuterRAction", &CUISetting::OuterRAction)),
            Field(L"ZoomDirection", &CUISetting::ZoomDirection),
            Field(L"WheelAction", &CUISetting::WheelAction),
            Field(L"CtrlWheelAction", &CUISetting::CtrlWheelAction),
            Field(L"AltWheelAction", &CUISetting::AltWheelAction),
            Field(L"ShiftWheelAction", &CUISetting::ShiftWheelAction),
            Field(L"ContextMenuWheelAction", &CUISetting::ContextMenuWheelAction),
            Field(L"LoupeWheelAction", &CUISetting::LoupeWheelAction),
            Field(L"LoupeCtrlWheelAction", &CUISetting::LoupeCtrlWheelAction),
            Field(L"LoupeAltWheelAction", &CUISetting::LoupeAltWheelAction),
            Field(L"LoupeShiftWheelAction", &CUISetting::LoupeShiftWheelAction),
            Field(L"LoupeContextMenuWheelAction", &CUISetting::LoupeContextMenuWheelAction),
            Field(L"WheelScrollCoolTime", &CUISetting::WheelScrollCoolTime),
            Field(L"ReverseDragScroll", &CUISetting::ReverseDragScroll),
            Field(L"WheelSense", &CUISetting::WheelSense, kWheelSense),
            FlagBits<fvt::ContextMenuFlags>(L"ContextMenuFlags", &CUISetting::ContextMenuFlags),
            Field(L"CustomButtonType", &CUISetting::CustomButtonType),
            Since(MakeVersion(1, 0, 4, 0), Field(L"DefaultSortType", &CUISetting::DefaultSortType),
                  Field(L"AutoHideCursorType", &CUISetting::AutoHideCursorType),
                  Field(L"AutoHideCursorTime", &CUISetting::AutoHideCursorTime))};
    }
};

}  // namespace fvt
