#pragma once

#include "atl/AtlCtrls.h"
#include "atl/AtlWin.h"

#include <string>

// The list of a string combo. Every search the combo makes in it matches
// only an item whose text equals the searched one exactly (same case, same
// length), so typing "ab" never selects "Abc".
class CListBoxCb : public ATL::CWindowImpl<CListBoxCb, WTL::CListBoxW, ATL::CControlWinTraits>
{
public:
    // The first exact match from start (0 when negative) to the last item,
    // then from the first item up to start; LB_ERR when none.
    int FindExact(int start, const std::wstring& text);

    BEGIN_MSG_MAP(CListBoxCb)
        MESSAGE_HANDLER(LB_FINDSTRING, OnFindString)
        MESSAGE_HANDLER(LB_FINDSTRINGEXACT, OnFindStringExact)
    END_MSG_MAP()

private:
    LRESULT OnFindString(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnFindStringExact(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    bool ItemEquals(int index, const std::wstring& text);
};
