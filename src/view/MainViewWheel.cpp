// The wheel routing of the main view's controller.
#include "view/MainViewCtrlerImpl.h"

#include "settings/Setting.h"
#include "view/ActionLayout.h"
#include "view/ActionScroll.h"
#include "view/ActionSetting.h"
#include "view/MainView.h"
#include "view/ViewCommands.h"

#include <algorithm>
#include <memory>

namespace fvt {

namespace {

// Sensitivity is in thousandths, so this value leaves a delta unchanged.
constexpr int kDefaultWheelSense = 1000;

// Takes a long long so that a caller's product or negation cannot overflow before the clamp:
// -32768 negated is 32768, which becomes 32767.
int Saturate16(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, SHRT_MIN, SHRT_MAX));
}

// Holds the layout by reference, so it must not outlive the call that builds it.
struct CWheelRequest
{
    const CLayoutPtr& layout;
    int delta;
    POINT point;
};

using WheelFactory = CActionPtr (*)(const CWheelRequest&);

// By the even "WheelAction" value halved; wheel and key scrolling hold the
// leading edge of a zoomed image.
constexpr WheelFactory kWheelFactories[] = {
    [](const CWheelRequest& r) {
        return CActionScroll::Create(r.delta, r.layout->m_rows, ActionFlags::AnchorLeadingEdge);
    },
    [](const CWheelRequest& r) {
        return CActionPage::Create(r.delta, r.layout->m_rows, ActionFlags::AnchorLeadingEdge);
    },
    [](const CWheelRequest& r) {
        return CActionFrame::Create(r.delta, r.layout->m_rows, ActionFlags::AnchorLeadingEdge);
    },
    [](const CWheelRequest& r) { return CreateZoomAction(r.layout, r.delta, std::make_shared<POINT>(r.point)); },
    [](const CWheelRequest& r) { return CActionLoupeRateInOut::Create(r.delta); },
    [](const CWheelRequest& r) { return CActionLoupeSizeInOut::Create(r.delta); },
    [](const CWheelRequest& r) { return CActionMarginInOut::Create(r.delta); },
};

}  // namespace

// Multiplies before dividing: a delta of 120 at sense 500 gives 60. The division drops fractions,
// so 120 at sense 5 gives 0, which RouteWheel ignores. A sense of zero or less counts as the
// default.
int ScaleWheelDelta(int delta, int sense)
{
    if (sense <= 0)
        sense = kDefaultWheelSense;
    return Saturate16(static_cast<long long>(delta) * sense / kDefaultWheelSense);
}

// The order of the tests is the precedence: an open context menu, Ctrl, Alt, a zoomed image, then
// Shift or the plain wheel. False means that no action was pushed.
bool CMainViewCtrlerImpl::RouteWheel(UINT keys, int delta, POINT screenPoint)
{
    const CLayoutPtr& layout = m_view.GetLayout();
    delta = Saturate16(delta);
    if (delta == 0 || !layout)
        return false;
    if (m_view.GetCommands().IsContextMenuShowing())
        return OnContextMenuWheel(keys, delta, screenPoint);
    // Wheel messages carry screen coordinates, unlike the other mouse messages.
    POINT point = screenPoint;
    ::ScreenToClient(m_view.m_hWnd, &point);
    if (keys & MK_CONTROL)
        return OnCtrlWheel(keys, delta, point);
    // The message's key flags have no bit for Alt, so its state is asked for; negative means held
    // down.
    if (::GetKeyState(VK_MENU) < 0)
        return OnAltWheel(keys, delta, point);
    // Tested after Ctrl and Alt, so their wheel settings still work on a zoomed image.
    if (layout->m_rate > 0) {
        // A zoomed image moves inside itself; the wheel settings do not apply.
        DWORD flags = ActionFlags::CoolTime;
        if (keys & MK_SHIFT)
            flags |= ActionFlags::Horizontal;
        m_view.PushAction(CActionScrollPos::Create(delta, flags), false);
        return true;
    }
    return (keys & MK_SHIFT) ? OnShiftWheel(keys, delta, point) : OnPlainWheel(keys, delta, point);
}

// Values come in pairs, the odd one being the even one below it with the direction reversed. Value
// 5 with delta 120 becomes kind 4 with delta -120, and slot 2 makes a frame action.
bool CMainViewCtrlerImpl::DoWheelAction(::WheelAction value, UINT, int delta, POINT point)
{
    const CLayoutPtr& layout = m_view.GetLayout();
    if (!layout)
        return false;
    auto kind = static_cast<DWORD>(value);
    if (kind & 1) {
        delta = Saturate16(-static_cast<long long>(delta));
        --kind;
    }
    const DWORD slot = kind / 2;
    const CWheelRequest request{layout, delta, point};
    // The factory runs before the push, while the layout reference still holds. A value past the
    // table, such as 14 for slot 7, pushes the empty action and still returns true.
    const CActionPtr action = slot < std::size(kWheelFactories) ? kWheelFactories[slot](request) : CActionNone::Create();
    m_view.PushAction(action, false);
    return true;
}

// The settings come as member pointers and are read at each turn of the wheel, so a changed
// setting applies from the next one. The loupe's setting wins while the loupe is shown.
bool CMainViewCtrlerImpl::PickWheel(CWheelSetting plain, CWheelSetting loupe, UINT keys, int delta, POINT point)
{
    const CUISetting& ui = m_view.GetSetting().UI;
    return DoWheelAction(ui.*(m_view.IsLoupeShown() ? loupe : plain), keys, delta, point);
}

bool CMainViewCtrlerImpl::OnPlainWheel(UINT keys, int delta, POINT point)
{
    return PickWheel(&CUISetting::WheelAction, &CUISetting::LoupeWheelAction, keys, delta, point);
}

bool CMainViewCtrlerImpl::OnShiftWheel(UINT keys, int delta, POINT point)
{
    return PickWheel(&CUISetting::ShiftWheelAction, &CUISetting::LoupeShiftWheelAction, keys, delta, point);
}

bool CMainViewCtrlerImpl::OnCtrlWheel(UINT keys, int delta, POINT point)
{
    return PickWheel(&CUISetting::CtrlWheelAction, &CUISetting::LoupeCtrlWheelAction, keys, delta, point);
}

bool CMainViewCtrlerImpl::OnAltWheel(UINT keys, int delta, POINT point)
{
    return PickWheel(&CUISetting::AltWheelAction, &CUISetting::LoupeAltWheelAction, keys, delta, point);
}

// Reached before the modifiers are tested, so Ctrl, Shift and Alt make no difference while the
// menu is open.
bool CMainViewCtrlerImpl::OnContextMenuWheel(UINT keys, int delta, POINT point)
{
    return PickWheel(&CUISetting::ContextMenuWheelAction, &CUISetting::LoupeContextMenuWheelAction, keys, delta, point);
}

}  // namespace fvt
