/*
 * Acts on a dialog as a user would, through messages to its controls, and reads back texts,
 * enabled states and the screen's DPI. Typing is sent and therefore done on return, while a button
 * press is posted and handled later.
 */
#include "DialogTesting.h"

#include "uikit/WindowUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dialogs_test {

void Retype(HWND edit, const std::wstring& text)
{
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    for (const wchar_t c : text)
        TypeChar(edit, c);
}

void TypeChar(HWND edit, wchar_t c)
{
    ::SendMessageW(edit, WM_CHAR, c, 1);
}

void Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

std::wstring ItemText(HWND dialog, int id)
{
    std::wstring text;
    GetWindowTextString(::GetDlgItem(dialog, id), text);
    return text;
}

bool IsItemEnabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

void ExpectScreenDpi()
{
    // Without this variable nothing is checked, so an ordinary run passes at any DPI.
    const char* expected = std::getenv("FOTIVA_EXPECT_DPI");
    if (!expected)
        return;
    const HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), std::atoi(expected));
    ::ReleaseDC(nullptr, screen);
}

}  // namespace dialogs_test
