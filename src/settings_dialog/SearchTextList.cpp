/*
 * Shows a page's filters in a list view and lets the user add or edit one through a modal dialog.
 * Both actions find the focused filter, run the dialog on a copy and touch m_filters only after
 * OK, then bring the view up to date. Row numbers and indexes into m_filters are the same, and
 * Bind has to come before either action.
 */
#include "settings_dialog/SearchTextList.h"

#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings_dialog/SearchTextDlg.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/messages/ProgramMsg.h"

#include <memory>

namespace fvt {

void CSearchTextList::Bind(HWND page, const CSearchTextListIds& ids)
{
    const auto item = [page](int id) { return id ? ::GetDlgItem(page, id) : nullptr; };
    // A false result ends the set-up here, without style, rows or double-click listener.
    if (!m_manager.Bind(item(ids.list), &m_filters, item(ids.up), item(ids.down), item(ids.remove)))
        return;
    CSimpleListView<CSearchTexts>& list = m_manager.m_listView;
    list.SetExtendedListViewStyle(LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
    list.UpdateItems(false);
    list.m_dblClick.Add(MakeMemfunListener(this, &CSearchTextList::OnDblClick));
}

void CSearchTextList::Add()
{
    RunGuardedShowError(GetMsgSink(), [this] {
        const int focused = FocusedFilter();
        CSearchText condition(m_useWhenNoFocus, 0, L"", L"");
        if (focused >= 0)
            condition = *m_filters[focused];
        if (!RunDialog(condition))
            return;
        // FocusedFilter gives -1 for no focus, so one sum covers both cases: focus on row 2
        // inserts at 3, no focus at 0, the top.
        const int row = focused + 1;
        m_filters.insert(m_filters.begin() + row, std::make_shared<CSearchText>(condition));
        CSimpleListView<CSearchTexts>& list = m_manager.m_listView;
        list.UpdateItems(false);
        list.EnsureVisible(row, FALSE);
        const int count = list.GetItemCount();
        // Moving the focus as well makes the next Add or Edit start from the filter just inserted.
        for (int i = 0; i < count; ++i)
            list.SetItemState(i, i == row ? LVIS_FOCUSED | LVIS_SELECTED : 0, LVIS_FOCUSED | LVIS_SELECTED);
    });
}

void CSearchTextList::Edit()
{
    RunGuardedShowError(GetMsgSink(), [this] {
        const int focused = FocusedFilter();
        if (focused < 0)
            return;
        CSearchText condition = *m_filters[focused];
        if (!RunDialog(condition))
            return;
        // Written into the existing object, so the order and number of rows stay and updating this
        // one row is enough.
        m_filters[focused]->Assign(condition);
        m_manager.m_listView.UpdateRow(focused);
    });
}

int CSearchTextList::FocusedFilter() const
{
    const int focused = m_manager.m_listView.GetNextItem(-1, LVNI_FOCUSED);
    // A row beyond the vector or an empty pointer counts as no focus, so callers may index and
    // dereference the result once it is not negative.
    if (focused < 0 || static_cast<size_t>(focused) >= m_filters.size() || !m_filters[focused])
        return -1;
    return focused;
}

bool CSearchTextList::RunDialog(CSearchText& condition)
{
    CSearchTextDlg dialog;
    // The font of the settings in force: one changed on the Design page of
    // this sheet is not applied yet.
    dialog.SetFontSetting(GetCurrentSetting().Design.DlgFont, false);
    dialog.m_condition = condition;
    if (dialog.DoModal(::GetActiveWindow()) != IDOK)
        return false;
    condition = dialog.m_condition;
    return true;
}

}  // namespace fvt
