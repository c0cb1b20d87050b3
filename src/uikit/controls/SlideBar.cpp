/*
 * Turns mouse, wheel and key input into a position and draws the slider from pictures. Painting
 * and hit testing share one geometry, worked out afresh from the client rectangle and the picture
 * widths: GetThumbX maps a position to a pixel and PosFromX maps a pixel back. Position changes go
 * through MoveTo, which invalidates the places the thumb leaves and reaches. The input handlers
 * then tell the parent, while SetPos does not.
 */
#include "uikit/controls/SlideBar.h"

#include "atl/AtlComPtr.h"
#include "imaging/ImageStream.h"
#include "imaging/ImgGdiplus.h"
#include "uikit/windows/InputUtil.h"
#include "uikit/windows/WindowUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Has a defined result even for a minimum above the maximum, which std::clamp does not: the
// minimum for a target below it, else the maximum.
int ClampToRange(int target, int minimum, int maximum)
{
    if (target < minimum)
        return minimum;
    return target > maximum ? maximum : target;
}

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

void FillTiled(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int x, int y, int width, int height)
{
    Gdiplus::TextureBrush brush(image, Gdiplus::WrapModeTile);
    // Tiles repeat from the client's origin, so the brush is shifted down to start a tile at y.
    // Across, they stay in step with x = 0 whatever x is.
    brush.TranslateTransform(0, static_cast<Gdiplus::REAL>(y));
    graphics.FillRectangle(&brush, x, y, width, height);
}

void DrawStretched(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const RECT& rect)
{
    graphics.DrawImage(image, Gdiplus::Rect(rect.left, rect.top, Width(rect), Height(rect)), 0, 0,
                       static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()), Gdiplus::UnitPixel);
}

}  // namespace

void CSlideBar::LoadPicture(Picture picture, LPCWSTR id, LPCWSTR type)
{
    ATL::CComPtr<IStream> stream;
    if (FAILED(CreateResourceStream(stream, id, type)))
        return;
    // The two failures differ: an id without a stream leaves the old picture, but a stream that
    // does not decode empties the slot.
    if (FAILED(LoadGdiplusImage(m_pictures[picture], stream)))
        m_pictures[picture].reset();
}

void CSlideBar::LoadBarImages(LPCWSTR left, LPCWSTR middle, LPCWSTR right, LPCWSTR type)
{
    LoadPicture(TRACK_LEFT, left, type);
    LoadPicture(TRACK_MIDDLE, middle, type);
    LoadPicture(TRACK_RIGHT, right, type);
}

void CSlideBar::LoadFillImage(LPCWSTR id, LPCWSTR type)
{
    LoadPicture(FILL, id, type);
}

void CSlideBar::LoadThumbImages(LPCWSTR thumb, LPCWSTR focusedThumb, LPCWSTR type)
{
    LoadPicture(THUMB, thumb, type);
    LoadPicture(FOCUSED_THUMB, focusedThumb, type);
}

void CSlideBar::SetRange(int minimum, int maximum, bool redraw)
{
    if (minimum == m_min && maximum == m_max)
        return;
    m_min = minimum;
    m_max = maximum;
    if (redraw && m_hWnd)
        Invalidate(TRUE);
}

void CSlideBar::SetPos(int position)
{
    MoveTo(position);
}

bool CSlideBar::IsInputKey(UINT key, UINT modifiers)
{
    return (key == VK_LEFT || key == VK_RIGHT) && modifiers == 0;
}

int CSlideBar::PictureWidth(Picture picture) const
{
    return m_pictures[picture] ? static_cast<int>(m_pictures[picture]->GetWidth()) : 0;
}

bool CSlideBar::HasTrack() const
{
    return m_pictures[TRACK_LEFT] && m_pictures[TRACK_MIDDLE] && m_pictures[TRACK_RIGHT];
}

int CSlideBar::LeftInset() const
{
    // Keeps half the widest thumb inside the client: a thumb 20 wide and a left end 6 wide give
    // 10. Both thumb pictures count, so a focus change does not shift the geometry.
    return std::max(std::max(PictureWidth(THUMB), PictureWidth(FOCUSED_THUMB)) / 2, PictureWidth(TRACK_LEFT));
}

int CSlideBar::RightInset() const
{
    return std::max(std::max(PictureWidth(THUMB), PictureWidth(FOCUSED_THUMB)) / 2, PictureWidth(TRACK_RIGHT));
}

RECT CSlideBar::GetTrackRect() const
{
    RECT client{};
    GetClientRect(&client);
    const int height = HasTrack() ? static_cast<int>(m_pictures[TRACK_LEFT]->GetHeight()) : 0;
    const int top = client.top + (Height(client) - height) / 2;
    return {client.left, top, client.right, top + height};
}

int CSlideBar::GetTravel() const
{
    RECT client{};
    GetClientRect(&client);
    // Counts the pixels the thumb's centre can stand on: a client 200 wide with insets of 10 gives
    // 180, from x = 10 to x = 189.
    return client.right - RightInset() - client.left - LeftInset();
}

int CSlideBar::GetThumbX() const
{
    if (!InRange())
        return 0;
    RECT client{};
    GetClientRect(&client);
    // Tested before the minimum, so a range of one value puts the thumb at the right end and never
    // reaches the division by zero below.
    if (m_pos == m_max)
        return client.right - RightInset() - 1;
    if (m_pos == m_min)
        return client.left + LeftInset();
    // With a travel of 180 and a range of 0 to 100, position 50 gives 10 + 89.5 rounded up, so
    // 100.
    return client.left + LeftInset() + ::MulDiv(GetTravel() - 1, m_pos - m_min, m_max - m_min);
}

RECT CSlideBar::GetThumbRect() const
{
    if (!InRange())
        return {};
    RECT client{};
    GetClientRect(&client);
    const int thumb = std::max(PictureWidth(THUMB), PictureWidth(FOCUSED_THUMB));
    const int left = GetThumbX() - thumb / 2;
    return {left, client.top, left + thumb, client.bottom};
}

int CSlideBar::PosFromX(int x) const
{
    const long long steps = static_cast<long long>(m_max) - m_min;
    if (steps <= 0)
        return m_max;
    // A travel under 2 pixels has no pixels per step: every point is the start.
    const double perStep = (GetTravel() - 1) / static_cast<double>(steps);
    if (perStep <= 0)
        return m_min;
    RECT client{};
    GetClientRect(&client);
    // Adding nearly half a step makes the truncation pick the nearest position. For a range of 0
    // to 100 over a travel of 180, perStep is 1.79, and x = 100 gives 90.395 / 1.79 = 50.5, so
    // position 50.
    const double offset = (x - client.left - LeftInset() + (perStep - 1) / 2) / perStep;
    const double position = m_min + std::trunc(offset);
    // Compared as doubles, so a pointer far outside is limited before the cast to int could
    // overflow.
    if (position < m_min)
        return m_min;
    return position > m_max ? m_max : static_cast<int>(position);
}

bool CSlideBar::MoveTo(int position)
{
    if (position == m_pos)
        return false;
    // Must be taken before m_pos changes, or the thumb's old place would not be repainted.
    const RECT before = GetThumbRect();
    m_pos = position;
    if (!m_hWnd)
        return true;
    const RECT after = GetThumbRect();
    // With a fill, the stretch between the old and new thumb changes too, so one rectangle spans
    // both.
    if (m_pictures[FILL]) {
        RECT both{};
        ::UnionRect(&both, &before, &after);
        InvalidateRect(&both, TRUE);
    } else {
        InvalidateRect(&before, TRUE);
        InvalidateRect(&after, TRUE);
    }
    return true;
}

void CSlideBar::StepBy(int steps)
{
    // The sum is formed in 64 bits, since a position near INT_MAX plus a step would overflow an
    // int.
    const long long stepped = std::clamp<long long>(static_cast<long long>(m_pos) + steps, INT_MIN, INT_MAX);
    const int target = ClampToRange(static_cast<int>(stepped), m_min, m_max);
    // At an end of the range nothing moves, so the parent hears nothing.
    if (!MoveTo(target))
        return;
    Notify(steps == 1 ? SB_LINERIGHT : steps == -1 ? SB_LINELEFT : SB_THUMBPOSITION);
}

void CSlideBar::Notify(int code)
{
    const HWND parent = GetParent();
    // The high word holds only the low 16 bits of the position: 70000 arrives as 4464. The
    // control's handle in lParam lets the parent tell it from a window's own scroll bar.
    if (parent)
        ::SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(code, m_pos), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CSlideBar::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    // No erase is needed, as Paint fills the whole client area.
    Invalidate(FALSE);
    return 0;
}

LRESULT CSlideBar::OnFocus(UINT, WPARAM, LPARAM, BOOL&)
{
    const RECT thumb = GetThumbRect();
    InvalidateRect(&thumb, TRUE);
    return 0;
}

LRESULT CSlideBar::OnKeyDown(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (GetModifierKeys() != 0)
        return 0;
    // Windows may fold several repeats of a held key into one message; a count of 3 moves three
    // positions and is reported once.
    const int repeat = LOWORD(lParam);
    if (wParam == VK_LEFT)
        StepBy(-repeat);
    else if (wParam == VK_RIGHT)
        StepBy(repeat);
    return 0;
}

LRESULT CSlideBar::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    SetFocus();
    ::SetCapture(m_hWnd);
    if (MoveTo(PosFromX(PointFromLParam(lParam).x)))
        Notify(SB_THUMBTRACK);
    return 0;
}

LRESULT CSlideBar::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Capture marks a drag in progress; moves without it are ignored.
    if (::GetCapture() == m_hWnd && MoveTo(PosFromX(PointFromLParam(lParam).x)))
        Notify(SB_THUMBTRACK);
    return 0;
}

LRESULT CSlideBar::OnLButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    ::ReleaseCapture();
    MoveTo(PosFromX(PointFromLParam(lParam).x));
    // Sent even if the release did not move the thumb, so the parent learns that the drag is over.
    Notify(SB_THUMBPOSITION);
    return 0;
}

LRESULT CSlideBar::OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // Turning the wheel forward by 120 gives -1, a step left. A delta smaller than 120 gives 0 and
    // is dropped, not saved up.
    const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / -WHEEL_DELTA;
    if (steps != 0)
        StepBy(steps);
    return 0;
}

LRESULT CSlideBar::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc)
        Paint(dc);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

void CSlideBar::Paint(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    Gdiplus::Graphics graphics(dc);
    if (HasTrack()) {
        const RECT track = GetTrackRect();
        const int left = PictureWidth(TRACK_LEFT);
        const int right = PictureWidth(TRACK_RIGHT);
        // The track goes over the fill, which shows through its clear parts.
        if (m_pictures[FILL] && InRange())
            FillTiled(graphics, m_pictures[FILL].get(), track.left, track.top, GetThumbX() + 1 - track.left,
                      Height(track));
        DrawStretched(graphics, m_pictures[TRACK_LEFT].get(), {track.left, track.top, track.left + left, track.bottom});
        FillTiled(graphics, m_pictures[TRACK_MIDDLE].get(), track.left + left, track.top, Width(track) - left - right,
                  Height(track));
        DrawStretched(graphics, m_pictures[TRACK_RIGHT].get(),
                      {track.right - right, track.top, track.right, track.bottom});
    }
    if (m_pictures[THUMB] && InRange()) {
        // Without a focused picture the normal one serves both states. Either is stretched to the
        // client's height and the wider thumb's width.
        const bool focused = ::GetFocus() == m_hWnd && m_pictures[FOCUSED_THUMB];
        DrawStretched(graphics, m_pictures[focused ? FOCUSED_THUMB : THUMB].get(), GetThumbRect());
    }
}
