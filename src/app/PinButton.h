#pragma once

#include "resources/Pictures.h"
#include "uikit/controls/ClientButton.h"

#include <windows.h>

namespace fvt {

// The pin picture of the side, play and scroll panels.
constexpr UINT kPinIconId = IDI_CAPTION_PIN;

// Makes button the pin button of the panel host: drawn on the host's client
// area with the pin picture, inverted on light text.
void PreparePinButton(CClientButton& button, HWND host);

}  // namespace fvt
