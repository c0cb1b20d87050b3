/*
 * Gives the shell tree tests a tree control over a small temporary folder, hosted by a hidden
 * parent window. SetUp writes the files, creates the parent, sets the root and creates the
 * control, in that order. Listings come from a worker and reach the tree when its timer message is
 * handled; the tests send that message themselves through Tick, and the waiting helpers repeat it
 * until the expected state is there. The free functions read paths, labels and button states for
 * comparison.
 */
#pragma once

#include "app/ShellTreeView.h"
#include "app/TreeViewUtil.h"
#include "atl/AtlMsgMap.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fvt_test {

inline CItemIDList ParsePath(const std::wstring& path)
{
    // A failed parse is recorded as a test failure, but the list is still returned and the test
    // goes on with it.
    CItemIDList list;
    EXPECT_EQ(S_OK, list.ParseDisplayName(path));
    return list;
}

inline std::wstring ItemText(HWND tree, HTREEITEM item)
{
    std::wstring text;
    GetTreeItemText(tree, item, text);
    return text;
}

inline std::vector<std::wstring> ChildTexts(CShellTreeView& tree, HTREEITEM item)
{
    std::vector<std::wstring> texts;
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
        texts.push_back(ItemText(tree.m_hWnd, child));
    return texts;
}

inline int ChildCount(CShellTreeView& tree, HTREEITEM item)
{
    // Reads the item's children flag, which controls the expand button: 1 shows it and 0 hides it.
    // It is not the number of child items.
    TVITEMW tvi{};
    tvi.mask = TVIF_HANDLE | TVIF_CHILDREN;
    tvi.hItem = item;
    tree.GetItem(&tvi);
    return tvi.cChildren;
}

// A tree rooted at a fresh folder in a parent that reflects WM_NOTIFY, as
// the side panel does; the parent records the expanded notifications.
class ShellTreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir.WriteFile(L"b\\c\\d\\e\\f\\g.txt", "g");
        m_dir.WriteFile(L"b\\x.txt", "x");
        m_dir.WriteFile(L"a.txt", "a");
        // A folder without contents, for the tests of how a node loses its expand button.
        std::filesystem::create_directories(m_dir.Path() / L"empty");
        m_parent = std::make_unique<CHiddenWindow>([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (msg != WM_NOTIFY)
                return false;
            const auto* header = reinterpret_cast<NMHDR*>(lParam);
            // Recorded before the notification is reflected to the tree, so the list holds the
            // action as the control sent it.
            if (header->code == TVN_ITEMEXPANDEDW)
                m_expandedActions.push_back(reinterpret_cast<NMTREEVIEWW*>(lParam)->action);
            BOOL handled = TRUE;
            result = ATL::ReflectNotifications(m_parent->Handle(), msg, wParam, lParam, handled);
            return handled != FALSE;
        });
        // The root has to be set before the window is created, since the root item is read right
        // after Create.
        m_tree.SetRoot(m_dir.Path().wstring());
        RECT rect{0, 0, 300, 220};
        const DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;
        // The last argument is the control id. A test that builds its own WM_NOTIFY must use the
        // same id, 1.
        ASSERT_TRUE(m_tree.Create(m_parent->Handle(), rect, nullptr, style, 0, 1u));
        m_root = m_tree.GetRootItem();
        ASSERT_NE(nullptr, m_root);
    }

    void TearDown() override
    {
        // A test may already have destroyed the window itself.
        if (m_tree.m_hWnd)
            m_tree.DestroyWindow();
    }

    // Sent directly, so the timer's work is done when the call returns and no real timer has to
    // elapse.
    void Tick() { ::SendMessageW(m_tree.m_hWnd, WM_TIMER, 1, 0); }

    // Ticks until the item is listed and its listing applied.
    bool WaitListed(HTREEITEM item)
    {
        return PollUntil([&] {
            Tick();
            const CShellTreeData* node = m_tree.GetNode(item);
            // LISTED alone is not enough: it stays set from an earlier listing while a new one is
            // requested. The empty queue shows that no finished result still waits to be applied.
            return node && node->Has(CShellTreeData::LISTED) && !node->Has(CShellTreeData::LIST_REQUESTED)
                   && m_tree.GetThread().GetFinished().GetCount() == 0;
        });
    }

    void ExpandAndListRoot()
    {
        m_tree.Expand(m_root, TVE_EXPAND);
        // Plans the work at once instead of leaving it to a later tick.
        m_tree.GetThread().Replan();
        ASSERT_TRUE(WaitListed(m_root));
    }

    // Ticks until the parent shows a child of that text.
    bool TickUntilChild(HTREEITEM parent, const std::wstring& text)
    {
        return PollUntil([&] {
            Tick();
            return Child(parent, text) != nullptr;
        });
    }

    HTREEITEM Child(HTREEITEM parent, const std::wstring& text)
    {
        // Looks only at items that exist now, and neither expands nor lists anything.
        for (HTREEITEM child = m_tree.GetChildItem(parent); child; child = m_tree.GetNextSiblingItem(child)) {
            if (ItemText(m_tree.m_hWnd, child) == text)
                return child;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the tree goes before its parent window and the
    // folder goes last.
    CTempDir m_dir;
    std::unique_ptr<CHiddenWindow> m_parent;
    CShellTreeView m_tree;
    HTREEITEM m_root = nullptr;
    std::vector<UINT> m_expandedActions;
};

}  // namespace fvt_test
