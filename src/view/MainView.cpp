/*
 * Sets the view window up and down, applies the settings to it and chooses the cursor it shows;
 * the rest answers what the scene, the load pool and the navigation ask. OnCreate readies the
 * popup, the document listener and the drop target, and ApplySettings then makes the layout and
 * starts the tick timer. Cursor changes run one way: mouse messages reach UpdateCursorAutoHide,
 * which sets m_cursorHidden, and RefreshCursor sends the WM_SETCURSOR that OnSetCursor answers
 * from m_cursorHidden and m_cursorKind. The queries read the layout, motion and shown targets
 * afresh, and those that need a layout give an empty result without one.
 */
#include "view/MainView.h"

#include "archive/FileItem.h"
#include "document/ListThread.h"
#include "document/LoadThread.h"
#include "imaging/ImgGdiplus.h"
#include "foundation/ResString.h"
#include "foundation/TimerResolution.h"
#include "render/layout/LayoutEngine.h"
#include "render/renderers/LayoutRenderer.h"
#include "render/renderers/LoupeRenderer.h"
#include "render/textures/RenderResources.h"
#include "render/renderers/SceneRenderer.h"
#include "resources/strings/app.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "uikit/timers/QuietTick.h"
#include "uikit/windows/InputUtil.h"
#include "view/FrameHost.h"
#include "view/ViewClock.h"
#include "view/ViewCommands.h"

#include <cassert>

namespace fvt {

namespace {

// The instant message's background picture lets a little of what is behind
// it show through.
constexpr float kInstantMsgOpacity = 0.85f;

}  // namespace

LRESULT CMainView::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The pointer shows for the stillness time after start, as after a move.
    const DWORD now = GetViewTime();
    m_cursorIdle.SetLast(now);
    m_lastTickTime = now;
    m_instantMsg.m_owner = m_hWnd;
    m_instantMsg.m_size = {320, 50};
    m_instantMsg.m_holdTime = 200;
    m_instantMsg.m_fadeTime = 800;
    m_instantMsg.m_textColor = Gdiplus::Color::White;
    if (const std::shared_ptr<CImg>& back = GetRenderResources().GetPopupBack().GetImage())
        m_instantMsg.m_background = CreateTextureBrush(*back, Gdiplus::WrapModeTile, kInstantMsgOpacity);
    // Layered and transparent together let mouse input fall through the popup to the window
    // beneath, so a message lying over a picture takes no clicks from it.
    m_instantMsg.Create(m_hWnd, ATL::CWindowW::rcDefault, nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    m_docListener = CScopedListener(&m_doc.GetTargetListeners(), this, &CMainView::OnDocTargetsChanged);
    SetNaviView(this);
    m_dropTarget.RegisterDropTarget();
    // The tick, posted or sent from the window timer when no multimedia
    // timer is had.
    AddQuietTick(m_hWnd, WM_APP);
    AddQuietTick(m_hWnd, WM_TIMER);
    return 0;
}

// The timer, the drop target and the quiet ticks all hang on the window, so they are let go here,
// while its handle is still valid. Clearing handled lets WM_DESTROY go on to the chained timer and
// device maps.
LRESULT CMainView::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    StopHybridTimer();
    m_dropTarget.RevokeDropTarget();
    RemoveQuietTicks(m_hWnd);
    handled = FALSE;
    return 0;
}

// Once the device has painted, nothing is drawn here, so that GDI does not wipe the frame on the
// screen. The 1 tells Windows the erasing is done in both cases.
LRESULT CMainView::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (!HasPaintedWithDevice())
        PaintWaiting(reinterpret_cast<HDC>(wParam));
    return 1;
}

void CMainView::FillBackground(HDC dc) const
{
    // An opaque ExtTextOutW without text fills the rectangle in the DC's background colour, so no
    // brush has to be made and deleted.
    const RECT client = GetClientRect();
    const COLORREF old = ::SetBkColor(dc, GetSetting().Design.BkColor);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

// Until the first scene, the view says on its background that the place is
// being opened, in a grey that stands out from that background.
void CMainView::PaintWaiting(HDC dc) const
{
    FillBackground(dc);
    static const CResString text(IDS_LOADING);
    const COLORREF back = GetSetting().Design.BkColor;
    // Brightness from 0 to 255 with green weighing most: pure blue gives 255 / 10 = 25 and gets
    // the light grey text, white gives 255 and gets the dark one.
    const int luma = (GetRValue(back) * 3 + GetGValue(back) * 6 + GetBValue(back)) / 10;
    const COLORREF oldColor = ::SetTextColor(dc, luma < 128 ? RGB(200, 200, 200) : RGB(60, 60, 60));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT client = GetClientRect();
    ::DrawTextW(dc, text.Get().c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColor);
}

// The order decides: an open menu gets the arrow even when the pointer is hidden, and hiding wins
// over the cursor kind. Each path ends the message here, so DefWindowProc cannot put the class
// cursor back.
LRESULT CMainView::OnSetCursor(UINT, WPARAM, LPARAM, BOOL&)
{
    if (m_commands.IsContextMenuShowing() || m_host.IsMenuActive()) {
        ::SetCursor(m_host.GetCursor(CursorArrow));
        return TRUE;
    }
    if (m_cursorHidden) {
        ::SetCursor(nullptr);
        return TRUE;
    }
    int kind = m_cursorKind;
    // A programming error, but never an exception inside the window procedure.
    assert(kind >= 0 && kind < CursorKindCount);
    if (kind < 0 || kind >= CursorKindCount)
        kind = CursorArrow;
    ::SetCursor(m_host.GetCursor(kind));
    return TRUE;
}

// Where the pointer was when the last message was retrieved, not where it is now, so a handler
// that runs late still works with the point its message was about.
POINT CMainView::MessagePoint() const
{
    const DWORD pos = ::GetMessagePos();
    POINT point = PointFromLParam(pos);
    ::ScreenToClient(m_hWnd, &point);
    return point;
}

void CMainView::ApplySettings()
{
    CSetting& setting = GetSetting();
    // Layout and listeners are made once; registering again at every change of settings would be
    // needless. Without a setting manager the three setting listeners get a null list, while the
    // DPI listener comes from the host.
    if (!m_listenersRegistered) {
        m_layout = std::make_shared<CLayout>();
        CSettingManager* manager = CSettingManager::Get();
        m_fileFilterListener =
            CScopedListener(manager ? &manager->m_fileFilterListeners : nullptr, [this] { OnFileFilterChanged(); });
        m_loupeListener =
            CScopedListener(manager ? &manager->m_loupeListeners : nullptr, [this] { OnLoupeSettingChanged(); });
        // The information tags and the scroll bar shown or hidden: the view
        // draws only when told, so it would show the change at the next
        // mouse move.
        m_layoutDisplayListener = CScopedListener(manager ? &manager->m_layoutListeners : nullptr,
                                                  [this] { InvalidateRect(nullptr, FALSE); });
        m_dpiListener = CScopedListener(&m_host.GetDpiChangeListeners(), [this] { OnDpiChanged(); });
        m_listenersRegistered = true;
    } else {
        // The running timer must stop before its kind and period are changed below.
        StopHybridTimer();
    }
    setting.Layout.ApplyToLayout(*m_layout);
    m_zoomedRows = setting.Layout.ZoomedRows;
    m_singledRows = setting.Layout.SingledRows;
    for (const CTargetPtr& target : m_shownTargets)
        target->RebuildTags();
    m_sceneRenderer->ReleaseDeviceObjects();
    SetUseMultimediaTimer(setting.Motion.UseMultimediaTimer);
    // Whole milliseconds: a rate of 60 gives 16, and 144 gives 6. Zero or a negative rate counts
    // as 1, which gives 1000 and avoids a division by zero.
    m_tickPeriod = 1000 / std::max(1, setting.Motion.RefreshRate);
    // The timer starts again at the full rate, so the flag must not go on saying that it rests.
    m_restingTicks = false;
    StartHybridTimer(m_tickPeriod);
    m_loadThread->ApplySetting(setting);
    m_cursorIdle.SetPeriod(setting.UI.AutoHideCursorTime);
    UpdateMessageFont();
    Recalc();
}

// The view owns this font. The popup gets the new one before the old is deleted, because a window
// goes on using the handle WM_SETFONT gave it and would otherwise draw with a dead one.
void CMainView::UpdateMessageFont()
{
    HFONT font = nullptr;
    GetSetting().Design.TagFont.CreateFontForDpi(font, GetDpi());
    if (m_instantMsg.m_hWnd)
        m_instantMsg.SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (m_messageFont)
        ::DeleteObject(m_messageFont);
    m_messageFont = font;
}

// A loupe fixed at the centre hides the arrow, so the pointer is judged again at once; passing
// true also restarts the stillness time.
void CMainView::OnLoupeSettingChanged()
{
    UpdateCursorAutoHide(true);
    InvalidateRect(nullptr, FALSE);
}

void CMainView::OnDpiChanged()
{
    UpdateMessageFont();
    RefreshCursor();
    m_sceneRenderer->ClearCaches();
}

void CMainView::SetCursorKind(int kind)
{
    if (kind == m_cursorKind)
        return;
    m_cursorKind = kind;
    RefreshCursor();
}

void CMainView::SetCursorHidden(bool hidden)
{
    if (hidden == m_cursorHidden)
        return;
    m_cursorHidden = hidden;
    RefreshCursor();
}

// Windows sends WM_SETCURSOR when the mouse moves, so a change under a still pointer has to be
// sent by hand. It is skipped while another window holds the capture, or when nobody does and the
// focus is elsewhere; with the view's own capture the focus does not matter.
void CMainView::RefreshCursor()
{
    const HWND capture = ::GetCapture();
    if ((capture && capture != m_hWnd) || (!capture && ::GetFocus() != m_hWnd))
        return;
    // Only where the view itself is under the pointer: a bar or a dialog
    // lying over it keeps its own cursor.
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    if (::WindowFromPoint(cursor) == m_hWnd)
        SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), HTCLIENT);
}

// Called with true it restarts the stillness time, which shows the pointer; with false it only
// checks whether that time has run out. With a period of 3000 and a move at 10000, a call at 12000
// leaves the pointer shown and one at 13500 hides it, if the setting allows hiding.
void CMainView::UpdateCursorAutoHide(bool moved)
{
    const CSetting& setting = GetSetting();
    // The arrow would lie over a loupe at the centre, so it goes at once, without regard to the
    // stillness time or the auto-hide type.
    if (m_cursorKind == CursorArrow && (setting.Loupe.Flags & LoupeFlags::Show) &&
        setting.Loupe.Pos == LoupePos::Center) {
        SetCursorHidden(true);
        return;
    }
    const DWORD now = GetViewTime();
    if (CTimerResolution* resolution = GetTimerResolution())
        resolution->SetTime(now);
    if (moved)
        m_cursorIdle.SetLast(now);
    SetCursorHidden(IsCursorAutoHidden() && m_cursorIdle.IsDue(now));
}

bool CMainView::IsCursorAutoHidden() const
{
    const AutoHideCursorType type = GetSetting().UI.AutoHideCursorType;
    return type == AutoHideCursorType::Always || (type == AutoHideCursorType::Playing && m_host.IsPlaying());
}

// The pointer is shown where a tick will hide it.
bool CMainView::IsCursorHidePending() const
{
    return !m_cursorHidden && IsCursorAutoHidden();
}

bool CMainView::OnAnyMouseMessage(const MSG& msg)
{
    // The message's window is not compared, so moving over a bar or a dialog counts as well. Mouse
    // messages of the non-client area lie outside this range.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && m_hWnd) {
        UpdateCursorAutoHide(true);
        WakeTicks();
    }
    return false;
}

CLoupeRenderer* CMainView::GetLoupeRenderer() const
{
    return m_sceneRenderer->GetLayoutRenderer()->GetLoupe().get();
}

dx::CRenderResources& CMainView::GetRenderResources() const
{
    return m_host.GetRenderResources();
}

RECT CMainView::GetClientRect() const
{
    RECT client = {};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    return client;
}

int CMainView::GetDpi() const
{
    return m_host.GetDpi();
}

IMsgBand* CMainView::GetMsgBand() const
{
    return m_host.GetMsgBand();
}

// Null means that no slideshow plays. Otherwise the pointer leads into the host's own list, which
// the caller must not keep.
const std::vector<DWORD>* CMainView::GetPlayScrollDirs() const
{
    return m_host.IsPlaying() ? &m_host.GetScrollDirs() : nullptr;
}

// A message that comes while the context menu is open is dropped, not shown later.
void CMainView::ShowInstantMsg(const std::wstring& text, UINT type) const
{
    if (!m_commands.IsContextMenuShowing())
        m_instantMsg.Show(text, type);
}

std::shared_ptr<CTarget> CMainView::GetFocusedTarget() const
{
    // SetFocusIndex stores any index unchecked, and -1 stands for no focus, so both bounds are
    // tested here.
    if (m_focusedIndex < 0 || m_focusedIndex >= static_cast<int>(m_shownTargets.size()))
        return nullptr;
    return m_shownTargets[m_focusedIndex];
}

const CSetting& CMainView::GetLoadSetting() const
{
    return GetSetting();
}

bool CMainView::GetLayoutValues(CLayoutValues& values) const
{
    if (!m_layout)
        return false;
    values = m_layout->GetLayoutValues();
    return true;
}

CTargetRange CMainView::GetLayoutRange() const
{
    // m_last is one past the end: first 4 and last 5 is a page of one cell.
    return m_layout ? CTargetRange{m_layout->m_first, m_layout->m_last} : CTargetRange{};
}

bool CMainView::GetMotionRange(CTargetRange& range) const
{
    if (!m_motion)
        return false;
    range = {m_motion->GetStartIndex(), m_motion->GetEndIndex()};
    return true;
}

bool CMainView::IsLoupeShown() const
{
    const CLoupeRenderer* loupe = GetLoupeRenderer();
    return loupe && (loupe->GetSetting().Flags & LoupeFlags::Show);
}

POINT CMainView::GetMousePoint() const
{
    return MessagePoint();
}

int CMainView::TargetIndexFromPoint(POINT point) const
{
    return m_layout ? m_layout->HitTest(point) : -1;
}

bool CMainView::IsLoop() const
{
    return m_host.IsLoop();
}

int CMainView::GetSpreadCells(int index, bool forward) const
{
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return fvt::GetSpreadCells(m_shownTargets, index, forward);
}

std::wstring CMainView::GetCurrentItemName() const
{
    const CTargetPtr target = m_layout && m_layout->m_first >= 0 && m_layout->m_first < static_cast<int>(m_shownTargets.size())
                                  ? m_shownTargets[m_layout->m_first]
                                  : nullptr;
    return target && target->m_item ? target->m_item->GetItemName() : std::wstring();
}

}  // namespace fvt
