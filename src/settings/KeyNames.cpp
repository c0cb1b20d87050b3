/*
 * Turns virtual-key codes into text in two separate forms. The table of display names is filled
 * once from VirtualKeySymbols: each symbol is either swapped for a fixed name or recased, then
 * stored with its code. The other form returns the raw symbol, or a hexadecimal text when there is
 * none, and does not consult that table. The same key can therefore read differently: VK_PRIOR is
 * "PageUp" in the first form and "PRIOR" in the second.
 */
#include "settings/KeyNames.h"

#include "foundation/ErrorGuard.h"

#include <cwchar>
#include <cwctype>
#include <iterator>

namespace {

// Shift, Ctrl and Alt are modifiers, never keys of their own.
bool IsModifierCode(UINT code)
{
    // Matches the side-neutral codes; VK_LSHIFT and its siblings are codes of their own and do get
    // display names ("Lshift").
    return code == VK_SHIFT || code == VK_CONTROL || code == VK_MENU;
}

// Covers the keys whose recased symbols would read "Capital", "Prior" and "Next". Null tells
// GetVirtualKeyNames to derive the name from the symbol instead.
const wchar_t* RenamedKey(UINT code)
{
    switch (code) {
    case VK_CAPITAL:
        return L"CapsLock";
    case VK_PRIOR:
        return L"PageUp";
    case VK_NEXT:
        return L"PageDn";
    default:
        return nullptr;
    }
}

// "BROWSER_BACK" gives "BrowserBack", "NUMPAD0" "Numpad0": a letter that
// begins a word is upper case, the letters after it lower case; "_" and
// any other character end a word.
std::wstring ToDisplayName(const wchar_t* symbol)
{
    std::wstring name;
    bool wordStart = true;
    for (const wchar_t* c = symbol; *c; ++c) {
        // The underscore is dropped and only marks the break, so "OEM_PLUS" becomes "OemPlus".
        if (*c == L'_') {
            wordStart = true;
        } else if (std::iswalpha(*c)) {
            name += wordStart ? static_cast<wchar_t>(std::towupper(*c)) : static_cast<wchar_t>(std::towlower(*c));
            wordStart = false;
        } else {
            // Digits are copied as they are, so "OEM_102" becomes "Oem102".
            name += *c;
            wordStart = true;
        }
    }
    return name;
}

// Built during static initialisation, so that the table is complete before
// the first window can ask for it.
[[maybe_unused]] const CNamedWords& g_keyNames = GetKeyNames();

}  // namespace

// Indexed by the code itself; the comment on each row is the code of its first entry, so entries
// must keep their positions. A code without a name holds an empty text, not null, because the
// readers look at the first character without checking the pointer.
const wchar_t* const VirtualKeySymbols[256] = {
    /* 00 */ L"", L"LBUTTON", L"RBUTTON", L"CANCEL", L"MBUTTON", L"XBUTTON1", L"XBUTTON2", L"",
    /* 08 */ L"BACK", L"TAB", L"", L"", L"CLEAR", L"RETURN", L"", L"",
    /* 10 */ L"SHIFT", L"CONTROL", L"MENU", L"PAUSE", L"CAPITAL", L"KANA", L"", L"JUNJA",
    /* 18 */ L"FINAL", L"KANJI", L"", L"ESCAPE", L"CONVERT", L"NONCONVERT", L"ACCEPT", L"MODECHANGE",
    /* 20 */ L"SPACE", L"PRIOR", L"NEXT", L"END", L"HOME", L"LEFT", L"UP", L"RIGHT",
    /* 28 */ L"DOWN", L"SELECT", L"PRINT", L"EXECUTE", L"SNAPSHOT", L"INSERT", L"DELETE", L"HELP",
    /* 30 */ L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7",
    /* 38 */ L"8", L"9", L"", L"", L"", L"", L"", L"",
    /* 40 */ L"", L"A", L"B", L"C", L"D", L"E", L"F", L"G",
    /* 48 */ L"H", L"I", L"J", L"K", L"L", L"M", L"N", L"O",
    /* 50 */ L"P", L"Q", L"R", L"S", L"T", L"U", L"V", L"W",
    /* 58 */ L"X", L"Y", L"Z", L"LWIN", L"RWIN", L"APPS", L"", L"SLEEP",
    /* 60 */ L"NUMPAD0", L"NUMPAD1", L"NUMPAD2", L"NUMPAD3", L"NUMPAD4", L"NUMPAD5", L"NUMPAD6", L"NUMPAD7",
    /* 68 */ L"NUMPAD8", L"NUMPAD9", L"MULTIPLY", L"ADD", L"SEPARATOR", L"SUBTRACT", L"DECIMAL", L"DIVIDE",
    /* 70 */ L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7", L"F8",
    /* 78 */ L"F9", L"F10", L"F11", L"F12", L"F13", L"F14", L"F15", L"F16",
    /* 80 */ L"F17", L"F18", L"F19", L"F20", L"F21", L"F22", L"F23", L"F24",
    /* 88 */ L"", L"", L"", L"", L"", L"", L"", L"",
    /* 90 */ L"NUMLOCK", L"SCROLL", L"OEM_NEC_EQUAL", L"OEM_FJ_MASSHOU", L"OEM_FJ_TOUROKU", L"OEM_FJ_LOYA", L"OEM_FJ_ROYA", L"",
    /* 98 */ L"", L"", L"", L"", L"", L"", L"", L"",
    /* A0 */ L"LSHIFT", L"RSHIFT", L"LCONTROL", L"RCONTROL", L"LMENU", L"RMENU", L"BROWSER_BACK", L"BROWSER_FORWARD",
    /* A8 */ L"BROWSER_REFRESH", L"BROWSER_STOP", L"BROWSER_SEARCH", L"BROWSER_FAVORITES", L"BROWSER_HOME", L"VOLUME_MUTE", L"VOLUME_DOWN", L"VOLUME_UP",
    /* B0 */ L"MEDIA_NEXT_TRACK", L"MEDIA_PREV_TRACK", L"MEDIA_STOP", L"MEDIA_PLAY_PAUSE", L"LAUNCH_MAIL", L"LAUNCH_MEDIA_SELECT", L"LAUNCH_APP1", L"LAUNCH_APP2",
    /* B8 */ L"", L"", L"OEM_1", L"OEM_PLUS", L"OEM_COMMA", L"OEM_MINUS", L"OEM_PERIOD", L"OEM_2",
    /* C0 */ L"OEM_3", L"", L"", L"", L"", L"", L"", L"",
    /* C8 */ L"", L"", L"", L"", L"", L"", L"", L"",
    /* D0 */ L"", L"", L"", L"", L"", L"", L"", L"",
    /* D8 */ L"", L"", L"", L"OEM_4", L"OEM_5", L"OEM_6", L"OEM_7", L"OEM_8",
    /* E0 */ L"", L"OEM_AX", L"OEM_102", L"ICO_HELP", L"ICO_00", L"PROCESSKEY", L"ICO_CLEAR", L"PACKET",
    /* E8 */ L"", L"OEM_RESET", L"OEM_JUMP", L"OEM_PA1", L"OEM_PA2", L"OEM_PA3", L"OEM_WSCTRL", L"OEM_CUSEL",
    /* F0 */ L"OEM_ATTN", L"OEM_FINISH", L"OEM_COPY", L"OEM_AUTO", L"OEM_ENLW", L"OEM_BACKTAB", L"ATTN", L"CRSEL",
    /* F8 */ L"EXSEL", L"EREOF", L"PLAY", L"ZOOM", L"NONAME", L"PA1", L"OEM_CLEAR", L"",
};

// The first call builds the table and later calls return the same object. That first call can come
// during static initialisation, since VirtualKeySymbols holds only addresses of literals and needs
// no code to run before it is read.
const CNamedWords& GetKeyNames()
{
    static const CNamedWords names = [] {
        CNamedWords built;
        GetVirtualKeyNames(built);
        return built;
    }();
    return names;
}

void GetVirtualKeyNames(CNamedWords& names)
{
    // Starting at VK_BACK (8) leaves out the mouse buttons and VK_CANCEL, which have symbols but
    // lie below it. Entries are appended in code order, and whatever the table already held stays.
    for (UINT code = VK_BACK; code <= 0xFF; ++code) {
        const wchar_t* symbol = VirtualKeySymbols[code];
        if (!*symbol || IsModifierCode(code))
            continue;
        const wchar_t* renamed = RenamedKey(code);
        AddKeyName(names, renamed ? renamed : ToDisplayName(symbol), static_cast<WORD>(code));
    }
}

void AddKeyName(CNamedWords& names, const std::wstring& text, WORD code)
{
    names.push_back(std::make_shared<CNamedWord>(text, code));
}

std::wstring VirtualKeyToName(UINT code)
{
    // Checked here because KeyCodeToName would not fail: it would turn 300 into "0x 12c".
    if (code > 0xFF)
        ThrowUnknownValue(L"VK", ToDecString(code));
    return KeyCodeToName(code);
}

std::wstring KeyCodeToName(UINT code)
{
    // The range test must come first, as it keeps a larger code from indexing past the 256
    // entries.
    if (code <= 0xFF && *VirtualKeySymbols[code])
        return VirtualKeySymbols[code];
    wchar_t text[16] = {};
    // Four is a minimum width filled with spaces, so larger codes simply take more digits. The
    // longest text, "0x" with eight digits and the terminator, needs 11 of the 16 characters.
    swprintf(text, std::size(text), L"0x%4x", code);
    return text;
}
