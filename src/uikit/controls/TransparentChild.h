#pragma once

#include "atl/AtlMsgMap.h"

#include <windows.h>

// A child window mixed with this shows its parent's background: its own
// erase lets the parent erase into the child's DC, shifted by the child's
// place in the parent. T chains this map.
template <class T>
class CTransparentChildImpl
{
public:
    BEGIN_MSG_MAP(CTransparentChildImpl)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnTransparentEraseBackground)
        MESSAGE_HANDLER(WM_MOVE, OnTransparentMove)
    END_MSG_MAP()

private:
    LRESULT OnTransparentEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        const HWND window = static_cast<T*>(this)->m_hWnd;
        const HWND parent = ::GetParent(window);
        const auto dc = reinterpret_cast<HDC>(wParam);
        if (!parent || !dc)
            return 0;
        RECT client{};
        ::GetClientRect(window, &client);
        POINT origin = {0, 0};
        ::MapWindowPoints(window, parent, &origin, 1);
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
        ::OffsetWindowOrgEx(dc, origin.x, origin.y, nullptr);
        ::SendMessageW(parent, WM_ERASEBKGND, wParam, 0);
        ::RestoreDC(dc, saved);
        return 1;
    }

    // What shows through depends on where the child is.
    LRESULT OnTransparentMove(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        ::InvalidateRect(static_cast<T*>(this)->m_hWnd, nullptr, TRUE);
        handled = FALSE;
        return 0;
    }
};
