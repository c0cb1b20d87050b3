/*
 * Reads single mouse-action and font elements and maps them onto the current setting objects. A
 * failed read returns false at once, and what was stored before it stays.
 */
#include "settings/DesignSetting.h"
#include "settings/SettingExchange.h"
#include "settings/UISetting.h"

bool ReadOlderMouseActions(CSettingIn& in, IXMLDOMNode* node, fvt::CUISetting& setting)
{
    LongPushAction longPush = LongPushAction::Original;
    DragAction drag = DragAction::None;
    if (!ReadEnumElement(in.err, node, L"LLongPushAction", longPush))
        return false;
    setting.LAction.LongPush = DefaultPushCommand(longPush);
    if (!ReadEnumElement(in.err, node, L"RDragAction", drag))
        return false;
    // One stored drag value sets two fields: Move becomes Move and Select, Zoom sets both to Zoom.
    // Another value leaves both as they were.
    if (drag == DragAction::Move) {
        setting.RAction.Drag = DragAction::Move;
        setting.OuterRAction.Drag = DragAction::Select;
    } else if (drag == DragAction::Zoom) {
        setting.RAction.Drag = DragAction::Zoom;
        setting.OuterRAction.Drag = DragAction::Zoom;
    }
    return true;
}

bool ReadOlderFonts(CSettingIn& in, IXMLDOMNode* node, fvt::CDesignSetting& setting)
{
    return ReadXmlFont(in.err, node, L"TagFont", setting.TagFont) &&
           ReadXmlFont(in.err, node, L"ErrFont", setting.ErrFont);
}
