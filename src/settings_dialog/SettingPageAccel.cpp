/*
 * Edits the keyboard shortcuts as a list that sorts by key or by function. Load keeps the
 * settings' records in m_loaded and fills m_accels, the working list, which Store hands back.
 * Adding and double-clicking both go through OnEdit, which settles key clashes and puts the record
 * at its place in the sort order; Reset swaps in the default table. Rows and m_accels go by the
 * same index, so the handlers call UpdateItems after they change the vector.
 */
#include "settings_dialog/SettingPageAccel.h"

#include "app/GlobalResources.h"
#include "resources/Accelerators.h"
#include "settings/Setting.h"
#include "settings_dialog/AccelDlg.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/messages/ProgramMsg.h"

#include <algorithm>
#include <vector>

namespace fvt {

namespace {

constexpr int kKeyColumn = 0;
constexpr int kFunctionColumn = 1;

// Every command of the main menu with its menu path, description and index.
const CAccels& CommandList()
{
    // Static, so that the reference returned stays valid when there are no global resources.
    static const CAccels none;
    const CGlobalResources* resources = CGlobalResources::Get();
    return resources ? resources->GetCommands() : none;
}

// The same records, not copies of them.
void ShareRecords(CAccels& to, const CAccels& from)
{
    // Assigning through the vector base copies just the pointers. Both lists then see the same
    // records, so a change made inside one record would show in both.
    static_cast<std::vector<CAccelPtr>&>(to) = from;
}

}  // namespace

void CSettingPageAccel::Load(const CSetting& setting)
{
    ShareRecords(m_loaded, setting.MainFrame.Accels);
    m_accels.Assign(setting.MainFrame.Accels);
}

void CSettingPageAccel::Store(CSetting& setting)
{
    ShareRecords(setting.MainFrame.Accels, m_accels);
}

BOOL CSettingPageAccel::OnInitDialog()
{
    m_initialized = true;
    // Sorted before the rows are made and by the column the header is then marked with: OnEdit
    // trusts that mark when it looks up where a record belongs.
    m_accels.Sort(kFunctionColumn, false);
    CSimpleListView<CAccels>& list = m_manager.m_listView;
    m_manager.Bind(GetDlgItem(IDC_ACCEL_LIST), &m_accels, nullptr, nullptr, GetDlgItem(IDC_ACCEL_DELETE));
    list.SetExtendedListViewStyle(LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
    SetSortColumn(Header(), kFunctionColumn, false);
    list.UpdateItems(false);
    list.m_dblClick.Add(MakeMemfunListener(this, &CSettingPageAccel::OnDblClick));
    list.m_columnClick.Add(MakeMemfunListener(this, &CSettingPageAccel::OnColumnClick));
    return TRUE;
}

LRESULT CSettingPageAccel::OnReset(WORD, WORD, HWND, BOOL&)
{
    RunGuardedShowError(GetMsgSink(), [this] { Reset(); });
    return 0;
}

LRESULT CSettingPageAccel::OnAdd(WORD, WORD, HWND, BOOL&)
{
    RunGuardedShowError(GetMsgSink(), [this] { OnEdit(false); });
    return 0;
}

void CSettingPageAccel::OnDblClick(void*, void*)
{
    RunGuardedShowError(GetMsgSink(), [this] { OnEdit(true); });
}

void CSettingPageAccel::OnColumnClick(void*, void* argument)
{
    const auto* click = static_cast<const NMLISTVIEW*>(argument);
    RunGuardedShowError(GetMsgSink(), [this, click] { SortByColumn(click->iSubItem); });
}

// Adds a shortcut, or with edit replaces the focused one. Nothing in the list changes until the
// dialog ends with OK and any overwrite is confirmed, so backing out at either point leaves it
// whole. When adding, a focused record only supplies the dialog's starting values.
void CSettingPageAccel::OnEdit(bool edit)
{
    int focused = FocusedRow();
    if (edit && focused < 0)
        return;
    CAccelDlg dialog(CommandList(), m_loaded);
    if (focused >= 0)
        dialog.m_accel = *m_accels[static_cast<size_t>(focused)];
    if (dialog.DoModal(::GetActiveWindow()) != IDOK)
        return;
    // A new record takes the old one's place instead of being written into it, so a list that
    // shares the old record keeps its values.
    auto accel = std::make_shared<CAccel>(dialog.m_accel);

    // An edited row may keep its own key, so it is left out of the search; -1 leaves out none.
    const int clash = FindClash(*accel, edit ? focused : -1);
    if (clash >= 0) {
        if (!GetMsgSink().ConfirmOverwriteShortcut(m_accels[static_cast<size_t>(clash)]->m_menuPath))
            return;
        m_accels.erase(m_accels.begin() + clash);
        // Erasing a row above the focused one moves that one up: with the clash at 2 and the focus
        // at 5, the focus becomes 4.
        if (clash < focused)
            --focused;
    }
    if (edit) {
        m_accels.erase(m_accels.begin() + focused);
        // Stepping back makes focused + 1 the gap just left: a record edited at row 4 returns to
        // row 4 if no column is sorted.
        --focused;
    }

    bool descending = false;
    const int sortColumn = GetSortColumn(Header(), descending);
    // Looked up only after the erasures, since the position has to count in the vector as it is
    // now.
    const size_t position = sortColumn == kKeyColumn || sortColumn == kFunctionColumn
                                ? m_accels.Find(sortColumn, descending, *accel)
                                : static_cast<size_t>(focused + 1);
    m_accels.insert(m_accels.begin() + static_cast<ptrdiff_t>(position), accel);
    m_manager.m_listView.UpdateItems(false);
    const int row = static_cast<int>(position);
    ListView_EnsureVisible(List(), row, FALSE);
    SetAllItemsState(List(), 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CSettingPageAccel::Reset()
{
    if (!GetMsgSink().ConfirmResetShortcuts())
        return;
    // Loaded aside, so that a missing table leaves the list as it was.
    CAccels defaults;
    defaults.LoadResource(IDR_DEFAULT_KEYS, &CommandList());
    bool descending = false;
    const int sortColumn = GetSortColumn(Header(), descending);
    // Without a sorted column the defaults keep the order of their table.
    if (sortColumn >= 0)
        defaults.Sort(sortColumn, descending);
    m_accels = std::move(defaults);
    m_manager.m_listView.UpdateItems(false);
}

void CSettingPageAccel::SortByColumn(int column)
{
    if (column < 0)
        return;
    // A column past the last sortable one counts as the function column: 2 becomes 1.
    column = std::min(column, kFunctionColumn);
    bool descending = false;
    const bool sortedHere = GetSortColumn(Header(), descending) == column;
    // descending still holds the old direction here. The first click on a new column sorts
    // ascending, the second descending, the third ascending again.
    descending = sortedHere && !descending;
    m_accels.Sort(column, descending);
    SetSortColumn(Header(), column, descending);
    // Selection sticks to row numbers, not to records, so after sorting it would mark other
    // shortcuts.
    SetAllItemsState(List(), 0, LVIS_SELECTED);
    m_manager.m_listView.UpdateItems(false);
}

int CSettingPageAccel::FocusedRow() const
{
    const int row = ListView_GetNextItem(List(), -1, LVNI_FOCUSED);
    return row >= 0 && static_cast<size_t>(row) < m_accels.size() ? row : -1;
}

// Returns the first match only. That is enough while no two records share a key, which OnEdit
// upholds by removing the clash before it inserts.
int CSettingPageAccel::FindClash(const CAccel& accel, int skip) const
{
    for (size_t i = 0; i < m_accels.size(); ++i) {
        if (static_cast<int>(i) != skip && m_accels[i]->IsSameKey(accel))
            return static_cast<int>(i);
    }
    return -1;
}

// Each stage has to ask for the next: the item stage comes because PREPAINT requests it, and the
// post-paint stage because ITEMPREPAINT does. Without either flag the focus frame would not be
// drawn.
LRESULT CSettingPageAccel::OnCustomDraw(int, NMHDR* header, BOOL&)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPOSTPAINT: {
        if (!m_initialized)
            return 0;
        const int item = ToIntChecked(draw->nmcd.dwItemSpec);
        // The frame appears only while the list itself has the keyboard focus, and after the
        // item's own painting, so that it lies on top.
        if (::GetFocus() == List() && (draw->nmcd.uItemState & CDIS_FOCUS)) {
            const bool selected = ListView_GetItemState(List(), item, LVIS_SELECTED) != 0;
            DrawItemFocusFrame(List(), draw->nmcd.hdc, item, selected);
        }
        return CDRF_SKIPDEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

}  // namespace fvt
