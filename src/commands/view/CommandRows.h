#pragma once

#include "commands/table/ProgramCommand.h"

#include <memory>
#include <string>

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

class CLayout;

// Lays the grid out in a number of rows (1 to 10), keeping the command's
// target in place; going to one row remembers the rows for the zooming
// toggle. The probe needs only a layout.
class CCommandRows : public CMainViewCommand
{
public:
    CCommandRows(::CMsg* msg, int rows) : CMainViewCommand(msg), m_rows(rows) {}
    void ExecImpl(bool doIt) override;

    // ID_SET_ROWS_01 to ID_SET_ROWS_10: rows = id - ID_SET_ROWS_01 + 1.
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    // The radio mark at the current layout's row count.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    int m_rows;
};

// The single-page or open (two facing pages) mode, read from the left or
// the right; an open mode shows one row and remembers the rows it left.
class CCommandOpenMode : public CMainViewCommand
{
public:
    CCommandOpenMode(::CMsg* msg, bool open, bool fromRight)
        : CMainViewCommand(msg), m_open(open), m_fromRight(fromRight)
    {
    }
    void ExecImpl(bool doIt) override;

    // ID_MODE_NORMAL to ID_MODE_OPEN_RIGHT: (open, from right) =
    // (id - ID_MODE_NORMAL) / 2, (id - ID_MODE_NORMAL) % 2.
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    bool m_open;
    bool m_fromRight;
};

// One pixel more or less between the cells of the grid; changes the
// setting at once and shows the new gap in the view's popup.
class CCommandAddMargin : public CMainViewCommand
{
public:
    CCommandAddMargin(::CMsg* msg, int delta) : CMainViewCommand(msg), m_delta(delta) {}
    void ExecImpl(bool doIt) override;

    int m_delta;
};

// The gap the margin commands would change ("3 pixel"), or "No margin"
// without a layout or while zoomed; the context menu's title reads it.
std::wstring FormatMarginText(const CLayout* layout);

}  // namespace fvt
