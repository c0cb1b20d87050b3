/*
 * Sends the main view's input either to the controller of the tracked press or to the hover logic.
 * A button-down makes a controller for the point and keeps it in m_drag once its handler accepts;
 * moves, wheel turns, ticks and scroll steps then reach that controller until a release or capture
 * handler answers true. Without a press, UpdateHover makes a controller for a single call and
 * remembers the last keys and point to skip repeats.
 */
#include "view/MainViewCtrler.h"

#include "render/tags/InfoTag.h"
#include "settings/Setting.h"
#include "uikit/windows/InputUtil.h"
#include "uikit/windows/MouseCtrler.h"
#include "view/ActionScroll.h"
#include "view/DragCtrler.h"
#include "view/MainView.h"
#include "view/ViewCommands.h"

namespace fvt {

namespace {

// The tag under the point that takes the press, or null.
CInfoTag* TagAt(const std::shared_ptr<CTargetTag>& tag, POINT point)
{
    auto* info = dynamic_cast<CInfoTag*>(tag.get());
    return info && ::PtInRect(&info->m_rect, point) ? info : nullptr;
}

}  // namespace

CMainViewCtrler::CMainViewCtrler(CMainView& view)
    : CMainViewCtrlerImpl(view), m_contentListener(MakeMemfunListener(this, &CMainViewCtrler::OnContentMoved))
{
    view.GetStepListeners().Add(m_contentListener);
    view.GetMotionEndListeners().Add(m_contentListener);
}

bool CMainViewCtrler::OnMouseMove(UINT keys, POINT point)
{
    if (const auto drag = m_drag)
        return drag->OnMouseMove(keys, point);
    UpdateHover(keys, point, false);
    return true;
}

bool CMainViewCtrler::OnLButtonDown(UINT keys, POINT point)
{
    return BeginPress(keys, point, &CDragLongPushCtrler::OnLButtonDown);
}

bool CMainViewCtrler::OnRButtonDown(UINT keys, POINT point)
{
    return BeginPress(keys, point, &CDragLongPushCtrler::OnRButtonDown);
}

bool CMainViewCtrler::OnLButtonDblClk(UINT keys, POINT point)
{
    return BeginPress(keys, point, &CDragLongPushCtrler::OnLButtonDblClk);
}

bool CMainViewCtrler::OnRButtonDblClk(UINT keys, POINT point)
{
    return BeginPress(keys, point, &CDragLongPushCtrler::OnRButtonDblClk);
}

// Each handler holds the controller while it runs: a modal loop inside it
// (a menu, an OLE drag) can end the press and drop it here.
bool CMainViewCtrler::BeginPress(UINT keys, POINT point, PressHandler handler)
{
    if (m_drag)
        return false;
    std::shared_ptr<CDragLongPushCtrler> drag = SelectDragCtrler(keys, point);
    // m_drag is still empty while the handler runs, so a nested message loop could start another
    // press; the second look at m_drag keeps that press and drops this one.
    if (!drag || !((*drag).*handler)(keys, point) || m_drag)
        return false;
    m_drag = std::move(drag);
    return true;
}

bool CMainViewCtrler::OnLButtonUp(UINT keys, POINT point)
{
    if (!EndPress([&](CDragLongPushCtrler& drag) { return drag.OnLButtonUp(keys, point); }))
        return false;
    // Forced, because moves during the press leave the stored hover alone: a release with the same
    // keys and point as the last hover would be skipped as a repeat.
    UpdateHover(keys, point, true);
    return true;
}

bool CMainViewCtrler::OnRButtonUp(UINT keys, POINT point)
{
    return EndPress([&](CDragLongPushCtrler& drag) { return drag.OnRButtonUp(keys, point); });
}

bool CMainViewCtrler::OnCaptureChanged(HWND capture, UINT keys, POINT point)
{
    return EndPress([&](CDragLongPushCtrler& drag) { return drag.OnCaptureChanged(capture, keys, point); });
}

bool CMainViewCtrler::EndPress(const std::function<bool(CDragLongPushCtrler&)>& handler)
{
    const auto drag = m_drag;
    if (!drag || !handler(*drag))
        return false;
    m_drag.reset();
    return true;
}

bool CMainViewCtrler::OnMouseWheel(UINT keys, int delta, POINT point)
{
    if (const auto drag = m_drag)
        return drag->OnMouseWheel(keys, delta, point);
    return RouteWheel(keys, delta, point);
}

bool CMainViewCtrler::OnKeyDown(UINT virtualKey)
{
    // These keys change what a click would do, so the cursor is worked out again without a mouse
    // move; unforced, so key repeat does no work while state and point stay the same.
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL)
        RefreshHover(false);
    return false;
}

bool CMainViewCtrler::OnKeyUp(UINT virtualKey)
{
    return OnKeyDown(virtualKey);
}

bool CMainViewCtrler::Update(DWORD now, POINT point)
{
    const auto drag = m_drag;
    return drag && drag->OnTick(now, point);
}

void CMainViewCtrler::OnActionStepped(const std::shared_ptr<CAction>& action)
{
    const CLayoutPtr& layout = GetView().GetLayout();
    const auto* scroll = dynamic_cast<const CActionScroll*>(action.get());
    const auto drag = m_drag;
    // Only scrolls stamped at or after the press move the drag. The signed difference survives a
    // tick wrap: press 0xFFFFFFF0 and scroll 0x10 give 32, which passes; scroll 0xFFFFFFE0 gives
    // -16, which does not.
    if (!drag || !layout || !scroll || static_cast<int>(scroll->m_tick - drag->GetPressTick()) < 0)
        return;
    const int pixels = scroll->GetStepPixels(layout);
    if (pixels != 0)
        drag->Scroll({0, pixels});
}

std::shared_ptr<CDragCtrlerBase> CMainViewCtrler::SelectDragCtrler(UINT keys, POINT point)
{
    CMainView& view = GetView();
    const CLayoutPtr& layout = view.GetLayout();
    if (!layout)
        return nullptr;
    CCellPos pos;
    CFramePtr cell;
    if (layout->GetCellPos(point, pos))
        cell = layout->GetCellItem(pos.column, pos.row);
    bool onImage = cell && ::PtInRect(&cell->m_imageRect, point);
    std::shared_ptr<CDragCtrlerBase> drag;
    const CTargetPtr target = cell ? cell->m_target : nullptr;
    if (target && !view.GetMotion()) {
        CInfoTag* tag = nullptr;
        if (view.GetSetting().Layout.ShowInfo || target->IsSelected())
            tag = TagAt(target->GetInfoTag(), point);
        if (!tag)
            tag = TagAt(target->GetFolderTag(), point);
        if (tag) {
            drag = std::make_shared<CDragCtrlerInfoTag>(view, *tag);
            // A hit on a tag counts as a hit on the image even where the tag lies outside
            // m_imageRect, so the inner action applies.
            onImage = true;
        }
    }
    if (!drag)
        drag = std::make_shared<CDragCtrlerBase>(view);
    const CUISetting& ui = view.GetSetting().UI;
    // A hover without buttons gets the left action, so its cursor announces a left click; with
    // both buttons down the right action wins.
    if (keys & MK_RBUTTON)
        drag->SetMouseAction(onImage ? &ui.RAction : &ui.OuterRAction);
    else
        drag->SetMouseAction(onImage ? &ui.LAction : &ui.OuterLAction);
    return drag;
}

bool CMainViewCtrler::UpdateHover(UINT keys, POINT point, bool force)
{
    if (!force && keys == m_hoverKeys && point.x == m_hoverPoint.x && point.y == m_hoverPoint.y)
        return false;
    std::shared_ptr<CDragCtrler> drag = m_drag;
    if (!drag)
        drag = SelectDragCtrler(keys, point);
    if (drag)
        drag->OnHover(keys, point);
    // Stored even when no layout gave a controller, so the same keys and point are not tried again
    // until a forced call.
    m_hoverKeys = keys;
    m_hoverPoint = point;
    return true;
}

void CMainViewCtrler::OnContentMoved(void*, void*)
{
    // Forced, since keys and point are unchanged while the content under them is not.
    RefreshHover(true);
}

void CMainViewCtrler::RefreshHover(bool force)
{
    UpdateHover(static_cast<UINT>(GetMouseKeyState()), GetView().GetMousePoint(), force);
}

}  // namespace fvt
