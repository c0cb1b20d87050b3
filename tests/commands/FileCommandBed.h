#pragma once

#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace fvt {
class CFolderView;
}

namespace commands_test {

// The program over a folder "src" of pictures p01.png, p02.png, ... and an
// empty folder "dst", showing src; the commands run by WM_COMMAND to the
// frame with the keyboard focus where the test puts it.
class FileCommandTest : public ::testing::Test
{
protected:
    explicit FileCommandTest(int pictures = 2);

    void SetUp() override;

    void FocusView();
    // The side panel's active tree, with the keyboard focus.
    fvt::CFolderView& FocusTree();
    fvt::CFolderView& Tree();
    // The tree's item of a path, listed and expanded as needed; null when it
    // did not show up in time.
    HTREEITEM TreeItem(const std::wstring& path);
    // Makes the tree's item of the path its command item (drop-highlighted).
    void PointTreeAt(const std::wstring& path);
    void SelectTargets(const std::vector<size_t>& indices);
    std::vector<size_t> SelectedTargets();
    // The names in a folder, sorted.
    static std::vector<std::wstring> Names(const std::wstring& folder);

    CProgramBed m_bed;
    std::wstring m_src;
    std::wstring m_dst;
    std::vector<std::wstring> m_pictures;
};

}  // namespace commands_test
