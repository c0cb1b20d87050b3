#pragma once

#include "atl/AtlWindow.h"

#include <windows.h>
#include <commctrl.h>

namespace WTL {

// The tab control of the common controls: the TCM_ calls the side tab makes.
template <class TBase = ATL::CWindowW>
class CTabCtrlWT : public TBase
{
public:
    CTabCtrlWT(HWND window = nullptr) noexcept : TBase(window) {}
    static const wchar_t* GetWndClassName() noexcept { return WC_TABCONTROLW; }

    int GetItemCount() const noexcept { return static_cast<int>(Send(TCM_GETITEMCOUNT)); }
    int GetCurSel() const noexcept { return static_cast<int>(Send(TCM_GETCURSEL)); }
    // The previous selection, or -1.
    int SetCurSel(int index) noexcept { return static_cast<int>(Send(TCM_SETCURSEL, index)); }
    // The new item's index, or -1.
    int InsertItem(int index, const wchar_t* text, LPARAM param) noexcept
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<wchar_t*>(text);
        item.lParam = param;
        return static_cast<int>(Send(TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item)));
    }
    // The item's parameter; 0 for an index out of range.
    LPARAM GetItemParam(int index) const noexcept
    {
        TCITEMW item{};
        item.mask = TCIF_PARAM;
        return Send(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
    }
    BOOL GetItemRect(int index, RECT* rect) const noexcept
    {
        return static_cast<BOOL>(Send(TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
    // larger false: the display area of a window rectangle; true: the reverse.
    void AdjustRect(BOOL larger, RECT* rect) const noexcept
    {
        Send(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect));
    }

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept
    {
        return ::SendMessageW(this->m_hWnd, message, wParam, lParam);
    }
};

using CTabCtrlW = CTabCtrlWT<ATL::CWindowW>;

}  // namespace WTL
