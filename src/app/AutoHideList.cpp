/*
 * Passes requests on to the auto-hiding bars one by one, skipping null entries and, where the bar
 * itself is needed, managers without a bar handle.
 */
#include "app/AutoHideList.h"

#include "uikit/controls/AutoHideManager.h"

namespace {

bool HasBar(const std::shared_ptr<CAutoHideManager>& manager)
{
    return manager && manager->m_hBar;
}

}  // namespace

CAutoHideManager* CAutoHideList::At(size_t index) const
{
    // The pointer is borrowed: the list keeps its share of the ownership, so use it only while the
    // entry stays.
    return index < size() ? (*this)[index].get() : nullptr;
}

bool CAutoHideList::IsPinned(size_t index) const
{
    const CAutoHideManager* manager = At(index);
    return manager && manager->m_pinned;
}

bool CAutoHideList::SetPinned(size_t index, bool pinned)
{
    CAutoHideManager* manager = At(index);
    if (!manager || manager->m_pinned == pinned)
        return false;
    manager->m_pinned = pinned;
    return true;
}

bool CAutoHideList::AnyUnpinnedBarVisible() const
{
    for (const auto& manager : *this)
        if (HasBar(manager) && manager->IsShownAutoHidden())
            return true;
    return false;
}

void CAutoHideList::ShowBars() const
{
    for (const auto& manager : *this)
        if (HasBar(manager))
            manager->Refresh();
}

bool CAutoHideList::TrackCursor(POINT point) const
{
    // There is no early return at the first change, because the managers after it must see the
    // cursor position too.
    bool changed = false;
    for (const auto& manager : *this)
        if (HasBar(manager) && manager->OnMouseMove(point))
            changed = true;
    return changed;
}
