#pragma once

#include "atl/AtlMsgMap.h"
#include "foundation/EventListener.h"
#include "uikit/drawing/Theme.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <functional>
#include <memory>
#include <vector>

// An image button that is not a window: it lives in a rectangle of its
// host's client area, draws into the host's DC and follows the mouse through
// the host's messages, which the host chains to it. Hover is tracked by
// taking the host's capture, so the move that leaves still arrives.
class CClientButton : public ATL::CMessageMap
{
public:
    virtual ~CClientButton() = default;

    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD msgMapId = 0) override;
    virtual void OnClick(void* argument);

    void Draw(HDC dc);
    void ResetTheme(bool invalidate);
    void Invalidate(bool erase) const;
    void SetHot(bool hot);
    void SetInvertOnLightText(bool invert) { m_bInvertOnLightText = invert; }
    bool IsDrawable() const;
    void SetImage(const std::shared_ptr<Gdiplus::Image>& image) { m_image = image; }
    // An image that cannot be opened leaves the button without one.
    void LoadImage(LPCWSTR id, LPCWSTR type);
    // Loads the icon at the rectangle's size scaled by numerator / denominator
    // (with the icon-group flag, the group's best size within it); a failed
    // load keeps the old image.
    void UpdateImage(SIZE numerator, SIZE denominator, bool useIconGroup);

    HWND m_hWnd = nullptr;  // the host, not owned
    RECT m_rect{};          // host client coordinates; empty hides the button
    CEventListenerList m_clickListeners;
    bool m_bInvertOnLightText = false;
    LPCWSTR m_imageId = nullptr;  // an RT_GROUP_ICON name or integer id
    std::shared_ptr<Gdiplus::Image> m_image;
    std::shared_ptr<CTheme> m_theme;
    bool m_bHot = false;
    bool m_bCaptured = false;

private:
    bool HasArea() const { return m_rect.right > m_rect.left && m_rect.bottom > m_rect.top; }
    bool Contains(POINT point) const { return HasArea() && ::PtInRect(&m_rect, point); }
    void OnMouseMove(POINT point);
    void OnCaptureChanged(HWND gaining);
    bool ShouldInvert() const;
};

// The button's icon group at the best size for 70 % of its rectangle (the
// group's smallest when none fits); a failed load keeps the old image.
void SetButtonIcon(CClientButton& button);

// Lets the host's own painting run (defaultPaint), then draws the button
// over it, clipped to what needed painting before.
void PaintOverHost(CClientButton& button, const std::function<void()>& defaultPaint);

// Where an extent starts inside a range: 1 the far end, 2 centred, else the start.
int AlignExtent(int mode, int start, int range, int extent);

// The buttons of one host in layout, paint and message order.
class CClientButtons : public ATL::CMessageMap, public std::vector<std::shared_ptr<CClientButton>>
{
public:
    virtual ~CClientButtons() = default;

    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD msgMapId = 0) override;

    // Modes: 0 left or top, 1 right or bottom, 2 centred. Sets rectangles only.
    void Layout(int horizontal, int vertical, const RECT& rect, SIZE size, int gap);
    void Draw(HDC dc);
    void ResetThemes(bool invalidate);
    void SetInvertOnLightText(bool invert);
    void UpdateImages(SIZE numerator, SIZE denominator, bool useIconGroup);
    int HitTest(POINT point) const;
    // Takes the other set's rectangles and length, invalidating what moved,
    // appeared or went; whether anything was invalidated.
    bool Merge(const CClientButtons& other, bool erase);
};
