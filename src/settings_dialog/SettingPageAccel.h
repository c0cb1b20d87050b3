#pragma once

#include "resources/SettingPages.h"
#include "settings/Accel.h"
#include "settings_dialog/ListViewFunctions.h"
#include "settings_dialog/SettingPage.h"
#include "settings_dialog/SimpleListView.h"

#include <windows.h>
#include <commctrl.h>

class CSetting;

namespace fvt {

// The "Keyboard" page: the user's shortcut keys in a list sorted by a
// column, added and edited with the shortcut-key editor, deleted, or reset
// to the built-in keys. It edits a deep copy; only Store hands it over.
class CSettingPageAccel : public CTemplatePageImpl<CSettingPageAccel>
{
public:
    static constexpr WORD IDD = IDD_PAGE_ACCEL;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    bool m_initialized = false;
    // The working list, in display order: records of its own.
    CAccels m_accels;
    // The settings' records as loaded, shared and never changed here: the
    // editor names the command a combination runs in them.
    CAccels m_loaded;
    CSimpleListViewManager<CAccels> m_manager;

    BEGIN_MSG_MAP(CSettingPageAccel)
        COMMAND_ID_HANDLER(IDC_ACCEL_RESET, OnReset)
        COMMAND_ID_HANDLER(IDC_ACCEL_ADD, OnAdd)
        NOTIFY_HANDLER(IDC_ACCEL_LIST, NM_CUSTOMDRAW, OnCustomDraw)
        CHAIN_MSG_MAP(CTemplatePageImpl<CSettingPageAccel>)
    END_MSG_MAP()

private:
    LRESULT OnReset(WORD, WORD, HWND, BOOL&);
    LRESULT OnAdd(WORD, WORD, HWND, BOOL&);
    LRESULT OnCustomDraw(int, NMHDR* header, BOOL&);
    void OnDblClick(void*, void*);
    void OnColumnClick(void* sender, void* argument);

    // Add (false) or edit the focused row (true) with the editor; a clash
    // with another row is asked about first.
    void OnEdit(bool edit);
    void Reset();
    void SortByColumn(int column);
    // The focused row, -1 when none or past the records.
    int FocusedRow() const;
    // The first row other than skip with the same combination; -1 when none.
    int FindClash(const CAccel& accel, int skip) const;
    HWND List() const { return m_manager.m_listView.m_hWnd; }
    HWND Header() const { return ListView_GetHeader(List()); }
};

}  // namespace fvt
