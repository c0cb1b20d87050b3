#include "app/CommandSlots.h"
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"

#include "app/CommandBar.h"
#include "app/DialogRunners.h"
#include "app/MainFrame.h"
#include "commands/table/CommandTable.h"
#include "settings/Setting.h"
#include "shell/TextLink.h"
#include "uikit/menus/BookmarkMenu.h"
#include "uikit/menus/PopupMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using commands_test::CPictureTree;
using commands_test::CProgramBed;

constexpr int kBookmarkPopup = 6;

// The bed on folder a, with a bookmark folder holding a shortcut to c02.png
// and text links to folder d with and without the trailing backslash.
class BookmarkCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_bed.Root() + L"\\bookmarks";
        commands_test::MakeFolder(m_folder);
        commands_test::WriteShortcut(m_folder + L"\\ToC2.lnk", m_tree.c + L"\\c02.png");
        WriteTextLinkFile(m_folder + L"\\ToD.txtlnk", m_tree.d + L"\\");
        WriteTextLinkFile(m_folder + L"\\DInC.txtlnk", m_tree.d);
        ASSERT_TRUE(m_bed.StartAt(m_tree.a));
        m_bed.Setting().System.BookmarkPath = m_folder;
        m_bed.Msg().Clear();
    }
    void TearDown() override { fvt::GetDialogRunners() = m_previousRunners; }

    HMENU Popup() { return ::GetSubMenu(m_bed.Frame().GetCommandBar()->GetMenu(), kBookmarkPopup); }

    // Opens the popup as the frame does, then finds the item with the text.
    UINT IdOf(const std::wstring& text)
    {
        m_bed.Table().RunSlot(fvt::kBookmarkMenuSlot);
        const HMENU popup = Popup();
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
            wchar_t buffer[128] = {};
            ::GetMenuStringW(popup, static_cast<UINT>(i), buffer, 128, MF_BYPOSITION);
            if (text == buffer)
                return ::GetMenuItemID(popup, i);
        }
        ADD_FAILURE() << "no bookmark item";
        return 0;
    }

    // A menu choice released with the right button.
    void RightChoose(UINT id)
    {
        m_bed.Frame().GetCommandBar()->GetPopupMenu()->m_rightButtonChosen = true;
        m_bed.Command(id);
    }

    CProgramBed m_bed;
    CPictureTree m_tree{m_bed.Root()};
    std::wstring m_folder;
    fvt::CDialogRunners m_previousRunners = fvt::GetDialogRunners();
};

TEST_F(BookmarkCommandTest, TheOpeningListsTheFolderAboveTheFixedItemOnce)
{
    m_bed.Table().RunSlot(fvt::kBookmarkMenuSlot);
    const int first = ::GetMenuItemCount(Popup());
    const UINT add = IdOf(L"&Add…");
    // Three bookmarks, a separator, "Add" and the fixed "Open by explorer".
    EXPECT_EQ(6, first);
    EXPECT_EQ(first, ::GetMenuItemCount(Popup()));
    EXPECT_EQ(UINT{ID_EXPLORER_BOOKMARK}, ::GetMenuItemID(Popup(), first - 1));
    EXPECT_EQ(20004u, add);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(BookmarkCommandTest, LeftChoicesOpenTheBookmarksLocations)
{
    m_bed.Command(IdOf(L"ToC2"));
    EXPECT_EQ(m_tree.c, m_bed.ShownPath());
    EXPECT_EQ(L"c02.png", m_bed.Shown()->m_itemName);

    m_bed.Command(IdOf(L"ToD"));
    EXPECT_EQ(m_tree.d, m_bed.ShownPath());
    EXPECT_EQ(L"", m_bed.Shown()->m_itemName);

    // Without the trailing backslash the folder is an item of its parent.
    m_bed.Command(IdOf(L"DInC"));
    EXPECT_EQ(m_tree.c, m_bed.ShownPath());
    EXPECT_EQ(L"d", m_bed.Shown()->m_itemName);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(BookmarkCommandTest, RightChoiceAndAddRunTheEditorOnTheCurrentPath)
{
    std::vector<fvt::CBookmarkEditRequest> requests;
    fvt::GetDialogRunners().bookmark = [&](HWND, const CSimpleFontSetting&, const fvt::CBookmarkEditRequest& request) {
        requests.push_back(request);
        return static_cast<INT_PTR>(IDCANCEL);
    };
    RightChoose(IdOf(L"ToC2"));
    m_bed.Command(IdOf(L"&Add…"));
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(L"ToC2", requests[0].item->m_name);
    EXPECT_TRUE(requests[1].item->m_isAddEntry);
    // The current path is the shown folder with its focused first picture.
    EXPECT_EQ(m_tree.a + L"\\a01.png", requests[0].target);
    EXPECT_TRUE(requests[0].editAllowed);
    EXPECT_EQ(L"Editing is turned off in the settings", requests[0].disabledText);
    // The right choice opened nothing.
    EXPECT_EQ(m_tree.a, m_bed.ShownPath());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(BookmarkCommandTest, WithoutTheEditorARightChoiceReportsAndChangesNothing)
{
    fvt::GetDialogRunners().bookmark = nullptr;
    const auto before = std::filesystem::last_write_time(m_folder + L"\\ToC2.lnk");
    RightChoose(IdOf(L"ToC2"));
    ASSERT_EQ(std::vector<UINT>{IDS_INTERNAL_ERROR}, m_bed.Msg().m_errors);
    EXPECT_NE(std::wstring::npos, m_bed.Msg().m_errorTexts[0].find(L"not available"));
    EXPECT_EQ(before, std::filesystem::last_write_time(m_folder + L"\\ToC2.lnk"));
    EXPECT_EQ(m_tree.a, m_bed.ShownPath());
}

TEST_F(BookmarkCommandTest, ASeparatorsIdAndAFolderIdAreInternalErrors)
{
    commands_test::MakeFolder(m_folder + L"\\Sub");
    const UINT add = IdOf(L"&Add…");
    // The folder's separator stands just before its "Add".
    m_bed.Command(add - 1);
    ASSERT_EQ(std::vector<UINT>{IDS_INTERNAL_ERROR}, m_bed.Msg().m_errors);
    EXPECT_EQ(L"Internal error\n\nUnknown bookmark id: " + std::to_wstring(add - 1), m_bed.Msg().m_errorTexts[0]);
    m_bed.Msg().Clear();
    // Sub's own slot follows its separator and "Add" and shows no item.
    m_bed.Command(20002);
    ASSERT_EQ(std::vector<UINT>{IDS_INTERNAL_ERROR}, m_bed.Msg().m_errors);
    EXPECT_EQ(L"Internal error\n\nBookmark is a folder id: 20002", m_bed.Msg().m_errorTexts[0]);
    m_bed.Msg().Clear();
    m_bed.Command(ID_BOOKMARK_LAST);
    EXPECT_EQ(L"Internal error\n\nUnknown bookmark id: 29999", m_bed.Msg().m_errorTexts.at(0));
}

}  // namespace
