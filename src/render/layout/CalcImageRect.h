#pragma once

#include <windows.h>

namespace fvt {

class CFrame;
class CLayout;

// Decides where each cell's image is drawn: inside the cell, or around it
// when zoomed.
class CCalcImageRect
{
public:
    virtual ~CCalcImageRect() = default;

    // Sets the image rectangle of every cell whose target has a known size;
    // the others keep theirs. May write the shown rate back into m_rate.
    virtual void PlaceAll(CLayout& layout) const = 0;
    // How the image of the layout's first cell may move: the correction
    // that brings it back over its cell, and the bounds of any further move
    // from there (x horizontal, y vertical). Zeros when it cannot move.
    virtual void GetScrollRange(POINT& correction, POINT& minimum, POINT& maximum, const CLayout& layout) const;
};

// The whole image inside its cell (every unzoomed layout).
class CCalcImageRectFit : public CCalcImageRect
{
public:
    void PlaceAll(CLayout& layout) const override;
};

// A zoomed image sized by the derived class and held by its image position
// at the anchor, never leaving a gap inside its cell.
class CCalcImageRectAnchored : public CCalcImageRect
{
public:
    void PlaceAll(CLayout& layout) const override;
    void GetScrollRange(POINT& correction, POINT& minimum, POINT& maximum, const CLayout& layout) const override;

protected:
    virtual SIZE ScaleImage(const CLayout& layout, SIZE cell, SIZE image) const = 0;
    // Called for every placed cell with the size shown.
    virtual void OnPlaced(CLayout& layout, SIZE shown, SIZE image) const;
};

// The image covers the cell.
class CCalcImageRectFull : public CCalcImageRectAnchored
{
protected:
    SIZE ScaleImage(const CLayout& layout, SIZE cell, SIZE image) const override;
    void OnPlaced(CLayout& layout, SIZE shown, SIZE image) const override;
};

// The image scaled by the layout's rate.
class CCalcImageRectCustom : public CCalcImageRectAnchored
{
protected:
    SIZE ScaleImage(const CLayout& layout, SIZE cell, SIZE image) const override;
};

// One axis of an anchored image: extent s, cell start b and extent c, image
// fraction f held at anchor coordinate a.
struct CAxisPlacement
{
    int size = 0;
    int cellStart = 0;
    int cellSize = 0;
    double fraction = 0.5;
    int anchor = 0;
};

// The image start: centred when it fits the cell, else at the anchor but
// covering the cell.
int PlaceOnAxis(const CAxisPlacement& axis);

struct CAxisScroll
{
    int correction = 0;
    int minimum = 0;
    int maximum = 0;
};

CAxisScroll ScrollRangeOnAxis(const CAxisPlacement& axis);

}  // namespace fvt
