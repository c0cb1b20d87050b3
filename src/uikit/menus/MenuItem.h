#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {

// One item of a menu as the popup menu shows it, read from the menu handle.
class CMenuItem
{
public:
    // Text before the first tab; the shortcut from the tab on, tab included.
    void SetMenuString(const std::wstring& menuString);
    // Also takes the mnemonic: the character after the first ampersand.
    void SetText(const std::wstring& text);

    bool IsSeparator() const { return (m_type & MFT_SEPARATOR) != 0; }
    bool IsDisabled() const { return (m_state & (MFS_GRAYED | MFS_DISABLED)) != 0; }
    // Letter and digit keys only: their key codes are the upper-case
    // characters, every other key code names something else (0x2E Delete).
    bool MatchesKey(UINT key) const;

    RECT m_rect{};
    std::wstring m_text;
    std::wstring m_shortcut;
    wchar_t m_mnemonic = 0;
    UINT m_type = 0;
    UINT m_state = 0;
    UINT m_id = 0;
    HMENU m_subMenu = nullptr;
};

class CMenuItems : public std::vector<std::shared_ptr<CMenuItem>>
{
public:
    // Reads every item of the menu anew.
    void Import(HMENU menu);
    // The index n items on from current (backwards when negative), wrapping
    // and skipping separators; current when only separators are there.
    int Step(int current, int n) const;
    // Enabled items whose mnemonic answers the key, in menu order.
    std::vector<int> FindMnemonic(UINT key) const;
    // The first item whose rectangle holds the point, -1 for none.
    int HitTest(POINT point) const;
};

}  // namespace Gdiplus
