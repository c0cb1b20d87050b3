/*
 * Turns a menu handle into a list of items and answers the questions that keyboard and mouse
 * handling ask of it. Import fills the list in menu order, splitting each string into text,
 * shortcut and mnemonic. Step, FindMnemonic and HitTest then work on indexes into that list;
 * HitTest also needs the rectangles, which the layout code sets after Import.
 */
#include "uikit/menus/MenuItem.h"

#include <cwctype>

namespace Gdiplus {

void CMenuItem::SetMenuString(const std::wstring& menuString)
{
    const size_t tab = menuString.find(L'\t');
    if (tab == std::wstring::npos) {
        SetText(menuString);
        m_shortcut.clear();
        return;
    }
    SetText(menuString.substr(0, tab));
    m_shortcut = menuString.substr(tab);
}

void CMenuItem::SetText(const std::wstring& text)
{
    m_text = text;
    const size_t amp = text.find(L'&');
    // "Save &As" gives 'A'; an ampersand at the very end has no character after it and gives 0,
    // which matches no key.
    m_mnemonic = amp == std::wstring::npos || amp + 1 >= text.size() ? 0 : text[amp + 1];
}

bool CMenuItem::MatchesKey(UINT key) const
{
    const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    return letterOrDigit && m_mnemonic && static_cast<UINT>(std::towupper(m_mnemonic)) == key;
}

void CMenuItems::Import(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    clear();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<CMenuItem>();
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_ID | MIIM_STATE;
        if (::GetMenuItemInfoW(menu, i, TRUE, &info)) {
            item->m_type = info.fType;
            item->m_state = info.fState;
            item->m_id = info.wID;
            item->m_subMenu = info.hSubMenu;
        }
        if (!item->IsSeparator()) {
            const int length = ::GetMenuStringW(menu, i, nullptr, 0, MF_BYPOSITION);
            if (length > 0) {
                std::wstring text(static_cast<size_t>(length) + 1, L'\0');
                text.resize(::GetMenuStringW(menu, i, text.data(), length + 1, MF_BYPOSITION));
                item->SetMenuString(text);
            }
        }
        // Added even when its information could not be read, so an index in the list stays equal
        // to the position in the menu.
        push_back(item);
    }
}

int CMenuItems::Step(int current, int n) const
{
    const int count = static_cast<int>(size());
    bool any = false;
    for (const auto& item : *this)
        any = any || !item->IsSeparator();
    // Separators don't use up a step below, so a list of nothing else would keep that loop running
    // for ever.
    if (n == 0 || !any)
        return current;
    const int direction = n > 0 ? 1 : -1;
    int at = current;
    // With no valid current item, start at the far end so that the first step wraps: of 5 items,
    // -1 going forward starts at 4 and lands on 0.
    if (at < 0 || at >= count)
        at = direction > 0 ? count - 1 : 0;
    for (int steps = n > 0 ? n : -n; steps > 0;) {
        // Adding count keeps the dividend from going negative: from 0 backwards among 5 items, (0
        // - 1 + 5) % 5 is 4.
        at = (at + direction + count) % count;
        if (!(*this)[at]->IsSeparator())
            --steps;
    }
    return at;
}

std::vector<int> CMenuItems::FindMnemonic(UINT key) const
{
    std::vector<int> found;
    for (size_t i = 0; i < size(); ++i) {
        const CMenuItem& item = *(*this)[i];
        if (!item.IsDisabled() && item.MatchesKey(key))
            found.push_back(static_cast<int>(i));
    }
    return found;
}

int CMenuItems::HitTest(POINT point) const
{
    for (size_t i = 0; i < size(); ++i) {
        if (::PtInRect(&(*this)[i]->m_rect, point))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Gdiplus
