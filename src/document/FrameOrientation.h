#pragma once

#include <windows.h>

class CImgInfoPerFrame;

// Shows one animation frame in orientation o as well: with mapRect its
// placement rectangle moves to where o puts it inside the shown image (shown:
// the image's size once o is applied), and o is composed into the frame's
// own orientation.
void ApplyFrameOrientation(CImgInfoPerFrame& frame, int o, bool mapRect, SIZE shown);
