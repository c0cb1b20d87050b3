#pragma once

#include "atl/AtlCrack.h"
#include "atl/AtlFrameBars.h"
#include "atl/AtlWin.h"

#include <windows.h>

namespace WTL {

// The styles of a top-level frame window with a client window inside.
using CFrameWinTraits = ATL::CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                        WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>;

// A frame's window class: registered on first use with the big and small
// icons of its resource id.
struct CFrameWndClassInfo : ATL::CWndClassInfo
{
    UINT m_uCommonResourceID;

    ATOM Register(WNDPROC* superWindowProc) noexcept;
};

// The window text of a frame (the string of its resource id), its menu and
// its accelerator table, looked up under that id; a missing one stays empty.
struct CFrameResources
{
    explicit CFrameResources(UINT resourceId) noexcept;

    wchar_t m_title[256] = {};
    HMENU m_menu = nullptr;
    HACCEL m_accel = nullptr;
};

// What every frame shares: the client window that fills it, and the
// accelerators its loop translates.
template <class TBase = ATL::CWindowW, class TWinTraits = CFrameWinTraits>
class CFrameWindowImplBase : public ATL::CWindowImplBaseT<TBase, TWinTraits>
{
public:
    HWND m_hWndClient = nullptr;
    HACCEL m_hAccel = nullptr;

    BEGIN_MSG_MAP(CFrameWindowImplBase)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnToolTipText)
        NOTIFY_CODE_HANDLER(TTN_GETDISPINFOA, OnToolTipText)
    END_MSG_MAP()

protected:
    ~CFrameWindowImplBase() override = default;

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // Only the program's top-level frame ends the loop: its exit code is 1.
        if (!(this->GetStyle() & (WS_CHILD | WS_POPUP)))
            ::PostQuitMessage(1);
        handled = FALSE;
        return 1;
    }
    LRESULT OnSetFocus(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (m_hWndClient && ::IsWindow(m_hWndClient))
            ::SetFocus(m_hWndClient);
        handled = FALSE;
        return 1;
    }
    // The client covers the whole frame: erasing first would only flicker.
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (m_hWndClient)
            return 1;
        handled = FALSE;
        return 0;
    }
    LRESULT OnToolTipText(int, NMHDR* header, BOOL& handled)
    {
        handled = SetToolTipText(header);
        return 0;
    }
};

// Frame window T with the window class of DECLARE_FRAME_WND_CLASS.
template <class T, class TBase = ATL::CWindowW, class TWinTraits = CFrameWinTraits>
class CFrameWindowImpl : public CFrameWindowImplBase<TBase, TWinTraits>
{
public:
    using CWindowBase = ATL::CWindowImplBaseT<TBase, TWinTraits>;
    using CWindowBase::StartWindowProc;
    using CFrameBase = CFrameWindowImplBase<TBase, TWinTraits>;

    BEGIN_MSG_MAP(CFrameWindowImpl)
        NOTIFY_CODE_HANDLER(RBN_AUTOSIZE, OnReBarAutoSize)
        NOTIFY_CODE_HANDLER(RBN_CHEVRONPUSHED, OnChevronPushed)
        CHAIN_MSG_MAP(CFrameBase)
    END_MSG_MAP()

    // Text, menu and accelerators under T's resource id; null on failure.
    HWND CreateEx(HWND parent = nullptr, const RECT& rect = ATL::CWindowW::rcDefault, DWORD style = 0,
                  DWORD exStyle = 0, void* createParam = nullptr) noexcept
    {
        if (this->m_hWnd) {
            ::SetLastError(ERROR_ALREADY_EXISTS);
            return nullptr;
        }
        CFrameWndClassInfo& info = T::GetWndClassInfo();
        const CFrameResources resources(info.m_uCommonResourceID);
        this->m_pfnSuperWindowProc = ::DefWindowProcW;
        const ATOM atom = info.Register(&this->m_pfnSuperWindowProc);
        if (!atom)
            return nullptr;
        this->m_hAccel = resources.m_accel;
        const HWND window = CWindowBase::Create(parent, rect, resources.m_title, T::GetWndStyle(style),
                                                T::GetWndExStyle(exStyle), resources.m_menu, atom, createParam);
        if (!window && resources.m_menu)
            ::DestroyMenu(resources.m_menu);
        return window;
    }

    // The client window fills the frame; a frame with bars lays them out in
    // an UpdateLayout of its own.
    void UpdateLayout(bool resizeBars = true)
    {
        (void)resizeBars;
        RECT client{};
        if (this->m_hWndClient && this->GetClientRect(&client))
            ::MoveWindow(this->m_hWndClient, 0, 0, client.right, client.bottom, TRUE);
    }

private:
    // T lays its bars out again without resizing them.
    LRESULT OnReBarAutoSize(int, NMHDR*, BOOL&)
    {
        static_cast<T*>(this)->UpdateLayout(false);
        return 0;
    }
    LRESULT OnChevronPushed(int, NMHDR* header, BOOL& handled)
    {
        handled = ShowChevronMenu(this->m_hWnd, *reinterpret_cast<NMREBARCHEVRON*>(header));
        return 0;
    }
};

}  // namespace WTL

// Inside a frame class: its window class, with the arrow cursor, the window
// colour and the icons of resourceId.
#define DECLARE_FRAME_WND_CLASS(WndClassName, resourceId)                                              \
    static ::WTL::CFrameWndClassInfo& GetWndClassInfo()                                                \
    {                                                                                                  \
        static ::WTL::CFrameWndClassInfo wc = {                                                        \
            {{sizeof(WNDCLASSEXW), CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, StartWindowProc, 0, 0, nullptr,   \
              nullptr, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr, (WndClassName),   \
              nullptr},                                                                                \
             nullptr, nullptr, IDC_ARROW, TRUE, 0, L""},                                               \
            (resourceId)};                                                                             \
        return wc;                                                                                     \
    }
