#pragma once

#include <windows.h>

class CDib;

// Thins a 32-bit picture of a layered window to an opacity by clearing an
// ordered dither of its pixels to transparent; the pixels kept keep their
// colour. A fade this way never darkens: a constant alpha under Wine is
// blended over black (and partial per-pixel alpha is not blended at all),
// so a notice faded by it turns into a black box before it goes.
void Dissolve(CDib& picture, BYTE opacity);

// Whether Dissolve keeps the pixel at the opacity: of every 8×8 block, the
// share opacity/255 of its pixels, spread evenly.
bool IsKeptByDissolve(int x, int y, BYTE opacity);
