#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

// The item's text, however long: true when the control returned it.
bool GetTreeItemText(HWND tree, HTREEITEM item, std::wstring& text);

// a is b's ancestor: none and TVI_ROOT are everyone's, an item is not its own.
bool IsAncestorItem(HWND tree, HTREEITEM a, HTREEITEM b);

// Holds a flag true for a scope, also when it is left by an exception.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};
