/*
 * Draws buttons that have no window of their own and live as rectangles in a host window. The
 * host's messages pass through ProcessWindowMessage, which tracks the hot state with the mouse
 * capture and fires the click listeners. Draw paints the hot background, through the theme if it
 * opens, and then the image, while PaintOverHost adds a button on top of the host's normal
 * painting. CClientButtons passes messages and drawing on to its buttons, lays them out in a row
 * and takes over another list's layout.
 */
#include "uikit/controls/ClientButton.h"

#include "foundation/ErrorGuard.h"
#include "imaging/IconBitmap.h"
#include "uikit/drawing/IconGroup.h"
#include "uikit/drawing/ResourceImage.h"
#include "uikit/windows/InputUtil.h"

#include <vssym32.h>

#include <algorithm>

namespace {

bool IsLight(COLORREF color)
{
    // The average is cut to a whole number: 127, 127, 127 is light, but 126, 127, 127 gives 126
    // and is not.
    return (GetRValue(color) + GetGValue(color) + GetBValue(color)) / 3 >= 127;
}

}  // namespace

BOOL CClientButton::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result,
                                         DWORD msgMapId)
{
    if (msgMapId != 0)
        return FALSE;
    switch (message) {
    case WM_NCHITTEST: {
        POINT point = PointFromLParam(lParam);
        if (!m_hWnd || !::ScreenToClient(m_hWnd, &point) || !Contains(point))
            return FALSE;
        // Answering HTCLIENT makes the system send client mouse messages for this spot, which the
        // cases below rely on.
        result = HTCLIENT;
        return TRUE;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        // The move stays unhandled, so in a list the other buttons see it too and the one just
        // left can lose its hot state.
        return FALSE;
    case WM_LBUTTONDOWN:
        if (!Contains(PointFromLParam(lParam)))
            return FALSE;
        // The click fires on the press; no button-up is awaited.
        OnClick(nullptr);
        result = 0;
        return TRUE;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        return FALSE;
    case WM_THEMECHANGED:
        ResetTheme(true);
        return FALSE;
    default:
        return FALSE;
    }
}

void CClientButton::OnClick(void* argument)
{
    m_clickListeners.Fire(this, argument);
}

void CClientButton::OnMouseMove(POINT point)
{
    if (!m_hWnd || !HasArea())
        return;
    if (::PtInRect(&m_rect, point)) {
        SetHot(true);
        // With the capture, moves outside the window still arrive, so the hot state can end there.
        // The flag records that this button took it, and a capture the window already held is left
        // alone.
        if (!m_bCaptured && ::GetCapture() != m_hWnd) {
            ::SetCapture(m_hWnd);
            m_bCaptured = true;
        }
        return;
    }
    SetHot(false);
    if (m_bCaptured) {
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns. The hot state and this flag
        // are already cleared by then, so OnCaptureChanged changes nothing more.
        m_bCaptured = false;
        ::ReleaseCapture();
    }
}

void CClientButton::OnCaptureChanged(HWND gaining)
{
    if (gaining == m_hWnd)
        return;
    m_bCaptured = false;
    SetHot(false);
}

void CClientButton::Draw(HDC dc)
{
    if (!HasArea())
        return;
    if (m_bHot) {
        // The theme is opened at the first hot drawing and kept until ResetTheme. If opening
        // fails, m_theme stays null, the highlight colour is used and the next hot drawing tries
        // again.
        if (!m_theme) {
            auto theme = std::make_shared<CTheme>();
            if (SUCCEEDED(theme->Open(m_hWnd, L"Button")))
                m_theme = theme;
        }
        if (m_theme && m_theme->GetHandle())
            (void)m_theme->DrawBackground(dc, BP_PUSHBUTTON, PBS_HOT, m_rect, nullptr);
        else if (!m_theme)
            ::FillRect(dc, &m_rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (!m_image)
        return;
    const int width = static_cast<int>(m_image->GetWidth());
    const int height = static_cast<int>(m_image->GetHeight());
    // The image is centred at its own size; one larger than the button sticks out on both sides.
    const int x = AlignExtent(2, m_rect.left, m_rect.right - m_rect.left, width);
    const int y = AlignExtent(2, m_rect.top, m_rect.bottom - m_rect.top, height);
    Gdiplus::ImageAttributes attributes;
    if (ShouldInvert()) {
        // Each colour channel c becomes 1 - c, the last row adding the 1, so 0.2 turns into 0.8.
        // Alpha is unchanged.
        Gdiplus::ColorMatrix negative = {{{-1, 0, 0, 0, 0},
                                          {0, -1, 0, 0, 0},
                                          {0, 0, -1, 0, 0},
                                          {0, 0, 0, 1, 0},
                                          {1, 1, 1, 0, 1}}};
        attributes.SetColorMatrix(&negative, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    }
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(m_image.get(), Gdiplus::Rect(x, y, width, height), 0, 0, width, height, Gdiplus::UnitPixel,
                       &attributes);
}

bool CClientButton::ShouldInvert() const
{
    if (m_theme || !m_bInvertOnLightText)
        return false;
    // Light text implies a dark background, on which a dark image would be hard to see. The hot
    // state is painted with the highlight colour, so its text colour is the one to test.
    return IsLight(::GetSysColor(m_bHot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

void CClientButton::ResetTheme(bool invalidate)
{
    m_theme.reset();
    if (invalidate)
        Invalidate(true);
}

void CClientButton::Invalidate(bool erase) const
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, &m_rect, erase);
}

void CClientButton::SetHot(bool hot)
{
    if (hot == m_bHot)
        return;
    m_bHot = hot;
    Invalidate(true);
}

bool CClientButton::IsDrawable() const
{
    return m_image && HasArea();
}

void CClientButton::LoadImage(LPCWSTR id, LPCWSTR type)
{
    LoadResourceImage(m_image, id, type);
}

void CClientButton::UpdateImage(SIZE numerator, SIZE denominator, bool useIconGroup)
{
    // A button 40 wide with 14/20 asks for an image 28 wide; the icon group may then replace that
    // with its best size.
    SIZE wanted = {::MulDiv(m_rect.right - m_rect.left, numerator.cx, denominator.cx),
                   ::MulDiv(m_rect.bottom - m_rect.top, numerator.cy, denominator.cy)};
    if (useIconGroup) {
        CIconGroup group;
        group.Load(m_imageId);
        wanted = group.FindBestSize(wanted);
    }
    if (m_image && static_cast<int>(m_image->GetWidth()) == wanted.cx
        && static_cast<int>(m_image->GetHeight()) == wanted.cy)
        return;
    // If loading fails, the previous image stays in use.
    if (auto bitmap = LoadIconBitmap(m_imageId, wanted.cx, wanted.cy))
        m_image = std::move(bitmap);
}

void SetButtonIcon(CClientButton& button)
{
    button.UpdateImage({14, 14}, {20, 20}, true);
}

void PaintOverHost(CClientButton& button, const std::function<void()>& defaultPaint)
{
    HRGN region = ::CreateRectRgn(0, 0, 1, 1);
    // The update region must be fetched before defaultPaint, since painting validates the window
    // and empties it. If it can't be had, the null region removes the clipping and the button is
    // drawn whole.
    if (region && ::GetUpdateRgn(button.m_hWnd, region, FALSE) == ERROR) {
        ::DeleteObject(region);
        region = nullptr;
    }
    defaultPaint();
    if (const HDC dc = ::GetDC(button.m_hWnd)) {
        ::SelectClipRgn(dc, region);
        button.Draw(dc);
        ::ReleaseDC(button.m_hWnd, dc);
    }
    // SelectClipRgn works with a copy, so the region still has to be deleted here.
    if (region)
        ::DeleteObject(region);
}

int AlignExtent(int mode, int start, int range, int extent)
{
    // For start 10, range 100 and extent 30, mode 1 gives 80, mode 2 gives 45 and other modes give
    // 10.
    switch (mode) {
    case 1:
        return start + range - extent;
    case 2:
        return start + (range - extent) / 2;
    default:
        return start;
    }
}

BOOL CClientButtons::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT& result, DWORD msgMapId)
{
    for (const auto& button : *this) {
        if (button->ProcessWindowMessage(window, message, wParam, lParam, result, msgMapId))
            return TRUE;
    }
    return FALSE;
}

void CClientButtons::Layout(int horizontal, int vertical, const RECT& rect, SIZE size, int gap)
{
    const int count = SizeToInt(this->size());
    if (count == 0)
        return;
    // Three buttons 20 wide with a gap of 4 take 68; centred in 0 to 100 they start at 16, 40 and
    // 64.
    const int total = gap * (count - 1) + count * size.cx;
    int x = AlignExtent(horizontal, rect.left, rect.right - rect.left, total);
    const int y = AlignExtent(vertical, rect.top, rect.bottom - rect.top, size.cy);
    for (const auto& button : *this) {
        button->m_rect = {x, y, x + size.cx, y + size.cy};
        x += size.cx + gap;
    }
}

void CClientButtons::Draw(HDC dc)
{
    for (const auto& button : *this)
        button->Draw(dc);
}

void CClientButtons::ResetThemes(bool invalidate)
{
    for (const auto& button : *this)
        button->ResetTheme(invalidate);
}

void CClientButtons::SetInvertOnLightText(bool invert)
{
    for (const auto& button : *this)
        button->SetInvertOnLightText(invert);
}

void CClientButtons::UpdateImages(SIZE numerator, SIZE denominator, bool useIconGroup)
{
    for (const auto& button : *this)
        button->UpdateImage(numerator, denominator, useIconGroup);
}

int CClientButtons::HitTest(POINT point) const
{
    for (size_t i = 0; i < this->size(); ++i) {
        const RECT& rect = (*this)[i]->m_rect;
        if (rect.right > rect.left && rect.bottom > rect.top && ::PtInRect(&rect, point))
            return SizeToInt(i);
    }
    return -1;
}

// Takes over the rectangles of other and invalidates what changed. Buttons at positions both lists
// share stay the same objects; the result tells whether anything was invalidated.
bool CClientButtons::Merge(const CClientButtons& other, bool erase)
{
    bool invalidated = false;
    const size_t common = std::min(this->size(), other.size());
    for (size_t i = 0; i < std::max(this->size(), other.size()); ++i) {
        // Surplus buttons are invalidated while still in the list, because the resize below drops
        // them; those about to be added are invalidated at their new place.
        if (i >= common) {
            (i < this->size() ? (*this)[i] : other[i])->Invalidate(erase);
            invalidated = true;
            continue;
        }
        CClientButton& mine = *(*this)[i];
        const CClientButton& theirs = *other[i];
        if (::EqualRect(&mine.m_rect, &theirs.m_rect))
            continue;
        // The old place must be invalidated before the rectangle is replaced, or the button's
        // former picture would remain there.
        mine.Invalidate(erase);
        mine.m_rect = theirs.m_rect;
        mine.Invalidate(erase);
        invalidated = true;
    }
    if (this->size() > other.size())
        this->resize(other.size());
    else
        this->insert(this->end(), other.begin() + this->size(), other.end());
    return invalidated;
}
