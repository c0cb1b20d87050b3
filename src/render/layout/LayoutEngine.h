#pragma once

#include "document/Target.h"
#include "render/layout/Layout.h"

#include <windows.h>

#include <memory>

namespace fvt {

// Where one pass of PlaceCells puts its targets: indexes start, start + step,
// ... up to but excluding stop, into the cells from `cell` on by `cellStep`,
// rows from y on by rowStep. mirror runs the columns from the right; the
// primary pass is the one that may set the layout's cell width and columns.
struct CPlacePass
{
    int start = 0;
    int stop = 0;
    int step = 1;
    int cell = 0;
    int cellStep = 1;
    int y = 0;
    int rowStep = 0;
    bool mirror = false;
    bool primary = false;

    // index has not reached stop yet; a stop behind the start ends the pass
    // at once rather than never.
    bool Continues(int index) const { return step > 0 ? index < stop : index > stop; }
};

// Turns the parameters, the shown targets and a target index into a layout.
// Engines hold no state between calls and are made for each use.
class CLayoutEngine
{
public:
    virtual ~CLayoutEngine() = default;

    // The number of targets of the page that starts (forward) or ends
    // (backward) at index; may update the parameters' columns.
    virtual int GetCellsPerPage(CLayoutParam& param, const CTargets& targets, int index, bool backward) const = 0;
    // The first (or, with wantLast, the last) target index of the page that
    // shows index at the point.
    virtual int AdjustIndex(const CTargets& targets, int index, POINT point, const CLayoutParam& param,
                            bool wantLast) const = 0;
    virtual void PlaceCells(CLayout& layout, const CTargets& targets, const CPlacePass& pass) const = 0;

    // Covers from ... to - 1 forward, or to + 1 ... from backward (to < from),
    // placing outward from the anchor.
    CLayoutPtr CreateLayout(const CLayoutParam& param, const CTargets& targets, int from, int to, int anchor) const;
    // One page starting (or ending, backward) at index.
    CLayoutPtr CreatePageLayout(CLayoutParam& param, const CTargets& targets, int index, bool backward) const;
    // The page at index with `before` (<= 0) extra rows above it and at least
    // `after` rows from it on.
    CLayoutPtr CreateRowsLayout(const CLayoutParam& param, const CTargets& targets, int index, int before,
                                int after) const;

protected:
    // The cell for target index with its target set, and the pass's cell
    // index advanced; null for an index outside the targets, which consumes
    // a slot but no cell.
    static CFrame* TakeCell(CLayout& layout, const CTargets& targets, int index, int& cell, int cellStep);
    // The rectangle grown by the layout's cell margins.
    static RECT FrameOf(const CLayout& layout, const RECT& cell);
};

// Rows × columns of equal cells.
class CGridLayoutEngine : public CLayoutEngine
{
public:
    int GetCellsPerPage(CLayoutParam& param, const CTargets& targets, int index, bool backward) const override;
    int AdjustIndex(const CTargets& targets, int index, POINT point, const CLayoutParam& param,
                    bool wantLast) const override;
    void PlaceCells(CLayout& layout, const CTargets& targets, const CPlacePass& pass) const override;
};

// One zoomed image per page.
class CRateLayoutEngine : public CLayoutEngine
{
public:
    int GetCellsPerPage(CLayoutParam& param, const CTargets& targets, int index, bool backward) const override;
    int AdjustIndex(const CTargets& targets, int index, POINT point, const CLayoutParam& param,
                    bool wantLast) const override;
    void PlaceCells(CLayout& layout, const CTargets& targets, const CPlacePass& pass) const override;
};

// Two-page spreads of portrait images in one row.
class COpenModeLayoutEngine : public CLayoutEngine
{
public:
    // loadedOnly: an image whose information is not loaded yet counts as
    // portrait and nothing is decoded; else its information is read at once.
    explicit COpenModeLayoutEngine(bool loadedOnly) : m_loadedOnly(loadedOnly) {}

    int GetCellsPerPage(CLayoutParam& param, const CTargets& targets, int index, bool backward) const override;
    int AdjustIndex(const CTargets& targets, int index, POINT point, const CLayoutParam& param,
                    bool wantLast) const override;
    void PlaceCells(CLayout& layout, const CTargets& targets, const CPlacePass& pass) const override;

    // Indexes outside the list count as portrait, so they pair with anything
    // portrait.
    bool IsPortrait(const CTargets& targets, int index) const;

private:
    bool m_loadedOnly;
};

// The pages of the spread that starts at index (forward) or ends just
// before it (backward), by the loaded-only rule: what the main view answers
// the load scheduler with.
int GetSpreadCells(const CTargets& targets, int index, bool forward);

}  // namespace fvt
