/*
 * Recognises the popup menu's windows by an exact match of class names; a window whose class name
 * can't be read doesn't count.
 */
#include "uikit/menus/CommandBarCtrl.h"

#include "uikit/windows/WindowUtil.h"

namespace qzr {

bool IsPopupMenuWindow(HWND window)
{
    std::wstring name;
    return GetClassNameString(window, name) && name == CPopupMenu::GetWndClassInfo().m_wc.lpszClassName;
}

}  // namespace qzr
