/*
 * Keeps a vertical scroll bar and a pin button in step with the main view. Wheel and scroll-bar
 * messages become actions pushed to the view, and the handlers do not move the bar themselves. The
 * way back is OnViewStep, which sets the bar's range and position from the view's layout.
 * ApplySetting hooks up that listener, so the bar does not follow the view until it has been
 * called on a made window.
 */
#include "app/ScrollPanel.h"

#include "app/PinButton.h"
#include "atl/AtlModule.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/windows/WindowUtil.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"
#include "view/MainView.h"

#include <algorithm>

namespace fvt {

namespace {

// The line height at which the panel is as wide as the system scroll bar.
constexpr int kReferenceLineHeight = 18;
// Wheel input is told apart from the bar's own steps.
constexpr DWORD kFromWheel = 16;

}  // namespace

CScrollPanel::CScrollPanel(IScrollPanelHost& frame) : m_frame(frame) {}

CScrollPanel::~CScrollPanel() = default;

LRESULT CScrollPanel::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    if (result == -1)
        return result;
    const RECT& rect = ATL::CWindowW::rcDefault;
    m_scrollBar = ::CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, m_hWnd, nullptr,
                                    ATL::_AtlBaseModule.GetModuleInstance(), nullptr);
    PreparePinButton(m_pinButton, m_hWnd);
    m_pinButton.m_clickListeners.Add(MakeMemfunListener(this, &CScrollPanel::OnPinClicked));
    return result;
}

void CScrollPanel::OnPinClicked(void*, void*)
{
    m_frame.SetScrollPanelPinned(!m_frame.IsScrollPanelPinned());
    SetFocus();
}

void CScrollPanel::ApplySetting()
{
    if (!IsWindow())
        return;
    UpdateWidth();
    if (m_registered)
        return;
    // A second registration would run the listeners twice per event. A manager or view still null
    // now is not hooked by later calls, so the first call has to come after the frame has made
    // them.
    m_registered = true;
    m_listeners.emplace_back(&m_frame.GetDpiChangeListeners(), this, &CScrollPanel::OnDpiChanged);
    if (CAutoHideManager* manager = m_frame.GetScrollPanelAutoHide())
        m_listeners.emplace_back(&manager->m_beforeHideListeners, this, &CScrollPanel::CanHide);
    if (CMainView* view = m_frame.GetMainView())
        m_listeners.emplace_back(&view->GetStepListeners(), this, &CScrollPanel::OnViewStep);
}

int CScrollPanel::CalcWidth(int scrollBarWidth, int lineHeight)
{
    // At line height 18 the width stays as it is; a width of 16 at line height 27 gives 16 * 27 /
    // 18 = 24.
    return ::MulDiv(scrollBarWidth, lineHeight, kReferenceLineHeight);
}

void CScrollPanel::UpdateWidth()
{
    const TEXTMETRICW& metric = m_frame.GetTextMetric();
    const int lineHeight = metric.tmHeight + metric.tmInternalLeading + metric.tmExternalLeading;
    RECT window{};
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, CalcWidth(GetCurrentSetting().Design.ScrollBarWidth, lineHeight),
                 window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CScrollPanel::UpdateLayout()
{
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    // The ratio gives the button's height from the panel's width: with 20 to 20, a width of 17
    // gives 17 * 20 / 20 = 17. In a panel shorter than that the button is cut to the panel's
    // height and the bar gets none.
    const RECT pin{client.left, client.top, client.right,
                   std::min<int>(client.bottom, client.top + width * m_pinRatio.second / m_pinRatio.first)};
    if (!::EqualRect(&pin, &m_pinButton.m_rect)) {
        m_pinButton.m_rect = pin;
        SetButtonIcon(m_pinButton);
        m_pinButton.Invalidate(true);
    }
    ::MoveWindow(m_scrollBar, client.left, pin.bottom, width, client.bottom - pin.bottom, TRUE);
}

LRESULT CScrollPanel::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    UpdateLayout();
    return 0;
}

LRESULT CScrollPanel::OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    PaintOverHost(m_pinButton, [&] { DefWindowProc(message, wParam, lParam); });
    return 0;
}

LRESULT CScrollPanel::OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    CMainView* view = m_frame.GetMainView();
    const CLayoutPtr layout = view ? view->GetLayout() : nullptr;
    // There is a layout only where there is a view, so this test covers both.
    if (layout)
        view->PushAction(CActionScroll::Create(GET_WHEEL_DELTA_WPARAM(wParam), layout->m_rows, kFromWheel), false);
    return 0;
}

LRESULT CScrollPanel::OnVScroll(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    if (reinterpret_cast<HWND>(lParam) != m_scrollBar) {
        handled = FALSE;
        return 0;
    }
    CMainView* view = m_frame.GetMainView();
    const CLayoutPtr layout = view ? view->GetLayout() : nullptr;
    if (!layout)
        return 0;
    const int code = LOWORD(wParam);
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
        // As with the wheel, a positive delta means up; the 0 in place of kFromWheel marks a step
        // of the bar.
        view->PushAction(CActionScroll::Create(code == SB_LINEUP ? WHEEL_DELTA : -WHEEL_DELTA, layout->m_rows, 0),
                         false);
        return 0;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        view->PushAction(CActionPage::Create(code == SB_PAGEUP ? WHEEL_DELTA : -WHEEL_DELTA, layout->m_rows, 0), false);
        return 0;
    default:
        break;
    }
    int position = 0;
    bool inRange = false;
    // The position is a row, but the action takes an index, so the layout converts it with its
    // column count. A code that yields no position, or one out of range, pushes nothing.
    if (GetScrollPosForCode(m_scrollBar, code, position, &inRange) && inRange)
        view->PushAction(CActionScrollTo::Create(layout->RowToIndex(position, layout->m_cols), 0), true);
    return 0;
}

void CScrollPanel::OnViewStep(void* sender, void*)
{
    auto* view = static_cast<CMainView*>(sender);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL | SIF_TRACKPOS;
    // Without a layout the range stays zero, and SIF_DISABLENOSCROLL then disables the bar instead
    // of hiding it.
    if (const CLayoutPtr& layout = view->GetLayout())
        layout->GetScrollInfo(info, static_cast<int>(view->GetShownTargets().size()));
    ::SetScrollInfo(m_scrollBar, SB_CTL, &info, TRUE);
}

void CScrollPanel::OnDpiChanged(void*, void*)
{
    UpdateWidth();
    UpdateLayout();
    m_pinButton.SetImage(nullptr);
    m_pinButton.Invalidate(true);
}

void CScrollPanel::CanHide(void*, void* argument)
{
    // The flag is written only while the panel or a child window holds the mouse capture;
    // otherwise it stays as it came.
    if (IsSameOrChildWindow(m_hWnd, ::GetCapture()))
        *static_cast<bool*>(argument) = true;
}

}  // namespace fvt
