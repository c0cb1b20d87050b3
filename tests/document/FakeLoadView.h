#pragma once

#include "document/LoadView.h"
#include "settings/Setting.h"

#include <windows.h>

namespace sched_test {

// The main view as the load scheduler reads it, driven by the test: a grid
// layout, the motion, the loupe and the loop flag are plain fields. A point's
// x names the target under it (none when negative).
class CFakeLoadView : public fvt::ILoadView
{
public:
    CFakeLoadView() { SetGrid(2, 2, {128, 128}); }

    const fvt::CTargets& GetShownTargets() const override { return targets; }
    const CSetting& GetLoadSetting() const override { return setting; }
    bool GetLayoutValues(fvt::CLayoutValues& values) const override
    {
        values = layout;
        return hasLayout;
    }
    fvt::CTargetRange GetLayoutRange() const override { return range; }
    bool GetMotionRange(fvt::CTargetRange& result) const override
    {
        result = motion;
        return hasMotion;
    }
    bool IsLoupeShown() const override { return loupe; }
    POINT GetMousePoint() const override { return mouse; }
    int TargetIndexFromPoint(POINT point) const override { return point.x < 0 ? -1 : point.x; }
    bool IsLoop() const override { return loop; }
    int GetSpreadCells(int, bool) const override { return spreadCells; }

    void SetGrid(int columns, int rows, SIZE box)
    {
        layout.m_columns = columns;
        layout.m_rows = rows;
        layout.m_cellSize = box;
        layout.m_viewWidth = box.cx * columns;
    }

    fvt::CTargets targets;
    CSetting setting;
    fvt::CLayoutValues layout;
    bool hasLayout = true;
    fvt::CTargetRange range;
    bool hasMotion = false;
    fvt::CTargetRange motion;
    bool loupe = false;
    POINT mouse = {-1, -1};
    bool loop = false;
    int spreadCells = 2;
};

}  // namespace sched_test
