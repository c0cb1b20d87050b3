/*
 * Decides from virtual-key ranges and modifier bits which keys a focused control keeps. The edit,
 * list, tree and menu bar sets extend IsCharacterKey, the combo set extends the edit set, and
 * CIsInputKey::IsInputKey picks between combo and edit by the class of the focused window and its
 * parent.
 */
#include "uikit/windows/InputKey.h"

namespace {

bool InRange(UINT key, UINT first, UINT last)
{
    return first <= key && key <= last;
}

bool IsCursorKey(UINT key)
{
    // The range holds End, Home and the four arrows; Page Up and Page Down lie just below it and
    // stay out.
    return InRange(key, VK_END, VK_DOWN);
}

}  // namespace

bool IsCharacterKey(UINT key, UINT modifiers)
{
    if (modifiers != 0 && modifiers != MODIFIER_SHIFT)
        return false;
    return InRange(key, '0', '9') || InRange(key, 'A', 'Z') || InRange(key, VK_NUMPAD0, VK_DIVIDE)
           || InRange(key, VK_OEM_1, 0xE4);
}

bool IsEditInputKey(UINT key, UINT modifiers)
{
    if (IsCharacterKey(key, modifiers))
        return true;
    switch (key) {
    case VK_BACK:
    case VK_RETURN:
    case VK_SPACE:
    case VK_DELETE:
        return true;
    // Plain and shifted letters returned above, so only the Ctrl combination is decided here:
    // Ctrl+C is kept, Ctrl+Shift+C is not.
    case 'A':
    case 'C':
    case 'V':
    case 'X':
        return modifiers == MODIFIER_CTRL;
    default:
        return IsCursorKey(key);
    }
}

bool IsComboInputKey(UINT key, UINT modifiers)
{
    // Alt+F4 is left to close the window.
    if (key == VK_F4)
        return modifiers != MODIFIER_ALT;
    return IsEditInputKey(key, modifiers);
}

bool IsListInputKey(UINT key, UINT modifiers)
{
    if (IsCharacterKey(key, modifiers))
        return true;
    // The plain keypad plus lies in the character range and returned above; this adds it with Ctrl
    // alone.
    if (key == VK_ADD)
        return modifiers == MODIFIER_CTRL;
    if (key == VK_BACK || key == VK_SPACE || IsCursorKey(key))
        return !(modifiers & MODIFIER_ALT);
    return false;
}

bool IsTreeInputKey(UINT key, UINT modifiers)
{
    return IsCharacterKey(key, modifiers) || key == VK_BACK || IsCursorKey(key);
}

bool IsMenuBarInputKey(UINT key, UINT modifiers)
{
    return IsCharacterKey(key, modifiers) || key == VK_BACK || key == VK_RETURN || key == VK_MENU
           || key == VK_ESCAPE || IsCursorKey(key);
}

bool CIsInputKey::IsInputKey(UINT key, UINT modifiers)
{
    const HWND focus = ::GetFocus();
    std::wstring className;
    if (!GetClassNameString(focus, className))
        return false;
    if (IsWindowClass(focus, L"Edit")) {
        const HWND parent = ::GetParent(focus);
        if (parent && (IsWindowClass(parent, L"ComboBox") || IsWindowClass(parent, L"ComboBoxEx32")))
            return IsComboInputKey(key, modifiers);
        return IsEditInputKey(key, modifiers);
    }
    if (IsWindowClass(focus, L"Button"))
        return key == VK_SPACE;
    return false;
}
