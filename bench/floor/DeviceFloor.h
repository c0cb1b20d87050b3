#pragma once

#include <windows.h>

// Fills the window through a Direct3D 9 device as a program drawing with it
// does: a cleared back buffer and a textured quad from a vertex buffer,
// presented: the device on the first call, kept for later ones, which draw
// the same over another background. False when the device cannot be made.
bool PresentThroughDevice(HWND window, DWORD background = 0xFFFFFFFF);

// On a device of its own, the time of a frame drawn and presented as above
// (until the device has shown it), then, after each of ROUNDS size changes
// of the window, that of a frame without a reset (stretched onto the new
// size), then that of the reset to the new client size and of the reset
// with the first frame; prints the medians. False when the device cannot be
// made or reset.
bool MeasureResizes(HWND window, int rounds);
