/*
 * Maps a drag's screen point to a folder target or the open folder, and forwards the drag to the
 * shell target of that item. EnterItem hands the forwarder an identifier list; over, leave and
 * drop name no item and rely on that entry. SetCurrentItem moves the highlight separately, through
 * a flag on the shown target.
 */
#include "view/MainViewDropTarget.h"

#include "archive/FileItem.h"

namespace fvt {

namespace {

// The key-state bits that make a drag back into its own folder mean
// something: right button, Shift, Ctrl, middle button, first X button.
constexpr DWORD kMeaningfulKeys = 0x3E;

}  // namespace

CMainViewDropTarget::CMainViewDropTarget(IMainViewDropHost& view) : m_view(view) {}

INT64 CMainViewDropTarget::ItemFromPoint(POINTL point) const
{
    const CLayoutPtr& layout = m_view.GetLayout();
    if (!layout)
        return kNoLayout;
    POINT client = {point.x, point.y};
    ::ScreenToClient(m_view.GetWindow(), &client);
    CCellPos pos;
    if (!layout->GetCellPos(client, pos))
        return kOpenFolder;
    CFramePtr cell;
    const int cellIndex = layout->GetCellAt(pos.column, pos.row, &cell);
    // Files and blank cells stand for the folder they are shown in.
    if (!cell || !cell->m_target || !cell->m_target->IsFolder())
        return kOpenFolder;
    // Items are shown-list indexes, so the cell index has to be converted.
    return layout->TargetIndexFromCell(cellIndex);
}

void CMainViewDropTarget::SetHighlight(INT64 item, bool on) const
{
    const CTargets& shown = m_view.GetShownTargets();
    // Rejects the two negative items, and also an index kept from before the shown list shrank.
    if (item < 0 || item >= static_cast<INT64>(shown.size()) || !shown[item])
        return;
    INT32& flags = shown[item]->m_flags;
    flags = on ? (flags | CTarget::kDropTargetFlag) : (flags & ~CTarget::kDropTargetFlag);
}

void CMainViewDropTarget::SetCurrentItem(INT64 item)
{
    // The old item is cleared first; in the other order, setting the same item again would end
    // unlit.
    SetHighlight(m_currentItem, false);
    m_currentItem = item;
    SetHighlight(m_currentItem, true);
    ::InvalidateRect(m_view.GetWindow(), nullptr, TRUE);
}

CItemIDList CMainViewDropTarget::ListOfItem(INT64 item, DWORD keys) const
{
    const CNaviPtr navi = m_view.GetCurrentNavi();
    if (!navi)
        return {};  // nothing open
    if (item >= 0) {
        const CTargets& shown = m_view.GetShownTargets();
        if (item >= static_cast<INT64>(shown.size()) || !shown[item] || !shown[item]->m_item)
            return {};
        // Selected files are not dropped onto one of themselves.
        if (m_view.IsDragSource() && shown[item]->IsSelected())
            return {};
        CItemIDList list;
        list.Assign(shown[item]->m_item->GetIDList());
        return list;
    }
    // A plain drag back into the folder it came from does nothing.
    if (m_view.IsDragSource() && (keys & kMeaningfulKeys) == 0)
        return {};
    return navi->ToItemIDList(false);
}

void CMainViewDropTarget::EnterItem(INT64 item, IDataObject* data, DWORD keys, POINTL point, DWORD& effect)
{
    // The list is settled here from the keys held on entry; OverItem and DropItem only pass later
    // keys on.
    m_forwarder.Enter(m_view.GetWindow(), ListOfItem(item, keys), data, keys, point, effect);
}

void CMainViewDropTarget::OverItem(DWORD keys, POINTL point, DWORD& effect)
{
    m_forwarder.Over(keys, point, effect);
}

void CMainViewDropTarget::LeaveItem()
{
    m_forwarder.Leave();
}

void CMainViewDropTarget::DropItem(IDataObject* data, DWORD keys, POINTL point, DWORD& effect)
{
    m_forwarder.Drop(data, keys, point, effect);
}

}  // namespace fvt
