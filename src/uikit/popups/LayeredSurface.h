#pragma once

#include <windows.h>

#include <functional>

class CDibSection;

// Hands a 32-bit surface to the layered window at its place on the screen,
// with per-pixel alpha under a constant alpha; draw paints the surface
// through a memory DC first. Failures show nothing new.
void PushLayeredSurface(HWND window, const RECT& windowRect, const CDibSection& surface, BYTE alpha,
                        const std::function<void(HDC)>& draw);
