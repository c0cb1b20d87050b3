#pragma once

// What bound controls hand their listeners besides themselves.

// A track bar's scroll: code is the scroll code of the WM_HSCROLL, and
// TB_ENDTRACK marks the end of a drag.
struct CTrackEvent
{
    bool flag = true;
    int code = 0;
};

// Why a string combo committed; its listeners get a pointer to one.
enum ComboReason : int
{
    COMBO_REASON_WHEEL = 0,
    COMBO_REASON_KILLFOCUS = 4,
    COMBO_REASON_EDIT = 5,
    COMBO_REASON_SELENDOK = 9,
    COMBO_REASON_SELENDCANCEL = 10,
};
