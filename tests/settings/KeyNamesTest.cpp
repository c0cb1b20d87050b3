/*
 * Checks the texts shown for keyboard shortcuts. GetKeyNames holds the friendly names,
 * VirtualKeyToName gives symbolic names or hexadecimal, and KeyCodeToName also accepts codes wider
 * than a byte. CAccel::GetKeyText combines these with the modifier names.
 */
#include "resources/strings/foundation.h"
#include "settings/KeyNames.h"

#include "settings/Accel.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

namespace {

// Joins the names in table order, so that a single comparison covers both spelling and order.
std::wstring JoinedNames(const CNamedWords& names)
{
    std::wstring joined;
    for (const auto& name : names)
        joined += (joined.empty() ? L"" : L", ") + name->m_name;
    return joined;
}

TEST(KeyNamesTest, TheTableNamesEveryKeyAShortcutMayUse)
{
    const CNamedWords& names = GetKeyNames();
    ASSERT_EQ(183u, names.size());
    EXPECT_EQ(L"Back", names.front()->m_name);
    EXPECT_EQ(8, names.front()->m_value);
    EXPECT_EQ(L"OemClear", names.back()->m_name);
    EXPECT_EQ(254, names.back()->m_value);
    for (const auto& name : names) {
        // Codes below 8, which include the mouse buttons, and the general Shift, Ctrl and Alt
        // codes 0x10 to 0x12 must stay out of the table. The separate left and right codes, such
        // as Lshift, are in it.
        EXPECT_FALSE(name->m_value < 8 || (name->m_value >= VK_SHIFT && name->m_value <= VK_MENU)) << name->m_value;
    }
    EXPECT_EQ(
        L"Back, Tab, Clear, Return, Pause, CapsLock, Kana, Junja, Final, Kanji, Escape, Convert, Nonconvert, Accept, "
        L"Modechange, Space, PageUp, PageDn, End, Home, Left, Up, Right, Down, Select, Print, Execute, Snapshot, "
        L"Insert, Delete, Help, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, "
        L"T, U, V, W, X, Y, Z, Lwin, Rwin, Apps, Sleep, Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, "
        L"Numpad6, Numpad7, Numpad8, Numpad9, Multiply, Add, Separator, Subtract, Decimal, Divide, F1, F2, F3, F4, "
        L"F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24, Numlock, "
        L"Scroll, OemNecEqual, OemFjMasshou, OemFjTouroku, OemFjLoya, OemFjRoya, Lshift, Rshift, Lcontrol, Rcontrol, "
        L"Lmenu, Rmenu, BrowserBack, BrowserForward, BrowserRefresh, BrowserStop, BrowserSearch, BrowserFavorites, "
        L"BrowserHome, VolumeMute, VolumeDown, VolumeUp, MediaNextTrack, MediaPrevTrack, MediaStop, MediaPlayPause, "
        L"LaunchMail, LaunchMediaSelect, LaunchApp1, LaunchApp2, Oem1, OemPlus, OemComma, OemMinus, OemPeriod, Oem2, "
        L"Oem3, Oem4, Oem5, Oem6, Oem7, Oem8, OemAx, Oem102, IcoHelp, Ico00, Processkey, IcoClear, Packet, OemReset, "
        L"OemJump, OemPa1, OemPa2, OemPa3, OemWsctrl, OemCusel, OemAttn, OemFinish, OemCopy, OemAuto, OemEnlw, "
        L"OemBacktab, Attn, Crsel, Exsel, Ereof, Play, Zoom, Noname, Pa1, OemClear",
        JoinedNames(names));
}

TEST(KeyNamesTest, SymbolsAndHexadecimalForTheRest)
{
    EXPECT_EQ(L"SHIFT", VirtualKeyToName(VK_SHIFT));
    EXPECT_EQ(L"LBUTTON", VirtualKeyToName(VK_LBUTTON));
    // The symbol, not the friendly name: the same key is called PageUp in the table.
    EXPECT_EQ(L"PRIOR", VirtualKeyToName(VK_PRIOR));
    EXPECT_EQ(L"OEM_NEC_EQUAL", VirtualKeyToName(0x92));
    // Hexadecimal digits are padded with spaces to four places, so 0x3A becomes two spaces and 3a.
    EXPECT_EQ(L"0x  3a", VirtualKeyToName(0x3A));
    EXPECT_EQ(L"0x   0", VirtualKeyToName(0));
    EXPECT_EQ(L"0x  ff", VirtualKeyToName(0xFF));
    // Codes above 255 make VirtualKeyToName throw, while KeyCodeToName formats the same 256 as
    // hexadecimal.
    EXPECT_EQ(IDS_UNKNOWN_VALUE, fvt_test::ThrownId([] { VirtualKeyToName(256); }));
    EXPECT_EQ(L"0x 100", KeyCodeToName(256));
}

TEST(KeyNamesTest, KeyTextsJoinModifiersAndName)
{
    // Modifiers come in the order Ctrl, Alt, Shift, whatever the order of the flags, and FNOINVERT
    // adds no text. The name comes from the table if it has one (PageUp), otherwise from the
    // symbol (SHIFT), otherwise from the hexadecimal code. Without FVIRTKEY the key is a
    // character, so 'A' reads as A either way. 0x1234 fills all four places and therefore shows no
    // padding.
    const struct
    {
        BYTE fVirt;
        WORD key;
        const wchar_t* text;
    } cases[] = {
        {FVIRTKEY | FCONTROL | FALT | FSHIFT | FNOINVERT, VK_PRIOR, L"Ctrl+Alt+Shift+PageUp"},
        {FVIRTKEY, VK_PRIOR, L"PageUp"},
        {FVIRTKEY | FSHIFT, VK_DELETE, L"Shift+Delete"},
        {FVIRTKEY, VK_SHIFT, L"SHIFT"},
        {FVIRTKEY, VK_MBUTTON, L"MBUTTON"},
        {FVIRTKEY, 0x3A, L"0x  3a"},
        {FCONTROL, 'A', L"Ctrl+A"},
        {FVIRTKEY | FALT, 'A', L"Alt+A"},
        // A code no keyboard has, read from a damaged settings file.
        {FVIRTKEY | FCONTROL, 0x1234, L"Ctrl+0x1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key);
        // The command id 1 is only a filler; the text depends on the flags and the key.
        EXPECT_EQ(c.text, CAccel(c.fVirt, c.key, 1).GetKeyText());
    }
}

}  // namespace
