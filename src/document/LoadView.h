#pragma once

#include "document/LayoutValues.h"
#include "document/Target.h"

#include <windows.h>

#include <algorithm>

class CSetting;

namespace fvt {

// An index range [first, last) of the shown target list.
struct CTargetRange
{
    bool operator==(const CTargetRange&) const = default;

    int first = 0;
    int last = 0;
};

// What the load scheduler reads of the main view: its shown targets, its
// layout, its running motion, the loupe and the play panel's loop flag. The
// view implements it; the document never reaches the view itself. Asked on
// the user-interface thread only.
class ILoadView
{
public:
    virtual const CTargets& GetShownTargets() const = 0;
    virtual const CSetting& GetLoadSetting() const = 0;

    // False while the view has no layout.
    virtual bool GetLayoutValues(CLayoutValues& values) const = 0;
    // The targets of the layout's first and last cells; may reach past
    // either end of the list.
    virtual CTargetRange GetLayoutRange() const = 0;
    // False when no motion runs.
    virtual bool GetMotionRange(CTargetRange& range) const = 0;

    virtual bool IsLoupeShown() const = 0;
    // The last message position in the view's client coordinates.
    virtual POINT GetMousePoint() const = 0;
    // The target under a client point; -1 when none.
    virtual int TargetIndexFromPoint(POINT point) const = 0;

    // The play panel's loop flag: the look-ahead then wraps past the end.
    virtual bool IsLoop() const = 0;
    // Cells of the open-mode spread that starts at index (forward) or ends
    // just before it (backward): 2 when both its targets are portrait, else 1.
    virtual int GetSpreadCells(int index, bool forward) const = 0;

protected:
    ~ILoadView() = default;
};

// The targets that show now: the layout's range widened by what a running
// motion passes over.
inline CTargetRange GetShownRange(const ILoadView& view)
{
    CTargetRange range = view.GetLayoutRange();
    CTargetRange motion;
    if (view.GetMotionRange(motion)) {
        range.first = std::min(range.first, motion.first);
        range.last = std::max(range.last, motion.last);
    }
    return range;
}

}  // namespace fvt
