/*
 * Gives a panel's client-drawn button its host window, 32 x 32 rectangle and picture.
 */
#include "app/PinButton.h"

namespace fvt {

void PreparePinButton(CClientButton& button, HWND host)
{
    button.m_hWnd = host;
    button.m_rect = RECT{0, 0, 32, 32};
    button.SetInvertOnLightText(true);
    button.m_imageId = MAKEINTRESOURCEW(kPinIconId);
}

}  // namespace fvt
