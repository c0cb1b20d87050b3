#pragma once

#include "atl/AtlCtrls.h"
#include "atl/AtlWin.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

// A static control that shows a picture at its natural size, placed by the
// static's alignment styles over the brush its parent gives statics. Slot 0
// is the normal picture, slot 1 the one shown while disabled.
class CImageStatic : public ATL::CWindowImpl<CImageStatic, WTL::CStaticW, ATL::CControlWinTraits>
{
public:
    // Slots other than 0 and 1 are left alone. An image that cannot be opened
    // empties its slot. Does not repaint.
    void LoadImage(LPCWSTR id, LPCWSTR type, int slot);

    BEGIN_MSG_MAP(CImageStatic)
        MESSAGE_HANDLER(WM_ENABLE, OnEnable)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()

private:
    LRESULT OnEnable(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    void Paint(HDC dc, HWND parent);

    std::shared_ptr<Gdiplus::Image> m_images[2];
};
