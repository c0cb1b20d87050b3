#pragma once

#include "atl/AtlException.h"
#include "atl/AtlModule.h"
#include "atl/AtlMsgMap.h"
#include "atl/AtlThunk.h"
#include "atl/AtlWinClass.h"
#include "atl/AtlWindow.h"

#include <exception>

namespace ATL {

// A menu handle or a child window's id, as CreateWindowEx takes either.
class _U_MENUorID
{
public:
    _U_MENUorID(HMENU menu) noexcept : m_hMenu(menu) {}
    _U_MENUorID(UINT id) noexcept : m_hMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) {}

    HMENU m_hMenu;
};

enum : DWORD
{
    WINSTATE_DESTROYED = 0x1,  // WM_NCDESTROY seen; OnFinalMessage follows
    WINSTATE_SUBCLASSED = 0x2,  // the window was made elsewhere and only subclassed
};

// What every window and dialog object shares: its map and the message being handled.
template <class TBase = CWindowW>
class CWindowImplRoot : public TBase, public CMessageMap
{
public:
    CWindowImplRoot() = default;
    CWindowImplRoot(const CWindowImplRoot&) = delete;
    CWindowImplRoot& operator=(const CWindowImplRoot&) = delete;

    const MSG* GetCurrentMessage() const noexcept { return m_pCurrentMsg; }
    // After the window's last message; the object may delete itself here.
    virtual void OnFinalMessage(HWND) {}

    CWndProcThunk m_thunk;
    const MSG* m_pCurrentMsg = nullptr;
    DWORD m_dwState = 0;

protected:
    ~CWindowImplRoot() = default;

    // Runs the map; an exception stops at this edge and goes to the handler.
    BOOL ProcessGuarded(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept
    {
        const MSG msg{this->m_hWnd, message, wParam, lParam, 0, {0, 0}};
        const MSG* outer = m_pCurrentMsg;
        m_pCurrentMsg = &msg;
        BOOL handled = FALSE;
        try {
            handled = this->ProcessWindowMessage(this->m_hWnd, message, wParam, lParam, result, 0);
        } catch (...) {
            AtlHandleCaughtException(std::current_exception());
            handled = TRUE;
            result = 0;
        }
        m_pCurrentMsg = outer;
        if (message == WM_NCDESTROY)
            m_dwState |= WINSTATE_DESTROYED;
        return handled;
    }

    // After the outermost message of a destroyed window: unbind, then tell the object.
    void FinishIfDestroyed() noexcept
    {
        if (!(m_dwState & WINSTATE_DESTROYED) || m_pCurrentMsg)
            return;
        const HWND window = this->m_hWnd;
        this->m_hWnd = nullptr;
        m_dwState = 0;
        try {
            OnFinalMessage(window);
        } catch (...) {
            AtlHandleCaughtException(std::current_exception());
        }
    }
};

// A window object bound to its window through a thunk: created with Create,
// or attached to an existing window with SubclassWindow.
template <class TBase = CWindowW, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase>
{
public:
    CWindowImplBaseT() = default;
    // A window that outlives its object never calls into it: a window this
    // object made is destroyed, a subclassed one gets its procedure back.
    virtual ~CWindowImplBaseT()
    {
        if (!this->m_hWnd || !::IsWindow(this->m_hWnd))
            return;
        if (this->m_dwState & WINSTATE_SUBCLASSED) {
            UnsubclassWindow(TRUE);
            return;
        }
        const HWND window = this->m_hWnd;
        this->m_hWnd = nullptr;
        this->m_thunk.DetachWindow(window, m_pfnSuperWindowProc);
        ::DestroyWindow(window);
    }
    virtual WNDPROC GetWindowProc() { return WindowProc; }

    static DWORD GetWndStyle(DWORD style) noexcept { return TWinTraits::GetWndStyle(style); }
    static DWORD GetWndExStyle(DWORD exStyle) noexcept { return TWinTraits::GetWndExStyle(exStyle); }

    HWND Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle,
                _U_MENUorID menuOrId, ATOM atom, void* createParam) noexcept
    {
        if (this->m_hWnd) {
            ::SetLastError(ERROR_ALREADY_EXISTS);
            return nullptr;
        }
        if (!this->m_thunk.Allocate()) {
            ::SetLastError(ERROR_OUTOFMEMORY);
            return nullptr;
        }
        _AtlWinModule.AddCreateWndData(static_cast<CWindowImplBaseT*>(this));
        const HWND window = ::CreateWindowExW(
            exStyle, MAKEINTATOM(atom), windowName, style, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, parent, menuOrId.m_hMenu, _AtlBaseModule.GetModuleInstance(), createParam);
        _AtlWinModule.CancelCreateWndData(static_cast<CWindowImplBaseT*>(this));
        return window;
    }

    BOOL SubclassWindow(HWND window) noexcept
    {
        if (this->m_hWnd || !::IsWindow(window))
            return FALSE;
        const WNDPROC previous = this->m_thunk.Subclass(window, reinterpret_cast<void*>(GetWindowProc()), this);
        if (!previous)
            return FALSE;
        m_pfnSuperWindowProc = previous;
        this->m_hWnd = window;
        this->m_dwState = WINSTATE_SUBCLASSED;
        return TRUE;
    }

    // Gives the window its procedure back. When another procedure was put on
    // top of this one, only force detaches: the thunk then forwards to the old
    // procedure for as long as the window lives.
    HWND UnsubclassWindow(BOOL force = FALSE) noexcept
    {
        const HWND window = this->m_hWnd;
        if (!window || !this->m_thunk.Unsubclass(window, m_pfnSuperWindowProc, force))
            return nullptr;
        m_pfnSuperWindowProc = ::DefWindowProcW;
        this->m_hWnd = nullptr;
        this->m_dwState = 0;
        return window;
    }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        return ::CallWindowProcW(m_pfnSuperWindowProc, this->m_hWnd, message, wParam, lParam);
    }
    // The default handling of the message being handled.
    LRESULT DefWindowProc() noexcept
    {
        const MSG* msg = this->m_pCurrentMsg;
        return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
    }

    static LRESULT CALLBACK StartWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = static_cast<CWindowImplBaseT*>(_AtlWinModule.ExtractCreateWndData());
        if (!self)
            return ::DefWindowProcW(window, message, wParam, lParam);
        self->m_hWnd = window;
        self->m_thunk.Init(reinterpret_cast<void*>(self->GetWindowProc()), self);
        const WNDPROC procedure = self->m_thunk.GetWNDPROC();
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
        return procedure(window, message, wParam, lParam);
    }

    // Called through the thunk, with the object in place of the window handle.
    static LRESULT CALLBACK WindowProc(HWND object, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CWindowImplBaseT*>(object);
        LRESULT result = 0;
        const BOOL handled = self->ProcessGuarded(message, wParam, lParam, result);
        if (!handled)
            result = self->DefWindowProc(message, wParam, lParam);
        if (message == WM_NCDESTROY)
            self->RestoreSuperProc();
        self->FinishIfDestroyed();
        return result;
    }

    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;

private:
    void RestoreSuperProc() noexcept
    {
        const auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(this->m_hWnd, GWLP_WNDPROC));
        if (current == this->m_thunk.GetWNDPROC())
            ::SetWindowLongPtrW(this->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
    }
};

// The window class T: T's map handles the messages, T's window class (an
// automatic one unless T declares its own) and TWinTraits' styles create it.
template <class T, class TBase = CWindowW, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits>
{
public:
    using CWindowImplBaseT<TBase, TWinTraits>::StartWindowProc;
    DECLARE_WND_CLASS(nullptr)

    HWND Create(HWND parent, const RECT& rect = CWindowW::rcDefault, const wchar_t* windowName = nullptr,
                DWORD style = 0, DWORD exStyle = 0, _U_MENUorID menuOrId = static_cast<HMENU>(nullptr),
                void* createParam = nullptr) noexcept
    {
        if (this->m_hWnd) {
            ::SetLastError(ERROR_ALREADY_EXISTS);
            return nullptr;
        }
        // A superclass's registration sets the system class's procedure instead.
        this->m_pfnSuperWindowProc = ::DefWindowProcW;
        const ATOM atom = T::GetWndClassInfo().Register(&this->m_pfnSuperWindowProc);
        if (!atom)
            return nullptr;
        return CWindowImplBaseT<TBase, TWinTraits>::Create(parent, rect, windowName, T::GetWndStyle(style),
                                                           T::GetWndExStyle(exStyle), menuOrId, atom, createParam);
    }
};

// Another window's messages, subclassed into an object's map: the object's
// map msgMapId sees them first, the window's own procedure the rest.
template <class TBase = CWindowW>
class CContainedWindowT : public TBase
{
public:
    CContainedWindowT(CMessageMap* object, DWORD msgMapId) noexcept : m_pObject(object), m_dwMsgMapID(msgMapId) {}
    CContainedWindowT(const CContainedWindowT&) = delete;
    CContainedWindowT& operator=(const CContainedWindowT&) = delete;
    // A window still subclassed keeps working without the object.
    ~CContainedWindowT() { UnsubclassWindow(TRUE); }

    BOOL SubclassWindow(HWND window) noexcept
    {
        if (this->m_hWnd || !::IsWindow(window))
            return FALSE;
        const WNDPROC previous = m_thunk.Subclass(window, reinterpret_cast<void*>(&WindowProc), this);
        if (!previous)
            return FALSE;
        m_pfnSuperWindowProc = previous;
        this->m_hWnd = window;
        return TRUE;
    }

    // As CWindowImplBaseT::UnsubclassWindow.
    HWND UnsubclassWindow(BOOL force = FALSE) noexcept
    {
        const HWND window = this->m_hWnd;
        if (!window || !m_thunk.Unsubclass(window, m_pfnSuperWindowProc, force))
            return nullptr;
        m_pfnSuperWindowProc = ::DefWindowProcW;
        this->m_hWnd = nullptr;
        return window;
    }

    // The window's own procedure.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        return ::CallWindowProcW(m_pfnSuperWindowProc, this->m_hWnd, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK WindowProc(HWND object, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CContainedWindowT*>(object);
        const HWND window = self->m_hWnd;
        LRESULT result = 0;
        BOOL handled = FALSE;
        try {
            handled = self->m_pObject->ProcessWindowMessage(window, message, wParam, lParam, result,
                                                            self->m_dwMsgMapID);
        } catch (...) {
            AtlHandleCaughtException(std::current_exception());
            handled = TRUE;
            result = 0;
        }
        if (!handled)
            result = ::CallWindowProcW(self->m_pfnSuperWindowProc, window, message, wParam, lParam);
        if (message == WM_NCDESTROY && self->m_hWnd == window)
            self->UnsubclassWindow(TRUE);
        return result;
    }

    CMessageMap* m_pObject;
    DWORD m_dwMsgMapID;
    CWndProcThunk m_thunk;
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;
};

using CContainedWindow = CContainedWindowT<CWindowW>;

}  // namespace ATL
