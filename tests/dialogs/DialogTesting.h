#pragma once

#include "dialogs/ControlCoupling.h"
#include "support/DialogDriver.h"
#include "support/RecordingMsg.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/windows/WindowUtil.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>

// What the tool-dialog tests do to a dialog the driver hands them, the way
// a user would: type, pick, drag, click, press.
namespace dialogs_test {

inline HWND Item(HWND dialog, int id)
{
    return ::GetDlgItem(dialog, id);
}

inline HWND ComboEdit(HWND dialog, int id)
{
    return GetComboEdit(Item(dialog, id));
}

inline void TypeChar(HWND edit, wchar_t c)
{
    ::SendMessageW(edit, WM_CHAR, c, 1);
}

// Replaces the text of an edit as typing would: select all, erase, then one
// WM_CHAR per character (the control sends its change notifications).
inline void Retype(HWND edit, const std::wstring& text)
{
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    TypeChar(edit, VK_BACK);
    for (const wchar_t c : text)
        TypeChar(edit, c);
}

// Replaces the text of an edit, or of a combo box's edit, keystroke by keystroke.
inline void Retype(HWND dialog, int id, const std::wstring& text)
{
    HWND edit = GetComboEdit(Item(dialog, id));
    if (!edit)
        edit = Item(dialog, id);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    if (text.empty())
        ::SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    for (const wchar_t c : text)
        ::SendMessageW(edit, WM_CHAR, c, 1);
}

// Picks a list entry of a combo box by its text.
inline void Pick(HWND dialog, int id, const std::wstring& text)
{
    const HWND combo = Item(dialog, id);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(FindComboItemExact(combo, 0, text)), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Drags a track bar's thumb to the position and lets it go.
inline void Drag(HWND dialog, int id, int position)
{
    const HWND bar = Item(dialog, id);
    ::SendMessageW(bar, TBM_SETPOS, TRUE, position);
    ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(bar));
    ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
}

inline void Click(HWND dialog, int id)
{
    ::SendMessageW(Item(dialog, id), BM_CLICK, 0, 0);
}

// Posted, as a click is: the dialog may open the error box in its handler.
inline void Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(dialog, id)));
}

inline int Position(HWND dialog, int id)
{
    return static_cast<int>(::SendMessageW(Item(dialog, id), TBM_GETPOS, 0, 0));
}

inline std::wstring Text(HWND dialog, int id)
{
    std::wstring text;
    GetWindowTextString(Item(dialog, id), text);
    return text;
}

inline int Selection(HWND dialog, int id)
{
    return static_cast<int>(::SendMessageW(Item(dialog, id), CB_GETCURSEL, 0, 0));
}

inline bool Enabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(Item(dialog, id)) != FALSE;
}

inline bool Checked(HWND dialog, int id)
{
    return ::SendMessageW(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

inline bool FocusIsIn(HWND dialog, int id)
{
    const HWND control = Item(dialog, id);
    const HWND focus = ::GetFocus();
    return focus && (focus == control || ::IsChild(control, focus));
}

// The screen has the DPI the run in the 144-DPI prefix names.
inline void ExpectTheRunsDpi()
{
    const char* expected = std::getenv("FOTIVA_EXPECT_DPI");
    if (!expected)
        return;
    const HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), std::atoi(expected));
    ::ReleaseDC(nullptr, screen);
}

// A tool dialog of type TDlg run by the driver, with the program's message
// sink recording and its change list counted.
template <class TDlg>
class CToolDlgTest : public testing::Test
{
protected:
    CToolDlgTest() : m_sink(&m_msg)
    {
        m_dlg.m_changedListeners.Add(std::make_shared<fvt::CFunctionListener>([this] { ++m_changes; }));
    }

    // Answers the error box and checks its text.
    void ThenError(const std::wstring& text)
    {
        m_driver.Then(L"Error", [this, text](HWND message) {
            EXPECT_EQ(m_msg.m_lastText, text);
            ::PostMessageW(message, WM_COMMAND, IDOK, 0);
        });
    }

    fvt_test::CRecordingMsg m_msg;
    fvt_test::CMsgSinkScope m_sink;
    fvt_test::CDialogDriver m_driver;
    TDlg m_dlg;
    int m_changes = 0;
};

}  // namespace dialogs_test
