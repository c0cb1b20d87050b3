#pragma once

#include <windows.h>

// Fills the window through a Direct3D 9 device as a program drawing with it
// does: a cleared back buffer and a textured quad from a vertex buffer,
// presented: the device on the first call, kept for later ones, which draw
// the same over another background. False when the device cannot be made.
bool PresentThroughDevice(HWND window, DWORD background = 0xFFFFFFFF);
