#pragma once

#include "uikit/ComboUtil.h"
#include "uikit/WindowUtil.h"

#include <windows.h>

#include <string>

// What the user does to a dialog, as the messages the controls get.
namespace dialogs_test {

inline HWND ComboEdit(HWND dialog, int id)
{
    return GetComboEdit(::GetDlgItem(dialog, id));
}

// Selects the whole text of a combo box and types text over it in one go.
inline void Retype(HWND dialog, int id, const std::wstring& text)
{
    const HWND edit = ComboEdit(dialog, id);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    if (text.empty())
        ::SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    for (const wchar_t c : text)
        ::SendMessageW(edit, WM_CHAR, c, 1);
}

inline void Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

inline bool FocusIsIn(HWND dialog, int id)
{
    const HWND control = ::GetDlgItem(dialog, id);
    const HWND focus = ::GetFocus();
    return focus && (focus == control || ::IsChild(control, focus));
}

inline std::wstring TextOf(HWND dialog, int id)
{
    std::wstring text;
    GetWindowTextString(::GetDlgItem(dialog, id), text);
    return text;
}

}  // namespace dialogs_test
