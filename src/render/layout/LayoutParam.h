#pragma once

#include "document/LayoutValues.h"
#include "document/Target.h"
#include "settings/LayoutAccess.h"
#include "settings/Margin.h"
#include "settings/SettingEnums.h"

#include <windows.h>

#include <memory>

namespace fvt {

class CCalcImageRect;
class CLayout;
class CLayoutEngine;
struct CLayoutSetting;

// What the main view asks a page to be; the rest of the page's geometry is
// derived from it and from the Layout section's margins.
struct CLayoutRequest
{
    SIZE viewSize = {};
    int rows = 0;
    double ratio = 4.0 / 3.0;  // cell width / cell height
    ::RateType rateType = ::RateType::FIT;
    double rate = 0;  // 0: not zoomed
    CImagePos imagePos;
    std::shared_ptr<POINT> anchor;  // empty: the centre of the cell
    bool isOpen = false;  // two-page spreads
    bool fromRight = false;
};

// Slot of the page grid; column 0 is the rightmost when reading from right
// to left.
struct CCellPos
{
    int column = -1;
    int row = 0;
};

// The geometry of one page of the main view. A plain value: a copy shares
// only the anchor point with its source.
class CLayoutParam
{
public:
    // Stores the request and derives cell size, columns and the centring
    // offset. A view smaller than its margins, and gaps that leave no room
    // for a cell, give an empty page: cell size (0, 0) and no columns.
    void Calc(const CLayoutSetting& setting, const CLayoutRequest& request);
    // The request the parameters were last computed from.
    CLayoutRequest GetRequest() const;

    // One of n cells side by side (CalcCellWidth) or one above the other
    // (CalcCellHeight) inside the margins.
    int CalcCellWidth(int n) const;
    int CalcCellHeight(int n) const;
    // The grid row under y, not clamped: the boundary lies midway between
    // the frames of two rows.
    int RowFromY(int y) const;
    // The slot nearest to a view point, clamped to the page's rows and
    // columns; false when the page has no columns.
    bool CalcCellPos(int x, int y, CCellPos& pos) const;
    bool GetCellPos(POINT point, CCellPos& pos) const { return CalcCellPos(point.x, point.y, pos); }

    std::shared_ptr<CLayoutEngine> CreateLayoutEngine() const;
    // Empty for a rate type that is none of FIT, FULL and CUSTOM.
    std::shared_ptr<CCalcImageRect> CreateCalcImageRect() const;
    // Sets the image rectangles of the layout's cells with the calculator
    // of its own parameters.
    static void PlaceImages(CLayout& layout);

    // The values the load scheduler reads.
    CLayoutValues GetLayoutValues() const;

    bool IsSpreadMode() const { return m_isOpen && m_rows == 1 && m_rate == 0; }

    SIZE m_viewSize = {};
    double m_ratio = 4.0 / 3.0;
    SIZE m_cellSize = {};
    int m_cols = 0;
    int m_rows = 0;
    POINT m_offset = {};  // x centres the columns inside the margins; y is 0
    CMargin m_margin = {16, 16, 16, 16, 16, 16};
    // How far a frame reaches beyond its cell on each side.
    CMargin m_cellMargin = {8, 8, 8, 8, 8, 8};
    ::RateType m_rateType = ::RateType::FIT;
    double m_rate = 0;  // screen pixels per image pixel; 0: not zoomed
    // The point of a zoomed image held at the anchor, as fractions of its size.
    CImagePos m_imagePos;
    std::shared_ptr<POINT> m_anchor;  // empty: the centre of the cell
    bool m_isOpen = false;
    bool m_fromRight = false;

private:
    int CellColumn(int x) const;
};

// Pins a zoomed image to a side (0 start, 1 end) or the centre (2) of the
// rectangle on each axis; any other choice leaves the parameters as they are.
void CreateImagePosAnchor(CLayoutParam& param, const RECT& rect, int horizontal, int vertical);

// The cell ratio of a folder by the Layout section's RatioType rule.
double CalcRatio(const CTargets& targets, ::RatioType type, double customRatio);
// Of the width/height of every target of known size; 1.0 when there is
// none. The median takes the upper middle value of an even count.
double CalcMedianRatio(const CTargets& targets);
double CalcMeanRatio(const CTargets& targets);
// The ratio of a fixed RatioType; 1.0 for the others.
double GetFixedRatio(::RatioType type);

}  // namespace fvt
