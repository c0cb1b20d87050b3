#pragma once

#include "settings/SearchText.h"
#include "settings_dialog/SimpleListView.h"

#include <windows.h>

namespace fvt {

// The controls of a filter list on a page; a button the page lacks is 0.
struct CSearchTextListIds
{
    int list;
    int up;
    int down;
    int remove;
};

// A page's working list of name filters in its list view, with the Add and
// Edit actions that open the search condition dialog. Both run under the
// page's error guard and show their errors through the program's sink.
class CSearchTextList
{
public:
    // Use of the condition Add starts from when no row is focused.
    explicit CSearchTextList(bool useWhenNoFocus) : m_useWhenNoFocus(useWhenNoFocus) {}
    CSearchTextList(const CSearchTextList&) = delete;
    CSearchTextList& operator=(const CSearchTextList&) = delete;

    // In the page's OnInitDialog: the list view, its buttons and the Edit
    // action on a double click.
    void Bind(HWND page, const CSearchTextListIds& ids);

    // Starts from the focused filter (or an empty one) and inserts the
    // result below it, focused and selected alone. Cancel changes nothing.
    void Add();
    // The focused filter, edited in place.
    void Edit();

    // Deep copies of the settings' list in and out: the page never shares a
    // filter object with the settings.
    CSearchTexts m_filters;
    CSimpleListViewManager<CSearchTexts> m_manager;

private:
    // The focused row when it has a filter, else -1.
    int FocusedFilter() const;
    // Runs the dialog on a copy of the condition; true after OK.
    static bool RunDialog(CSearchText& condition);
    void OnDblClick(void*, void*) { Edit(); }

    const bool m_useWhenNoFocus;
};

}  // namespace fvt
