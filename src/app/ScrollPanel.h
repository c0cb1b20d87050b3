#pragma once

#include "app/ScrollPanelHost.h"
#include "atl/AtlMsgMap.h"
#include "atl/AtlWin.h"
#include "foundation/ScopedListener.h"
#include "uikit/controls/ClientButton.h"

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

namespace fvt {


using CScrollPanelWinTraits = ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>;

// The bar along the frame's right edge: the main view's vertical scroll
// bar, with a pin button in a square above it. Scroll-bar and wheel input
// become the view's actions; the bar follows the view after every step.
class CScrollPanel : public ATL::CWindowImpl<CScrollPanel, ATL::CWindowW, CScrollPanelWinTraits>
{
public:
    DECLARE_WND_CLASS(L"FotivaScrollPanel")

    BEGIN_MSG_MAP(CScrollPanel)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_VSCROLL, OnVScroll)
        CHAIN_MSG_MAP_MEMBER(m_pinButton)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    // The frame outlives the panel; no window is made.
    explicit CScrollPanel(IScrollPanelHost& frame);
    ~CScrollPanel() override;

    // Sets the width; the first call also registers the panel's listeners.
    void ApplySetting();
    // The panel stores nothing.
    void SaveSetting() {}

    void UpdateLayout();
    void UpdateWidth();
    void OnViewStep(void* sender, void* argument);
    void OnDpiChanged(void* sender, void* argument);
    void CanHide(void* sender, void* argument);

    // The width for a scroll-bar width at 96 DPI and the frame font's line height.
    static int CalcWidth(int scrollBarWidth, int lineHeight);

    HWND m_scrollBar = nullptr;
    std::pair<int, int> m_pinRatio{20, 20};
    CClientButton m_pinButton;

private:
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnVScroll(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void OnPinClicked(void* sender, void* argument);

    IScrollPanelHost& m_frame;
    bool m_registered = false;
    std::vector<CScopedListener> m_listeners;
};

}  // namespace fvt
