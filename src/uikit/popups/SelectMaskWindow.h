#pragma once

#include "atl/AtlWin.h"

#include <windows.h>

#include <memory>

class CDib;

// Frame widths (left, top, right, bottom) of a selection band: width on each
// side, less what the band reaches beyond the owner's client area there.
RECT CalcSelectMaskFrame(const RECT& selection, const RECT& client, int frameWidth);
// The band's picture on a 32-bit bottom-up DIB: the colour everywhere,
// alpha by SetAlphaFrame, colours premultiplied.
void PaintSelectMask(CDib& dib, COLORREF color, BYTE interiorAlpha, BYTE frameAlpha, const RECT& frame);

// The translucent band of a drag selection, laid over its owner's client
// area. It never takes the mouse (WS_EX_TRANSPARENT) nor the activation.
class CSelectMaskWindow
    : public ATL::CWindowImpl<CSelectMaskWindow, ATL::CWindowW,
                              ATL::CWinTraits<WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT>>
{
public:
    DECLARE_WND_CLASS_EX(nullptr, 0, COLOR_WINDOW)

    BEGIN_MSG_MAP(CSelectMaskWindow)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
    END_MSG_MAP()

    // Puts a hidden overlay of owner into holder, unless it holds one.
    static void CreateOverlay(std::shared_ptr<CSelectMaskWindow>& holder, HWND owner);

    // The band in the owner's client coordinates, normalised.
    void SetRect(const RECT& selection);
    // Shown, the window stays hidden while the band within the owner's
    // client area is empty.
    void Show(bool show);

    const RECT& GetFrame() const { return m_frame; }

    int m_interiorAlpha = 63;
    int m_frameAlpha = 127;
    int m_frameWidth = 1;

private:
    void Reposition();
    // Shows or hides the window unless it already is so.
    void SetVisible(bool show);
    void Redraw();

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnSize(UINT, WPARAM wParam, LPARAM, BOOL&);

    HWND m_owner = nullptr;
    RECT m_selection{};
    bool m_shown = false;
    RECT m_frame{};  // effective widths: left, top, right, bottom
};
