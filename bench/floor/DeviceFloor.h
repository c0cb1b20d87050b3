#pragma once

#include <windows.h>

// Fills the window through a Direct3D 9 device as a program drawing with it
// does: a cleared back buffer and a textured quad from a vertex buffer,
// presented. False when the device cannot be made.
bool PresentThroughDevice(HWND window);
