/*
 * Carries one press from its button message to a click, a long push or a drag. OnDragStart picks a
 * drag implementation and OnDrag feeds it the steps; when the view switches between rows and zoom
 * on the way, OnDrag closes that implementation and goes on with a replacement. In rows the
 * mouse-action record decides what a push does, while a zoomed view has fixed reactions. The tag
 * controller puts the tag's own cursor and clicks in front of this.
 */
#include "view/DragCtrler.h"

#include "render/tags/InfoTag.h"
#include "resources/CommandIds.h"
#include "view/MainView.h"
#include "view/MainViewDrags.h"
#include "view/ViewClock.h"
#include "view/ViewCommands.h"

namespace fvt {

CDragCtrlerBase::CDragCtrlerBase(CMainView& view)
    : CDragLongPushCtrler(view.m_hWnd, kTickSteps, &GetViewTickCount), CMainViewCtrlerImpl(view)
{
}

const CMouseActionSetting& CDragCtrlerBase::GetMouseAction() const
{
    // One shared empty record stands in while no action is set, so callers need no null test.
    static const CMouseActionSetting none;
    return m_action ? *m_action : none;
}

std::shared_ptr<CDragImpl> CDragCtrlerBase::CreateDragImpl(bool replacing)
{
    CMainView& view = GetView();
    if (IsZoomed()) {
        // In a zoomed view the left button pans and the other one zooms. A replacement pans
        // whatever the button, so a right drag that zoomed in from rows continues as a pan.
        if (replacing || IsLeftPress())
            return std::make_shared<CDragPosImpl>(view);
        return std::make_shared<CDragZoomImpl>(view);
    }
    switch (GetMouseAction().Drag) {
    case DragAction::Move:
        return std::make_shared<CDragMoveImpl>(view);
    case DragAction::Select:
        return std::make_shared<CDragSelectImpl>(view);
    case DragAction::Zoom:
        return std::make_shared<CDragZoomImpl>(view);
    default:
        return std::make_shared<CDragNoneImpl>();
    }
}

const std::shared_ptr<CDragImpl>& CDragCtrlerBase::GetActiveDragImpl() const
{
    return m_replacement ? m_replacement : m_impl;
}

bool CDragCtrlerBase::OnLButtonDblClk(UINT keys, POINT point)
{
    // When the push action ran, the answer is false and no new press begins; otherwise the second
    // click is handled like a first one and can start a drag.
    if (!IsZoomed() && DoPushAction(GetMouseAction().DblClk, keys, point))
        return false;
    return OnLButtonDown(keys, point);
}

bool CDragCtrlerBase::OnRButtonDblClk(UINT keys, POINT point)
{
    if (!IsZoomed() && DoPushAction(GetMouseAction().DblClk, keys, point))
        return false;
    return OnRButtonDown(keys, point);
}

bool CDragCtrlerBase::OnMouseWheel(UINT keys, int delta, POINT point)
{
    if (!GetView().GetCommands().IsContextMenuShowing())
        return false;
    return OnContextMenuWheel(keys, delta, point);
}

bool CDragCtrlerBase::OnDragStart(UINT keys, POINT point, bool hover)
{
    if (hover) {
        // Until a drag phase has made an implementation, the cursor shows what a click would do
        // here; afterwards it is the arrow.
        GetView().SetCursorKind(m_impl ? 0 : GetPushCursorKind(GetMouseAction().Click, keys, point));
        return true;
    }
    // Taken together with the choice of the implementation, because OnDrag compares against it to
    // notice a switch.
    m_zoomedAtStart = IsZoomed();
    m_impl = CreateDragImpl(false);
    m_impl->Begin(GetPressKeys(), GetPressPoint(), point);
    m_replacement.reset();
    return true;
}

bool CDragCtrlerBase::OnRightDragStart(UINT keys, POINT point)
{
    return OnDragStart(keys, point, false);
}

bool CDragCtrlerBase::OnDrag(UINT keys, POINT point, bool end)
{
    if (!m_impl)
        return end;
    if (!m_replacement && IsZoomed() != m_zoomedAtStart) {
        // The old implementation gets its last step through a local flag, so it can clean up
        // without ending the press. The replacement then begins and receives this same step below.
        // It is made at most once per drag phase.
        bool last = true;
        m_impl->Drag(keys, GetPressPoint(), point, last);
        m_replacement = CreateDragImpl(true);
        m_replacement->Begin(GetPressKeys(), GetPressPoint(), point);
    }
    GetActiveDragImpl()->Drag(keys, GetPressPoint(), point, end);
    return end;
}

POINT CDragCtrlerBase::AutoScroll(UINT, POINT, POINT overshoot)
{
    // The content's movement comes back through Scroll once the action ran.
    if (!IsZoomed())
        ScrollAtEdge(overshoot);
    return {0, 0};
}

bool CDragCtrlerBase::OnLongPush(UINT, POINT, bool)
{
    if (IsZoomed())
        return true;
    return DoPushAction(GetMouseAction().LongPush, GetPressKeys(), GetPressPoint());
}

bool CDragCtrlerBase::OnClick(UINT, POINT)
{
    // The action belongs to the place and keys of the press, not to those of the release.
    const UINT keys = GetPressKeys();
    const POINT point = GetPressPoint();
    if (!IsZoomed())
        DoPushAction(GetMouseAction().Click, keys, point);
    else if (IsLeftPress())
        RunCommandAt(ID_ZOOMING, keys, point);
    else
        ShowContextMenuAt(keys, point);
    return true;
}

bool CDragCtrlerInfoTag::OnDragStart(UINT keys, POINT point, bool hover)
{
    // The base is not called, so no implementation is made and the base's OnDrag just hands back
    // its end flag. Right drags come through here too, since OnRightDragStart calls this virtual
    // method.
    if (hover) {
        const int kind = m_tag.GetCursorKind(keys, point);
        GetView().SetCursorKind(kind < 0 ? 0 : kind);
    }
    return true;
}

bool CDragCtrlerInfoTag::OnClick(UINT keys, POINT point)
{
    // A left click the tag does not take, and a click of another button, falls through to the
    // record's click action.
    if (IsLeftPress() && m_tag.Click(keys, point)) {
        GetView().InvalidateRect(nullptr, TRUE);
        return true;
    }
    return CDragCtrlerBase::OnClick(keys, point);
}

}  // namespace fvt
