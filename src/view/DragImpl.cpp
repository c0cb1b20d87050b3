/*
 * Keeps a rubber band between the press point and the current point. Begin creates and shows the
 * overlay; each Drag moves the band before it calls UpdateSelection, so a subclass reads the
 * current one from GetBand. The last step hides the overlay.
 */
#include "view/DragImpl.h"

#include <algorithm>

namespace {

// Orders the corners, so a drag in any direction gives a valid rectangle: (50, 40) and (10, 90)
// become left 10, top 40, right 50, bottom 90.
RECT BandOf(POINT a, POINT b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

CDragSelectImpl::~CDragSelectImpl() = default;

void CDragSelectImpl::Begin(UINT keys, POINT pressPoint, POINT point)
{
    m_pressKeys = keys;
    m_band = BandOf(pressPoint, point);
    CSelectMaskWindow::CreateOverlay(m_overlay, m_window);
    m_overlay->SetRect(m_band);
    m_overlay->Show(true);
}

void CDragSelectImpl::Drag(UINT keys, POINT pressPoint, POINT point, bool& end)
{
    m_band = BandOf(pressPoint, point);
    if (m_overlay)
        m_overlay->SetRect(m_band);
    UpdateSelection(keys, pressPoint, point, end);
    if (end && m_overlay)
        m_overlay->Show(false);
}
