#pragma once

#include "uikit/windows/WindowUtil.h"

#include <windows.h>

// The key sets of focused controls: whether a key (with MODIFIER_ bits)
// belongs to the control rather than to the shortcut keys. Every set takes
// the character keys (digits, letters, keypad, OEM punctuation) with no
// modifier or Shift alone.
bool IsCharacterKey(UINT key, UINT modifiers);
bool IsEditInputKey(UINT key, UINT modifiers);
bool IsComboInputKey(UINT key, UINT modifiers);
bool IsListInputKey(UINT key, UINT modifiers);
bool IsTreeInputKey(UINT key, UINT modifiers);
bool IsMenuBarInputKey(UINT key, UINT modifiers);

// A window that claims keys for its focused child controls. The main
// frame's filter asks the first implementer whose IsOwnWindow holds for the
// focused window, before shortcut keys are translated.
class CIsInputKey
{
public:
    virtual bool IsOwnWindow(HWND focus) = 0;
    // By the focused control's class: an edit (the combo set inside a
    // combo box), a button only Space, anything else nothing.
    virtual bool IsInputKey(UINT key, UINT modifiers);

protected:
    // Implementers are windows that own their lifetime.
    ~CIsInputKey() = default;
};

// The focused window is T's window or inside it.
template <class T>
class CIsInputKeyImpl : public CIsInputKey
{
public:
    bool IsOwnWindow(HWND focus) override { return IsSameOrChildWindow(static_cast<T*>(this)->m_hWnd, focus); }

protected:
    ~CIsInputKeyImpl() = default;
};
