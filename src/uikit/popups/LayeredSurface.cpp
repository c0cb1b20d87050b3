/*
 * Has a surface painted through a temporary memory DC, then passes it to a layered window together
 * with position, size and alpha in one call.
 */
#include "uikit/popups/LayeredSurface.h"

#include "imaging/Dib.h"
#include "uikit/drawing/FontUtil.h"

void PushLayeredSurface(HWND window, const RECT& windowRect, const CDibSection& surface, BYTE alpha,
                        const std::function<void(HDC)>& draw)
{
    const HDC screen = ::GetDC(nullptr);
    if (const HDC memory = ::CreateCompatibleDC(screen)) {
        {
            // The inner scope ends this selection before the memory DC is deleted below.
            CSelectObject select(memory, surface.GetBitmap());
            draw(memory);
            POINT destination{windowRect.left, windowRect.top};
            SIZE size{windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
            POINT source{0, 0};
            BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
            ::UpdateLayeredWindow(window, screen, &destination, &size, memory, &source, 0, &blend, ULW_ALPHA);
        }
        ::DeleteDC(memory);
    }
    ::ReleaseDC(nullptr, screen);
}
