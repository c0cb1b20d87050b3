/*
 * Tests the commands that add favorites, using the shell's real folder browser. The browser keeps
 * the UI thread busy inside Command, so a test first creates a CFolderBrowserAnswer, whose own
 * thread waits for the browser, notes its texts and answers it. Once Command returns, the test
 * calls Wait and then looks at the shortcuts, the errors and the remembered start folder. The
 * title text has a separate test that needs neither browser nor bed.
 */
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"

#include "app/TreeViewUtil.h"
#include "commands/menus/CommandAddFavorite.h"
#include "commands/table/CommandTable.h"
#include "settings/Setting.h"
#include "uikit/windows/WindowUtil.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using commands_test::CProgramBed;

// Answers the shell's folder browser that the UI thread is about to show,
// from a thread of its own (the browser's loop runs on the UI thread): it
// notes the texts the browser shows, then picks the folder and confirms,
// or cancels without one. Given up after 20 seconds.
class CFolderBrowserAnswer
{
public:
    CFolderBrowserAnswer(DWORD uiThreadId, std::wstring folder)
        : m_uiThreadId(uiThreadId), m_folder(std::move(folder)), m_thread([this] { Run(); })
    {
    }
    // Destroying a thread that was not joined ends the program, so a test that stops before its
    // own Wait is covered here.
    ~CFolderBrowserAnswer() { Wait(); }

    // False when no browser came in time or the folder was not in its tree. Read m_texts only
    // after this call, since the thread may write to it until it is joined. A second call just
    // returns the result.
    bool Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_answered;
    }

    // Every child text of the browser, read before it was answered.
    std::vector<std::wstring> m_texts;

private:
    // The shown browser and its tree; the browser shows itself only once
    // its tree is filled.
    HWND FindBrowser(HWND& tree) const
    {
        CWindowCollector windows;
        windows.CollectThreadWindows(m_uiThreadId);
        for (const HWND window : windows.m_windows) {
            // This is the window class of ordinary Windows dialogs, message boxes included, so the
            // search for a tree child below is what singles out the browser.
            if (!IsWindowClass(window, L"#32770") || !::IsWindowVisible(window))
                continue;
            CWindowCollector children;
            children.CollectChildWindows(window);
            for (const HWND child : children.m_windows) {
                if (IsWindowClass(child, WC_TREEVIEWW)) {
                    tree = child;
                    return window;
                }
            }
        }
        return nullptr;
    }

    // Picks the folder as a click on its item does: the browser shows the
    // chosen root as the tree's top item, the folder as one of its children.
    bool Select(HWND tree) const
    {
        // Gives "chosen" for a path ending in "\\chosen". Without a backslash the search returns
        // npos, and npos + 1 wraps to 0, which keeps the whole string.
        const std::wstring name = m_folder.substr(m_folder.find_last_of(L'\\') + 1);
        const HTREEITEM root = TreeView_GetRoot(tree);
        if (!root)
            return false;
        // The tree may fill in child items only when their parent is expanded, so this comes
        // before the search.
        TreeView_Expand(tree, root, TVE_EXPAND);
        for (HTREEITEM child = TreeView_GetChild(tree, root); child; child = TreeView_GetNextSibling(tree, child)) {
            std::wstring text;
            // The selection is read back because a tree can refuse a change.
            if (GetTreeItemText(tree, child, text) && text == name)
                return TreeView_SelectItem(tree, child) && TreeView_GetSelection(tree) == child;
        }
        return false;
    }

    void Run()
    {
        // A steady clock keeps the time limit right even when the system time is changed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        HWND browser = nullptr;
        HWND tree = nullptr;
        while (!browser && std::chrono::steady_clock::now() < end) {
            browser = FindBrowser(tree);
            if (!browser)
                ::Sleep(20);
        }
        if (!browser)
            return;
        CWindowCollector children;
        children.CollectChildWindows(browser);
        for (const HWND child : children.m_windows) {
            // Holds 511 characters and the closing zero; a longer text is cut.
            wchar_t text[512] = {};
            ::GetWindowTextW(child, text, 512);
            m_texts.push_back(text);
        }
        if (m_folder.empty()) {
            ::PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        } else {
            // Even when the folder is not found the browser must be closed, or the UI thread would
            // stay in its loop and the test would hang. The early return leaves m_answered false,
            // so Wait reports the failure.
            if (!Select(tree)) {
                ::PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return;
            }
            ::PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        m_answered = true;
    }

    DWORD m_uiThreadId;
    std::wstring m_folder;
    std::atomic<bool> m_answered{false};
    // Must stay the last member: members are built in declared order, and Run starts at once and
    // uses the ones above.
    std::thread m_thread;
};

// The bed on a folder of five pictures a, B, c, d and e, with a favorite
// folder holding the folder "chosen".
class FavoriteCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pictures = m_bed.Root() + L"\\pictures";
        for (const wchar_t* name : {L"a", L"B", L"c", L"d", L"e"})
            commands_test::WritePicture(m_pictures + L"\\" + name + L".png");
        m_favorites = m_bed.Root() + L"\\favorites";
        m_chosen = m_favorites + L"\\chosen";
        commands_test::MakeFolder(m_chosen);
        ASSERT_TRUE(m_bed.StartAt(m_pictures));
        m_bed.Setting().System.FavoritePath = m_favorites;
        // Drops what start-up reported, so a test sees only the errors of its own commands.
        m_bed.Msg().Clear();
    }

    std::vector<std::wstring> LinksInChosen() const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_chosen))
            names.push_back(entry.path().filename().wstring());
        // The directory iterator promises no order, so the names are sorted to compare reliably.
        std::sort(names.begin(), names.end());
        return names;
    }

    CProgramBed m_bed;
    std::wstring m_pictures;
    std::wstring m_favorites;
    std::wstring m_chosen;
};

TEST_F(FavoriteCommandTest, SelectedFilesBecomeShortcutsInTheChosenFolder)
{
    m_bed.Command(ID_EDIT_SELECT_ALL);
    // Has to exist before the command runs, because Command does not return until the browser is
    // answered.
    CFolderBrowserAnswer answer(::GetCurrentThreadId(), m_chosen);
    m_bed.Command(ID_ADD_FAVORITE);
    ASSERT_TRUE(answer.Wait());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
    // Five files are selected, but the title names only the first three.
    const std::wstring title = L"Select the folder to keep favorites in\na.png, B.png, c.png, ...";
    EXPECT_NE(std::find(answer.m_texts.begin(), answer.m_texts.end(), title), answer.m_texts.end());
    EXPECT_EQ(5u, LinksInChosen().size());
    EXPECT_EQ(m_chosen, m_bed.Setting().InitialPath.FavoriteViewPath);
}

TEST(FavoriteTitleTest, ThreeDistinctNamesIgnoringCaseThenAnEllipsis)
{
    const std::wstring head = L"Select the folder to keep favorites in\n";
    // In the first case "b" repeats "B" and is dropped, so a, B and c fill the three places and d
    // turns into the ellipsis. In the second, "A" repeats "a" and two names remain, without an
    // ellipsis. In the third, the path ending in a backslash has no name and is skipped, forward
    // slashes separate like backslashes, and a bare "g" is its own name.
    const struct
    {
        CStringList paths;
        std::wstring names;
    } cases[] = {
        {{L"C:\\x\\a", L"C:\\x\\B", L"C:\\y\\b", L"C:\\x\\c", L"C:\\x\\d"}, L"a, B, c, ..."},
        {{L"C:\\x\\a", L"C:\\y\\A", L"C:\\x\\b"}, L"a, b"},
        {{L"C:\\x\\", L"C:/x/f", L"g"}, L"f, g"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(head + test.names, fvt::FormatFavoriteTitle(test.paths));
}

TEST_F(FavoriteCommandTest, ACancelledBrowserAddsNothingAndKeepsTheStart)
{
    m_bed.Setting().InitialPath.FavoriteViewPath = m_chosen;
    // An empty folder tells the answering thread to cancel.
    CFolderBrowserAnswer answer(::GetCurrentThreadId(), std::wstring());
    m_bed.Command(ID_ADD_FAVORITE_FOLDER);
    ASSERT_TRUE(answer.Wait());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
    EXPECT_TRUE(LinksInChosen().empty());
    EXPECT_EQ(m_chosen, m_bed.Setting().InitialPath.FavoriteViewPath);
}

TEST_F(FavoriteCommandTest, TheShownFolderBecomesAFolderFavorite)
{
    CFolderBrowserAnswer answer(::GetCurrentThreadId(), m_chosen);
    m_bed.Command(ID_ADD_FAVORITE_FOLDER);
    ASSERT_TRUE(answer.Wait());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
    EXPECT_EQ(std::vector<std::wstring>{L"pictures.lnk"}, LinksInChosen());
}

TEST_F(FavoriteCommandTest, BookmarkCommandsOffRefusesBothWith40023)
{
    m_bed.Setting().UI.EditFlags &= ~fvt::EditFlags::CanBookmarkCommand;
    EXPECT_FALSE(m_bed.Table().Probe(ID_ADD_FAVORITE));
    EXPECT_FALSE(m_bed.Table().Probe(ID_ADD_FAVORITE_FOLDER));
    // No answering thread is started, as both commands must refuse before a browser opens;
    // otherwise this call would block.
    m_bed.Command(ID_ADD_FAVORITE);
    m_bed.Command(ID_ADD_FAVORITE_FOLDER);
    // Two errors for four calls: the probes above answer false without showing anything.
    EXPECT_EQ((std::vector<UINT>{IDS_EDIT_DISABLED_BY_SETTINGS, IDS_EDIT_DISABLED_BY_SETTINGS}), m_bed.Msg().m_errors);
    EXPECT_TRUE(LinksInChosen().empty());
}

}  // namespace
