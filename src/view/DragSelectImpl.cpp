#include "view/MainView.h"
#include "view/MainViewDrags.h"

namespace fvt {

namespace {

// The selection mode of the press keys: Ctrl toggles, Shift adds, a plain
// band replaces.
SelectMode SelectionMode(UINT pressKeys)
{
    if (pressKeys & MK_CONTROL)
        return SelectToggle;
    return (pressKeys & MK_SHIFT) ? SelectUnion : SelectReplace;
}

}  // namespace

CDragSelectImpl::CDragSelectImpl(CMainView& view) : ::CDragSelectImpl(view.m_hWnd), CMainViewCtrlerImpl(view)
{
}

void CDragSelectImpl::Begin(UINT keys, POINT pressPoint, POINT point)
{
    ::CDragSelectImpl::Begin(keys, pressPoint, point);
    DeselectAll(keys);
    GetSelectedIndices(m_baseSelection);
    m_lastHits.clear();
}

void CDragSelectImpl::UpdateSelection(UINT, POINT, POINT, bool)
{
    CIndexList hits;
    GetIndicesInRect(hits, GetBand());
    if (hits == m_lastHits)
        return;
    ApplySelection(m_baseSelection, hits, SelectionMode(GetPressKeys()));
    m_lastHits = std::move(hits);
}

}  // namespace fvt
