#pragma once

#include "atl/AtlWin.h"
#include "imaging/Dib.h"
#include "uikit/popups/LayeredSurface.h"

#include <windows.h>

#include <cstdlib>
#include <memory>

// Base of the self-drawn popups: the derived class paints the whole window,
// transparent pixels included, into a 32-bit surface that goes to the
// window manager with per-pixel alpha. No WM_PAINT is involved. The surface
// is kept while the window keeps its size.
template <class T, class TBase = ATL::CWindowW, class TWinTraits = ATL::CControlWinTraits>
class CLayeredWindowImpl : public ATL::CWindowImpl<T, TBase, TWinTraits>
{
public:
    BEGIN_MSG_MAP(CLayeredWindowImpl)
        MESSAGE_HANDLER(WM_SIZE, OnLayeredSize)
    END_MSG_MAP()

    // Arranges the content for the current client size.
    virtual void Layout() = 0;
    // Paints every pixel; newSurface is false when the surface still holds
    // the previous picture.
    virtual void Draw(HDC dc, bool newSurface) = 0;
    // The constant alpha laid over the per-pixel alpha.
    virtual BYTE GetAlpha() { return 255; }

    // Renders and shows the window where it is; nothing without a window.
    virtual void Update()
    {
        const HWND window = this->m_hWnd;
        if (!window || !::IsWindow(window))
            return;
        RECT rect{};
        ::GetWindowRect(window, &rect);
        const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
        if (size.cx <= 0 || size.cy <= 0)
            return;
        bool newSurface = false;
        if (!m_surface || m_surface->GetWidth() != size.cx || std::abs(m_surface->GetHeight()) != size.cy) {
            m_surface = std::make_shared<CDibSection>();
            newSurface = true;
            // A failed surface is dropped, so the next update tries again.
            if (!m_surface->Create32(size.cx, size.cy)) {
                m_surface.reset();
                return;
            }
        }
        const std::shared_ptr<CDibSection> surface = m_surface;
        PushLayeredSurface(window, rect, *surface, GetAlpha(), [&](HDC memory) { Draw(memory, newSurface); });
    }

protected:
    const std::shared_ptr<CDibSection>& GetSurface() const { return m_surface; }

    LRESULT OnLayeredSize(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        if (wParam != SIZE_MINIMIZED) {
            static_cast<T*>(this)->Layout();
            static_cast<T*>(this)->Update();
        }
        return 0;
    }

private:
    std::shared_ptr<CDibSection> m_surface;
};
