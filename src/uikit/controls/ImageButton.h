#pragma once

#include "atl/AtlCtrls.h"
#include "atl/AtlWin.h"

#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

// A push button with a picture drawn over the system's face after the
// button has painted; its parent reflects notifications back to it. Slot 0
// is the normal picture, slot 1 the disabled one (else slot 0 embossed).
class CImageButton : public ATL::CWindowImpl<CImageButton, WTL::CButtonW, ATL::CControlWinTraits>
{
public:
    BOOL SubclassWindow(HWND button);
    // Slots other than 0 and 1 are left alone. An image that cannot be opened
    // empties its slot.
    void LoadStateImage(LPCWSTR id, LPCWSTR type, int slot);
    // id into slot 0, id + 1 into slot 1.
    void LoadImages(UINT id, LPCWSTR type);

    BEGIN_MSG_MAP(CImageButton)
        MESSAGE_HANDLER(OCM_NOTIFY, OnNotify)
        MESSAGE_HANDLER(WM_ENABLE, OnEnable)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
    END_MSG_MAP()

private:
    LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled);
    LRESULT OnEnable(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKillFocus(UINT message, WPARAM wParam, LPARAM lParam, BOOL&);
    void DrawImage(const NMCUSTOMDRAW& draw) const;

    DWORD m_style = 0;  // as created: a default button keeps its border
    std::shared_ptr<Gdiplus::Image> m_images[2];
};
