/*
 * Builds the source and destination folders, starts the program on the source, and gives the tests
 * access to the view's selection and the side panel's tree. The folders and pictures are made in
 * the constructor, before SetUp starts the program on them. Tree lookups go from a path through an
 * item ID list to an HTREEITEM, which can then be made the drop target.
 */
#include "FileCommandBed.h"

#include "app/FolderView.h"
#include "app/MainFrame.h"
#include "app/SidePanel.h"
#include "app/SideTab.h"
#include "document/TargetList.h"
#include "shell/ItemIDList.h"
#include "view/MainView.h"

#include <algorithm>
#include <filesystem>

namespace commands_test {

// The members are initialized in declaration order: the bed's root comes before the paths, and
// m_src before the pictures written into it.
FileCommandTest::FileCommandTest(int pictures)
    : m_src(m_bed.Root() + L"\\src"), m_dst(m_bed.Root() + L"\\dst"), m_pictures(WritePictures(m_src, pictures))
{
    MakeFolder(m_dst);
}

void FileCommandTest::SetUp()
{
    ASSERT_TRUE(m_bed.StartAt(m_src));
    m_bed.Msg().Clear();
    FocusView();
}

void FileCommandTest::FocusView()
{
    ::SetFocus(m_bed.View().m_hWnd);
}

fvt::CFolderView& FileCommandTest::Tree()
{
    fvt::CFolderView* tree = m_bed.Frame().GetSidePanel()->GetSideTab().GetActiveTreeView();
    if (!tree)
        throw std::runtime_error("the side panel shows no tree");
    return *tree;
}

fvt::CFolderView& FileCommandTest::FocusTree()
{
    fvt::CFolderView& tree = Tree();
    ::SetFocus(tree.m_hWnd);
    return tree;
}

HTREEITEM FileCommandTest::TreeItem(const std::wstring& path)
{
    CItemIDList list;
    if (FAILED(list.ParseDisplayName(path)))
        return nullptr;
    HTREEITEM item = nullptr;
    // Expansion is tried again until it yields an item or the wait gives up, in which case item is
    // still null.
    CProgramBed::WaitFor([&] {
        item = Tree().ExpandToIDList(list);
        return item != nullptr;
    });
    return item;
}

void FileCommandTest::PointTreeAt(const std::wstring& path)
{
    const HTREEITEM item = TreeItem(path);
    ASSERT_NE(nullptr, item) << "no tree item for " << std::string(path.begin(), path.end());
    Tree().SelectDropTarget(item);
}

void FileCommandTest::SelectTargets(const std::vector<size_t>& indices)
{
    const fvt::CTargets& targets = m_bed.View().GetShownTargets();
    fvt::ClearTargetSelection(targets);
    fvt::SetTargetSelection(targets, indices);
}

std::vector<size_t> FileCommandTest::SelectedTargets()
{
    std::vector<size_t> indices;
    fvt::GetSelectedTargetIndices(m_bed.View().GetShownTargets(), indices);
    return indices;
}

std::vector<std::wstring> FileCommandTest::Names(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    std::error_code ec;
    // With an error code passed, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace commands_test
