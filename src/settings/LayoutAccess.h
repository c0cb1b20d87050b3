#pragma once

#include "settings/SettingEnums.h"

#include <windows.h>

#include <cstddef>

namespace fvt {

// A point of an image as fractions of its width and height; (0.5, 0.5) is
// its centre.
struct CImagePos
{
    double x = 0.5;
    double y = 0.5;

    bool operator==(const CImagePos&) const = default;
};

// The layout position that the Layout section keeps between runs.
struct CLayoutPosition
{
    double Ratio = 1.0;
    int Rows = 4;
    bool IsOpen = false;
    bool FromRight = false;
    ::RateType RateType = ::RateType::FIT;
    // 0: not zoomed.
    double Rate = 0.0;
    CImagePos ImagePos;
};

struct CLayoutCellRects
{
    bool hasEntry = false;
    RECT cell = {};
    RECT frame = {};
    RECT image = {};
};

// The main view's current layout as the Layout section sees it; the
// renderer implements it over its layout parameters and cells.
class ILayoutAccess
{
public:
    // The parameters' position (its ImagePos is not read).
    virtual CLayoutPosition GetPosition() const = 0;
    // Stores the position into the parameters and releases their anchor.
    virtual void SetPosition(const CLayoutPosition& position) = 0;
    virtual size_t GetCellCount() const = 0;
    virtual CLayoutCellRects GetCell(size_t index) const = 0;

protected:
    ~ILayoutAccess() = default;
};

}  // namespace fvt
