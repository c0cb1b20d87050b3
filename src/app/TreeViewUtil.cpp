/*
 * Helpers that question a tree control by messages, for an item's whole text and for ancestry.
 */
#include "app/TreeViewUtil.h"

#include <vector>

bool GetTreeItemText(HWND tree, HTREEITEM item, std::wstring& text)
{
    std::vector<wchar_t> buffer(256);
    for (;;) {
        buffer[0] = L'\0';
        TVITEMW tvi{};
        tvi.mask = TVIF_HANDLE | TVIF_TEXT;
        tvi.hItem = item;
        tvi.pszText = buffer.data();
        tvi.cchTextMax = static_cast<int>(buffer.size());
        if (!::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi)))
            return false;
        // The control may hand back its own buffer instead of filling ours.
        const wchar_t* got = tvi.pszText ? tvi.pszText : buffer.data();
        const size_t length = wcsnlen(got, buffer.size());
        // A text that fills the buffer may have been cut, so it is read again at twice the size:
        // 255 characters in the first 256 already count as full, and 512 are tried.
        if (length < buffer.size() - 1) {
            text.assign(got, length);
            return true;
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

bool IsAncestorItem(HWND tree, HTREEITEM a, HTREEITEM b)
{
    // Tested before the root case, so two null items are not ancestor and descendant.
    if (a == b)
        return false;
    if (!a || a == TVI_ROOT)
        return true;
    // Climbs from b parent by parent; a null b ends at once with false.
    for (HTREEITEM item = b; item;) {
        item = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
        if (item == a)
            return true;
    }
    return false;
}
