#pragma once

#include "settings/SettingEnums.h"

#include <windows.h>

#include <vector>

struct CPushAction;

namespace fvt {

class CMainView;
struct CUISetting;

// Shown-list indexes, ascending unless said otherwise.
using CIndexList = std::vector<size_t>;

// How ApplySelection combines the current list with the other one.
enum SelectMode : int {
    SelectReplace = 0,  // the other list alone
    SelectToggle = 1,   // each of the other's indexes flips
    SelectUnion = 2,    // the other's indexes are added
};

// The view's wheel delta scaled by "WheelSense" (thousandths), saturated to
// the 16 bits the wheel actions read: a wrapped value would turn the wheel
// backwards. A sense of 0 or less is 1000.
int ScaleWheelDelta(int delta, int sense);

// What every object acting on the main view's content holds: the main
// view's controller, the drag controllers and their implementations. It
// turns clicks into the configured push actions, changes the selection,
// picks the cursor of a pending click, scrolls at the edge during a drag and
// routes the wheel. Keys are the MK_ bits of the mouse messages; points are
// client points unless said otherwise. Every operation answers false at once
// when the view has no layout.
class CMainViewCtrlerImpl
{
public:
    // The view outlives the object.
    explicit CMainViewCtrlerImpl(CMainView& view) : m_view(view) {}

    CMainView& GetView() const { return m_view; }

    // Clicks, double clicks and long pushes.
    bool DoPushAction(const CPushAction& action, UINT keys, POINT point);
    // Sends the command to the host's command window synchronously, with the
    // command point, the invoking buttons and the focused index set around
    // it; Shift and Ctrl turn it into a range or toggle selection instead.
    bool RunCommandAt(UINT commandId, UINT keys, POINT point);
    bool ShowContextMenuAt(UINT keys, POINT point);

    // Selection; each answers whether it changed the selection.
    bool SelectAt(UINT keys, POINT point);
    bool ToggleSelectAt(UINT keys, POINT point);
    // From the view's anchor to the target under the point.
    bool SelectRangeTo(UINT keys, POINT point);
    bool DeselectAll(UINT keys);
    // Moves the anchor to the target under the point (not with Shift).
    bool SetAnchorAt(UINT keys, POINT point);
    bool ApplySelection(const CIndexList& current, const CIndexList& other, SelectMode mode);
    void GetSelectedIndices(CIndexList& indices) const;
    // Every target whose image overlaps the rectangle, rows beyond the page
    // included; in cell order.
    void GetIndicesInRect(CIndexList& indices, const RECT& rect) const;

    // The cursor kind (MainViewCursor) a click with the action would earn.
    int GetPushCursorKind(const CPushAction& action, UINT keys, POINT point) const;
    // A drag pushed beyond the edge band by overshoot scrolls a line at a
    // time on the view's clock.
    void ScrollAtEdge(POINT overshoot);
    bool IsZoomed() const;
    // Inside the view and outside its margins.
    bool IsInMargin(POINT point) const;

    // The wheel without a press: the context menu's setting while it shows,
    // else Ctrl's, else Alt's; a zoomed page scrolls inside the image (Shift
    // across); else Shift's or the plain setting. screenPoint is the
    // message's.
    bool RouteWheel(UINT keys, int delta, POINT screenPoint);
    // Runs a "WheelAction" value; an odd value is its even twin reversed.
    bool DoWheelAction(::WheelAction value, UINT keys, int delta, POINT point);
    // The pickers of the settings, each with its loupe variant while the
    // loupe shows. The context menu's takes the screen point.
    bool OnPlainWheel(UINT keys, int delta, POINT point);
    bool OnShiftWheel(UINT keys, int delta, POINT point);
    bool OnCtrlWheel(UINT keys, int delta, POINT point);
    bool OnAltWheel(UINT keys, int delta, POINT point);
    bool OnContextMenuWheel(UINT keys, int delta, POINT point);

private:
    // The shown index under the point when it lies on an image, else -1.
    int HitImage(POINT point) const;
    // Applies the list as the selection and draws it at once.
    void SetSelection(const CIndexList& indices);
    // The command point, the invoking buttons and the focused index that a
    // command run from a click reads.
    void SetCommandContext(UINT keys, POINT point, int focused);
    void ClearCommandContext();
    using CWheelSetting = ::WheelAction CUISetting::*;
    bool PickWheel(CWheelSetting plain, CWheelSetting loupe, UINT keys, int delta, POINT point);

    CMainView& m_view;
    DWORD m_lastEdgeScroll = 0;
};

}  // namespace fvt
