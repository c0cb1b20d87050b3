#pragma once

#include "commands/table/ProgramCommand.h"
#include "document/Navi.h"

#include <memory>
#include <string>

namespace fvt {

class CDoc;
class CFolderView;

// Base of every command that opens a location. A subclass checks what it
// needs, builds the record to open, hands it over with SetNavi and runs
// this body with the same doIt. The body refuses while another open runs,
// repairs a missing folder, applies the sort reset, only scrolls when the
// location is already shown, and otherwise lists the location in the
// loading dialog and gives the result to the document. While it runs the
// document is marked opening and the view's loading is paused; both are
// undone on every way out.
class CCommandOpen : public CCommand
{
public:
    explicit CCommandOpen(::CMsg* msg);

    // Each is ignored while the document is opening, so that a request in
    // use never changes under the running open.
    void SetNavi(const CNaviPtr& navi);
    void SetRecordHistory(bool recordHistory);
    void SetRelist(bool relist);
    const CNaviPtr& GetNavi() const { return m_navi; }

    // With doIt false nothing: a subclass probes before it calls this.
    void ExecImpl(bool doIt) override;

    // True when the request names the place shown (by identity, not by its
    // text) with the same tab, sort type and filter, and an item that is
    // shown (or none): the view was scrolled to it instead of opening.
    bool ScrollIfSameLocation();

protected:
    CNaviPtr m_navi;
    // Keep the record's sort type even when every open should reset it.
    bool m_keepSortType = false;
    // False: the dialog works on the document's current targets.
    bool m_relist = true;
    bool m_recordHistory = true;

private:
    void RunOpen(CDoc& doc);
};

// The file commands act on the side panel's active tree instead of the main
// view while the keyboard focus is in the side panel (the panel's window or
// one of its descendants).
bool IsFocusInSidePanel();
// The tree of the side panel's current tab; null on a tab without one.
CFolderView* FindSideTreeView();
// The index of the side panel's current tab; 0 without a panel.
int GetSideViewIndex();

// The living document; IDS_INTERNAL_ERROR when there is none.
CDoc& GetCommandDoc();
// IDS_NOW_OPENING while the document is opening.
void ThrowIfOpening();

// A folder, a shortcut or an archive of a supported format: something the
// open lists as a location rather than focuses as an item.
bool IsOpenableLocation(const std::wstring& path);
// The record to fill: the shown location (its filter kept only when the
// Search setting says so), else one from the initial-path settings.
CNaviPtr MakeFocusedNavi();
// The record opens path as a folder when it is openable, else its parent
// with the item focused.
void SetNaviPath(CNavi& navi, const std::wstring& path, bool openable);

}  // namespace fvt
