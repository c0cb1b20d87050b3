/*
 * Checks helpers for dialog fonts, font lookup through parent windows, button styles and text
 * dumps of font structures, and a scope object that selects GDI objects into a DC. The tests use
 * real windows, mostly hidden, and real DCs. GDI does not free fonts by itself, so the tests
 * delete the ones they create, after the windows that use them are gone.
 */
#include "uikit/drawing/FontUtil.h"

#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(FontUtil, DialogFontIsNinePointShellDlg)
{
    LOGFONTW logFont;
    InitDialogLogFont(logFont);
    const HDC dc = GetDC(nullptr);
    // Negative because the points describe the character height, not the cell: at 96 DPI, 9 * 96 /
    // 72 = 12, so -12.
    EXPECT_EQ(logFont.lfHeight, -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72));
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
    EXPECT_STREQ(logFont.lfFaceName, L"MS Shell Dlg");

    HFONT font = nullptr;
    EXPECT_EQ(CreateDialogFont(font), S_OK);
    EXPECT_NE(font, nullptr);
    DeleteObject(font);
}

TEST(FontUtil, FindsTheFontUpTheParentChain)
{
    fvt_test::CHiddenWindow parent;
    const HWND child = CreateWindowExW(0, L"STATIC", L"x", WS_CHILD, 0, 0, 10, 10, parent.Handle(), nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    const HWND grandchild = CreateWindowExW(0, L"STATIC", L"y", WS_CHILD, 0, 0, 10, 10, child, nullptr, nullptr, nullptr);
    // No window in the chain has been sent WM_SETFONT yet, so the search runs out and reports null
    // instead of a default font.
    EXPECT_EQ(FindWindowFont(grandchild), nullptr);

    HFONT font = nullptr;
    CreateDialogFont(font);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(FindWindowFont(grandchild), font);

    HFONT underlined = nullptr;
    // This is a new font derived from the child's, so it is deleted separately from the original.
    ASSERT_NE(CreateUnderlinedFont(child, underlined), nullptr);
    LOGFONTW logFont{};
    GetObjectW(underlined, sizeof(logFont), &logFont);
    EXPECT_EQ(logFont.lfUnderline, TRUE);
    EXPECT_STREQ(logFont.lfFaceName, L"MS Shell Dlg");
    DeleteObject(underlined);

    // This destroys the grandchild too. The font is deleted afterwards because WM_SETFONT does not
    // hand over ownership and the control refers to it until it is destroyed.
    DestroyWindow(child);
    DeleteObject(font);
}

TEST(FontUtil, ClearsTheDefaultPushButtonStyle)
{
    fvt_test::CHiddenWindow parent;
    const HWND button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | BS_DEFPUSHBUTTON, 0, 0, 40, 20,
                                        parent.Handle(), nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    ClearDefPushButtonStyle(button);
    // The low four bits hold the button type, so they are compared as a number, not as separate
    // flags.
    EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & 0xF, BS_PUSHBUTTON);
    DestroyWindow(button);
}

TEST(CSelectObject, PutsThePreviousObjectBackInTheRightDc)
{
    const HDC first = CreateCompatibleDC(nullptr);
    const HDC second = CreateCompatibleDC(nullptr);
    // New memory DCs start with the same stock brush, so this one value also serves to check the
    // second DC.
    const HGDIOBJ original = GetCurrentObject(first, OBJ_BRUSH);
    const auto black = GetStockObject(BLACK_BRUSH);
    const auto gray = GetStockObject(GRAY_BRUSH);
    {
        CSelectObject select(first, black);
        EXPECT_EQ(GetCurrentObject(first, OBJ_BRUSH), black);
        select.Select(first, gray);
        EXPECT_EQ(GetCurrentObject(first, OBJ_BRUSH), gray);
        // Moving to another DC first restores the one being left. After two selections there, that
        // means the original brush, not the black one selected in between.
        select.Select(second, black);
        EXPECT_EQ(GetCurrentObject(first, OBJ_BRUSH), original);
        EXPECT_EQ(GetCurrentObject(second, OBJ_BRUSH), black);
    }
    EXPECT_EQ(GetCurrentObject(second, OBJ_BRUSH), original);
    {
        // Nothing is expected here beyond construction and destruction both getting through a null
        // DC.
        CSelectObject nothing(nullptr, black);
    }
    DeleteDC(first);
    DeleteDC(second);
}

TEST(FontUtil, WritesDiagnosticTexts)
{
    LOGFONTW logFont{};
    logFont.lfHeight = -12;
    logFont.lfWeight = 700;
    logFont.lfCharSet = 1;
    lstrcpyW(logFont.lfFaceName, L"Face");
    std::wostringstream font;
    WriteLogFont(font, logFont);
    EXPECT_EQ(font.str(),
              L"Face[1], H:-12, W:0, Es:0, Or:0, Wg:700, It:0, Un:0, St:0, Op:0, Cp:0, Qa:0, Paf:0");

    TEXTMETRICW metrics{};
    metrics.tmHeight = 16;
    metrics.tmFirstChar = L' ';
    metrics.tmLastChar = L'z';
    metrics.tmDefaultChar = L'?';
    metrics.tmBreakChar = L'-';
    std::wostringstream text;
    WriteTextMetric(text, metrics);
    // Character members are written as characters, not codes, so a first character of ' ' shows up
    // as a second space after "FC:".
    EXPECT_EQ(text.str(), L"H: 16, A: 0, D: 0, IL: 0, EL: 0, Ave: 0, Max: 0, W: 0, Oh: 0, AX: 0, AY: 0, FC:  , "
                          L"LC: z, DC: ?, BC: -, I: 0, U: 0, S: 0, PF: 0, CS: 0");

    std::wostringstream vector;
    const float values[3] = {1.5f, -2, 0};
    WriteVector3(vector, values);
    EXPECT_EQ(vector.str(), L"(1.5, -2, 0)");
}
