/*
 * Opens the bookmark dialog through the runner table and checks both what it shows and which
 * bookmark files it leaves on disk. A test writes any files it needs, adds menu entries under
 * m_root, queues the user's steps with m_driver and then calls Run. The queue must be filled
 * first, because the dialog is modal and Run returns only once it has closed. Questions and errors
 * reach m_msg, whose scripted answer decides whether an overwrite goes ahead. Folder, sink and
 * driver belong to the fixture, so each test starts with fresh ones.
 */
#include "DialogTesting.h"
#include "resources/strings/commands.h"
#include "resources/strings/dialogs.h"

#include "app/DialogRunners.h"
#include "support/ScriptedMsg.h"
#include "dialogs/BookmarkDlg.h"
#include "dialogs/FrameAndFileDialogs.h"
#include "foundation/Path.h"
#include "foundation/ResString.h"
#include "shell/InternetShortcut.h"
#include "shell/ShellLink.h"
#include "shell/TextLink.h"
#include "support/DialogDriver.h"
#include "support/DialogFit.h"
#include "support/RecordingMsg.h"
#include "support/TempDir.h"
#include "uikit/drawing/FontSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace dialogs_test;

namespace {

constexpr wchar_t kBookmarkCaption[] = L"Bookmark";

// A path that cannot be parsed throws and so ends the test at once. Callers create the folder or
// file before they ask for its list.
CItemIDList ListOf(const std::wstring& path)
{
    CItemIDList list;
    list.ParseDisplayNameOrThrow(path);
    return list;
}

// Reads the entries in list order, so comparing the result with a vector also checks the order.
std::vector<std::wstring> ComboItems(HWND combo)
{
    std::vector<std::wstring> items;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // The reported length leaves out the terminating null that CB_GETLBTEXT writes as well.
        // That null lands on the string's own terminator, so no extra character is needed.
        std::wstring text(static_cast<size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text);
    }
    return items;
}

// Keystrokes have to go to the edit inside the combo box, not to the combo box itself, so the
// child window is looked up by its class.
HWND NameEdit(HWND dialog)
{
    return ::FindWindowExW(::GetDlgItem(dialog, CBookmarkDlg::kNameId), nullptr, L"Edit", nullptr);
}

// True for a folder as well as for a file.
bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A bookmark folder in a temporary folder, its menu entries and a real
// picture file to point at; questions and errors go to a scripted sink.
class BookmarkDlg : public testing::Test
{
protected:
    BookmarkDlg() : m_sink(&m_msg)
    {
        // The folder must exist before the next lines parse its path into the item list of m_root.
        std::filesystem::create_directories(std::filesystem::path(m_folder));
        m_picture = m_dir.WriteFile(L"pics\\a.jpg", "not really a picture");
        m_root = std::make_shared<CBookmarkMenuItem>(nullptr, ListOf(m_folder));
        m_root->m_isFolder = true;
        // Run calls the bookmark entry of this table, so the table has to be filled before any
        // test body starts.
        fvt::RegisterFrameAndFileDialogs(m_runners);
    }

    std::wstring InFolder(const std::wstring& name) const { return m_folder + L"\\" + name; }

    // The menu entry of a bookmark file written beforehand.
    CBookmarkMenuItemPtr AddEntry(const std::wstring& fileName, const std::wstring& name)
    {
        // Only the last item ID goes into the entry, since the folder part is already held by its
        // parent m_root. The parent is passed as a raw pointer, while m_root shares ownership of
        // the child.
        const CItemIDList list = ListOf(InFolder(fileName));
        auto entry = std::make_shared<CBookmarkMenuItem>(m_root.get(), CItemIDListHandle(list.GetLastItem()));
        entry->m_name = name;
        m_root->m_children.push_back(entry);
        return entry;
    }

    // An entry without an item ID, marked as the one for adding. The dialog lists it as "Insert
    // new item", and OK on it creates a bookmark instead of replacing one.
    CBookmarkMenuItemPtr AddNewEntry()
    {
        auto entry = std::make_shared<CBookmarkMenuItem>(m_root.get(), CItemIDListHandle());
        entry->m_isAddEntry = true;
        m_root->m_children.push_back(entry);
        return entry;
    }

    // Returns the code the dialog closed with. A step that leaves the dialog open needs a closing
    // step queued behind it, or this call does not come back. Afterwards the driver must have
    // worked through its queue.
    INT_PTR Run(const CBookmarkMenuItemPtr& item, const std::wstring& target, bool editAllowed = true)
    {
        const fvt::CBookmarkEditRequest request{item, target, m_specialFnameFirst, true, editAllowed,
                                                CResString(IDS_EDIT_DISABLED_BY_SETTINGS)};
        const INT_PTR result = m_runners.bookmark(nullptr, CSimpleFontSetting(), request);
        EXPECT_TRUE(m_driver.Finished());
        return result;
    }

    // Names the bookmark and presses OK.
    void ThenNameAndOk(const std::wstring& name)
    {
        // The name is captured by value because the step runs later, inside Run, when the
        // parameter is gone.
        m_driver.Then(kBookmarkCaption, [name](HWND dialog) {
            Retype(NameEdit(dialog), name);
            // The press is posted, so this step returns before the dialog handles OK and possibly
            // asks a question.
            Press(dialog, IDOK);
        });
    }

    // Queued behind an OK that is expected to leave the dialog open.
    void ThenCancel()
    {
        m_driver.Then(kBookmarkCaption, [](HWND dialog) { Press(dialog, IDCANCEL); });
    }

    // Declared before m_folder, whose initializer already uses it.
    fvt_test::CTempDir m_dir;
    std::wstring m_folder = m_dir / L"bookmarks";
    std::wstring m_picture;
    // Handed over by Run as it is at that moment, so a test that needs a value sets it before the
    // call.
    std::wstring m_specialFnameFirst;
    CBookmarkMenuItemPtr m_root;
    fvt_test::CScriptedMsg m_msg;
    // Takes the address of m_msg, so it stands after it: members are built in this order and
    // destroyed in reverse.
    fvt_test::CMsgSinkScope m_sink;
    fvt::CDialogRunners m_runners;
    fvt_test::CDialogDriver m_driver;
};

}  // namespace

// For a target pics\a.jpg the proposals are the file title "a" and then the folder "pics", with
// the first one filled in. Delete is disabled because the new entry has no file behind it yet.
TEST_F(BookmarkDlg, ANewBookmarkProposesTheFileTitleAndItsFolder)
{
    WriteShellLink(InFolder(L"old.lnk"), m_picture);
    AddEntry(L"old.lnk", L"old");
    const CBookmarkMenuItemPtr added = AddNewEntry();
    m_driver.Then(kBookmarkCaption, [&](HWND dialog) {
        ExpectTheRunsDpi();
        EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
        // The entry for adding comes first in the list although it was appended after "old".
        EXPECT_EQ(ComboItems(::GetDlgItem(dialog, CBookmarkDlg::kEditingId)),
                  (std::vector<std::wstring>{L"Insert new item", L"old"}));
        EXPECT_EQ(Text(dialog, CBookmarkDlg::kEditingId), L"Insert new item");
        EXPECT_EQ(ComboItems(::GetDlgItem(dialog, CBookmarkDlg::kNameId)), (std::vector<std::wstring>{L"a", L"pics"}));
        EXPECT_EQ(Text(dialog, CBookmarkDlg::kNameId), L"a");
        EXPECT_EQ(Text(dialog, CBookmarkDlg::kTargetId), m_picture);
        EXPECT_TRUE(Enabled(dialog, IDOK));
        EXPECT_FALSE(Enabled(dialog, CBookmarkDlg::kDeleteId));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(added, m_picture), IDCANCEL);

    // A drive root has neither a file title nor a folder name, so nothing is proposed.
    m_driver.Then(kBookmarkCaption, [&](HWND dialog) {
        EXPECT_TRUE(ComboItems(::GetDlgItem(dialog, CBookmarkDlg::kNameId)).empty());
        EXPECT_EQ(Text(dialog, CBookmarkDlg::kNameId), L"");
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(added, L"C:\\"), IDCANCEL);
}

// The same name is saved for each target, and the extension shows which kind of file was chosen.
// Every case goes through the whole dialog and then reads the file back.
TEST_F(BookmarkDlg, TheKindOfFileFollowsTheTarget)
{
    // The picture's path with forward slashes must still count as a path and not as a URL, despite
    // the colon after its drive letter.
    std::wstring forward = m_picture;
    std::replace(forward.begin(), forward.end(), L'\\', L'/');
    enum Check { TEXT, URL, LINK };
    const struct
    {
        std::wstring target;
        const wchar_t* file;
        Check check;
    } cases[] = {
        {L"C:\\pics\\*.jpg", L"bm.txtlnk", TEXT},
        {L"http://x/y", L"bm.url", URL},
        {L"file:///C:/pics/a.jpg", L"bm.url", URL},
        {L"::/a/b", L"bm.txtlnk", TEXT},
        {forward, L"bm.lnk", LINK},
        {m_picture, L"bm.lnk", LINK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.target.begin(), c.target.end()));
        ThenNameAndOk(L"bm");
        EXPECT_EQ(Run(AddNewEntry(), c.target), IDOK);
        const std::wstring path = InFolder(c.file);
        ASSERT_TRUE(Exists(path));
        if (c.check == TEXT) {
            // A text link is UTF-16 with a little-endian byte order mark, and then the low byte of
            // each character before the high one: "C" (0x43) becomes 43 00. Nothing follows the
            // target, not even a line end.
            std::string expected = "\xFF\xFE";
            for (const wchar_t ch : c.target)
                expected += {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
            EXPECT_EQ(fvt_test::ReadFileBytes(path), expected);
            std::wstring text;
            ReadTextLinkFile(text, path);
            EXPECT_EQ(text, c.target);
        } else if (c.check == URL) {
            std::wstring url;
            ReadInternetShortcutUrl(url, path);
            EXPECT_EQ(url, c.target);
        } else {
            // Both link cases, with either kind of slash, must lead to the same picture.
            EXPECT_TRUE(IsSamePathNoCase(ReadShellLinkPath(path), m_picture)) << ReadShellLinkPath(path);
        }
        // Frees the name for the next case. A file left behind, such as bm.url before the second
        // URL, would bring up the overwrite question.
        ASSERT_TRUE(::DeleteFileW(path.c_str()));
    }
    EXPECT_TRUE(m_msg.m_errors.empty());
}

// Covers two ways a bookmark's file name changes: first through a new name, then through a new
// target alone.
TEST_F(BookmarkDlg, RenamingWritesTheNewFileThenRemovesTheOld)
{
    WriteShellLink(InFolder(L"old.lnk"), L"C:\\elsewhere.jpg");
    ThenNameAndOk(L"new");
    EXPECT_EQ(Run(AddEntry(L"old.lnk", L"old"), m_picture), IDOK);
    EXPECT_FALSE(Exists(InFolder(L"old.lnk")));
    ASSERT_TRUE(Exists(InFolder(L"new.lnk")));
    EXPECT_TRUE(IsSamePathNoCase(ReadShellLinkPath(InFolder(L"new.lnk")), m_picture));
    EXPECT_TRUE(m_msg.m_shown.empty()) << "no question for a name that is free";

    // The name stays "new", but the target is now a URL, so the extension turns from .lnk to .url.
    // The .lnk file has to go although the name was not edited.
    ThenNameAndOk(L"new");
    EXPECT_EQ(Run(AddEntry(L"new.lnk", L"new"), L"http://x/z"), IDOK);
    EXPECT_FALSE(Exists(InFolder(L"new.lnk")));
    EXPECT_TRUE(Exists(InFolder(L"new.url")));
}

// The old file may be removed only after the new one is written. Here the overwrite question is
// accepted, the write fails with one error, the dialog stays open, and old.lnk still leads to the
// picture.
TEST_F(BookmarkDlg, AWriteThatFailsLeavesTheOldBookmark)
{
    WriteShellLink(InFolder(L"old.lnk"), m_picture);
    // A folder that already has the new file's name makes the write fail.
    ASSERT_TRUE(::CreateDirectoryW(InFolder(L"new.lnk").c_str(), nullptr));
    ThenNameAndOk(L"new");
    ThenCancel();
    EXPECT_EQ(Run(AddEntry(L"old.lnk", L"old"), m_picture), IDCANCEL);
    ASSERT_EQ(m_msg.m_shown.size(), 1u) << "the overwrite question";
    EXPECT_NE(m_msg.m_shown[0].find(InFolder(L"new.lnk")), std::wstring::npos);
    EXPECT_EQ(m_msg.m_errors.size(), 1u);
    EXPECT_TRUE(Exists(InFolder(L"old.lnk")));
    EXPECT_TRUE(IsSamePathNoCase(ReadShellLinkPath(InFolder(L"old.lnk")), m_picture));
}

TEST_F(BookmarkDlg, DecliningTheOverwriteKeepsTheDialogOpenAndTheFile)
{
    WriteShellLink(InFolder(L"other.lnk"), L"C:\\elsewhere.jpg");
    // The bytes are compared rather than the link's target, so any change to the file counts.
    const std::string before = fvt_test::ReadFileBytes(InFolder(L"other.lnk"));
    m_msg.m_answer = false;
    ThenNameAndOk(L"other");
    ThenCancel();
    EXPECT_EQ(Run(AddNewEntry(), m_picture), IDCANCEL);
    EXPECT_EQ(m_msg.m_shown.size(), 1u);
    EXPECT_TRUE(m_msg.m_errors.empty());
    EXPECT_EQ(fvt_test::ReadFileBytes(InFolder(L"other.lnk")), before);
}

// Joined to the bookmark folder, this name would put x.lnk one level higher, directly in m_dir.
// The dialog reports it, stays open and returns the focus to the name.
TEST_F(BookmarkDlg, ANameThatLeavesTheFolderIsRefused)
{
    ThenNameAndOk(L"..\\x");
    m_driver.Then(kBookmarkCaption, [](HWND dialog) {
        const HWND focus = ::GetFocus();
        const HWND combo = ::GetDlgItem(dialog, CBookmarkDlg::kNameId);
        // The focus may be on the combo box or on the edit inside it, and both count.
        EXPECT_TRUE(focus == combo || ::IsChild(combo, focus));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(AddNewEntry(), m_picture), IDCANCEL);
    EXPECT_EQ(m_msg.m_errors, (std::vector<UINT>{IDS_NOT_A_FILE_NAME}));
    EXPECT_FALSE(Exists(m_dir / L"x.lnk"));
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(m_folder)));
}

// An existing bookmark is used because Delete would otherwise be enabled for it, as the delete
// test shows. The note displays the text that Run put into the request.
TEST_F(BookmarkDlg, WithoutEditingAllowedOkAndDeleteAreDisabled)
{
    WriteShellLink(InFolder(L"old.lnk"), m_picture);
    m_driver.Then(kBookmarkCaption, [](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, IDOK));
        EXPECT_FALSE(Enabled(dialog, CBookmarkDlg::kDeleteId));
        EXPECT_EQ(Text(dialog, CBookmarkDlg::kNoteId), CResString(IDS_EDIT_DISABLED_BY_SETTINGS).Get());
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(AddEntry(L"old.lnk", L"old"), m_picture, false), IDCANCEL);
    EXPECT_TRUE(Exists(InFolder(L"old.lnk")));
}

// Delete closes the dialog with IDOK, the same result as a saved change.
TEST_F(BookmarkDlg, DeleteRemovesTheEditedBookmark)
{
    WriteShellLink(InFolder(L"old.lnk"), m_picture);
    m_driver.Then(kBookmarkCaption, [](HWND dialog) {
        EXPECT_EQ(Text(dialog, CBookmarkDlg::kEditingId), L"old");
        EXPECT_EQ(Text(dialog, CBookmarkDlg::kNameId), L"old");
        Press(dialog, CBookmarkDlg::kDeleteId);
    });
    EXPECT_EQ(Run(AddEntry(L"old.lnk", L"old"), m_picture), IDOK);
    EXPECT_FALSE(Exists(InFolder(L"old.lnk")));
}

TEST_F(BookmarkDlg, SetFirstOfFolderPointsAtTheFolderThatTheSpecialNameCompletes)
{
    m_specialFnameFirst = L"first.jpg";
    const std::wstring first = m_dir.WriteFile(L"pics\\first.jpg", "the first picture");
    // Cutting the 9 characters of "first.jpg" leaves the folder with its trailing backslash, the
    // form in which the dialog shows it.
    const std::wstring folder = first.substr(0, first.size() - m_specialFnameFirst.size());
    // The press is posted, so its effect on the target can be checked only in the next step.
    m_driver.Then(kBookmarkCaption, [](HWND dialog) { Press(dialog, CBookmarkDlg::kSetFirstOfFolderId); });
    m_driver.Then(kBookmarkCaption, [&](HWND dialog) {
        EXPECT_EQ(Text(dialog, CBookmarkDlg::kTargetId), folder);
        Retype(NameEdit(dialog), L"pics");
        Press(dialog, IDOK);
    });
    // The target that comes in is a folder path below pics, ending in a backslash, and the button
    // moves it up to pics itself. The saved link then leads to that folder plus the special name,
    // which is first.jpg.
    EXPECT_EQ(Run(AddNewEntry(), m_picture + L"x\\"), IDOK);
    EXPECT_TRUE(IsSamePathNoCase(ReadShellLinkPath(InFolder(L"pics.lnk")), first));
}
