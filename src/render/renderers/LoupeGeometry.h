#pragma once

#include "settings/LoupeSetting.h"

#include <windows.h>

#include <vector>

namespace fvt {

class CLayout;

// The soft or outlined edge of the loupe.
struct CLoupeEdge
{
    float slope = 1.0f;   // steepness of the soft edge; 100 with an outline
    int margin = 0;       // pixels added on each side for the edge
    float lineWidth = 0;  // the outline's width in pixels; 0 for none
};

// From "LineWidth" (tenths of a pixel at 96 DPI) or, without an outline,
// from "Power": the margin is the first pixel where the soft edge's alpha
// rounds to 0, searched within a bound so that any "Power" ends.
CLoupeEdge CalcLoupeEdge(const CLoupeSetting& setting, int dpiX, int dpiY);

struct CLoupeRect
{
    RECT rect = {};  // on the view, with the edge margin
    SIZE size = {};  // before the margin
};

// The loupe's place: centred on the cursor, moved by "Pos" (turned round
// near the view's edge with "InvertPos"), kept inside with "ForceInside",
// then grown by the margin.
CLoupeRect CalcLoupeRect(const CLoupeSetting& setting, POINT cursor, const RECT& view, int dpiX, int dpiY,
                         int margin);

// What one image adds to the loupe: where on the view and from which part of
// the image (in the coordinates of its information size).
struct CLoupePiece
{
    int column = 0;
    int row = 0;
    int dx = 0;
    int dy = 0;
    RECT dest = {};
    RECT source = {};
};

// The pieces for the cursor over the layout: the cell under it, then its
// right and left neighbours, placed with the gaps they have on screen.
std::vector<CLoupePiece> CalcLoupePieces(const CLayout& layout, POINT cursor, const RECT& loupe, double rate);

}  // namespace fvt
