/*
 * Drives the copy, cut, paste and Esc commands through the program's command table and checks the
 * real system clipboard, the files on disk and the cut marks of the document's targets. A test
 * selects pictures in the source folder, sends a command and reads back the formats written; paste
 * tests then open the destination folder and paste there. The clipboard is shared by the whole
 * desktop, so the helpers hold it open just for the time of a read. Cut marks follow clipboard
 * changes through window messages, so tests pump messages or wait before checking them.
 */
#include "FileCommandBed.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"
#include "resources/strings/view.h"

#include "commands/table/CommandTable.h"
#include "document/Doc.h"
#include "document/Target.h"
#include "settings/Setting.h"
#include "support/ClipboardContent.h"
#include "support/MessagePump.h"
#include "support/ShellQuestions.h"
#include "view/MainView.h"

#include <shellapi.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using commands_test::CProgramBed;
using commands_test::FileCommandTest;

// What the clipboard holds of the formats the file commands write.
struct CClipboardFiles
{
    std::vector<std::wstring> paths;  // of CF_HDROP
    bool idList = false;  // "Shell IDList Array" is there
    // Empty when the format is absent, which differs from a stored effect of 0.
    std::optional<DWORD> effect;  // "Preferred DropEffect"
};

// Everything is copied out before the clipboard is closed, because the handles belong to the
// clipboard and must be neither freed nor used afterwards. If it cannot be opened, the result is
// empty.
CClipboardFiles ReadClipboardFiles(HWND window)
{
    CClipboardFiles files;
    if (!::OpenClipboard(window))
        return files;
    if (const auto drop = static_cast<HDROP>(::GetClipboardData(CF_HDROP))) {
        // The index 0xFFFFFFFF asks for the number of files instead of a path.
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t path[MAX_PATH] = {};
            ::DragQueryFileW(drop, i, path, MAX_PATH);
            files.paths.push_back(path);
        }
    }
    files.idList = ::IsClipboardFormatAvailable(::RegisterClipboardFormatW(CFSTR_SHELLIDLIST)) != FALSE;
    if (const HANDLE effect = ::GetClipboardData(::RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT))) {
        files.effect = *static_cast<const DWORD*>(::GlobalLock(effect));
        ::GlobalUnlock(effect);
    }
    ::CloseClipboard();
    return files;
}

// Binary mode keeps the bytes unchanged, so that a pasted picture can be compared exactly with its
// source.
std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PutText(HWND window, const char* text)
{
    fvt_test::PutOnClipboard(window, {{CF_TEXT, fvt_test::GlobalTextOf(text)}});
}

// False also when the clipboard could not be opened.
bool HasText(HWND window)
{
    if (!::OpenClipboard(window))
        return false;
    const bool text = ::IsClipboardFormatAvailable(CF_TEXT) != FALSE;
    ::CloseClipboard();
    return text;
}

class ClipboardCommandTest : public FileCommandTest
{
protected:
    // One mark for each target, in the document's order, so {false, true} means that only the
    // second picture is cut.
    std::vector<bool> CutMarks()
    {
        std::vector<bool> marks;
        for (const fvt::CTargetPtr& target : m_bed.Doc().GetTargets())
            marks.push_back(target->IsCut());
        return marks;
    }

    void PressEsc()
    {
        // The key message is offered straight to the slot, without going through the message queue
        // or the focused window.
        const MSG esc{m_bed.FrameWindow(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
        m_bed.Table().OfferMessage(fvt::kClearClipboardSlot, esc);
    }

    void OpenFolder(const std::wstring& folder)
    {
        m_bed.OpenAddress(folder);
        ASSERT_EQ(folder, m_bed.ShownFolder());
        // Opening an address may leave the focus elsewhere, so it is put back on the view for the
        // edit commands that follow.
        FocusView();
    }
};

TEST_F(ClipboardCommandTest, CopyListsTheFilesForTheShellWithoutAnEffect)
{
    SelectTargets({0, 1});
    m_bed.Command(ID_EDIT_COPY);
    const CClipboardFiles files = ReadClipboardFiles(m_bed.FrameWindow());
    EXPECT_EQ(m_pictures, files.paths);
    EXPECT_TRUE(files.idList);
    // With no preferred effect written, a later paste copies the files.
    EXPECT_FALSE(files.effect);
    EXPECT_EQ((std::vector<bool>{false, false}), CutMarks());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ClipboardCommandTest, CutWritesTheMoveEffectAndItsMarksOutliveItsOwnClipboardChanges)
{
    SelectTargets({1});
    m_bed.Command(ID_EDIT_CUT);
    const CClipboardFiles files = ReadClipboardFiles(m_bed.FrameWindow());
    EXPECT_EQ(std::vector<std::wstring>{m_pictures[1]}, files.paths);
    EXPECT_EQ(std::optional<DWORD>(DROPEFFECT_MOVE), files.effect);
    // Handles the notices of the clipboard changes made by the cut itself, which must not clear
    // its marks.
    fvt_test::PumpMessages();
    EXPECT_EQ((std::vector<bool>{false, true}), CutMarks());

    // Another program's copy ends the cut.
    PutText(m_bed.FrameWindow(), "elsewhere");
    // The notice of the change arrives as a message, so the marks fall only after some pumping.
    EXPECT_TRUE(CProgramBed::WaitFor([&] { return CutMarks() == std::vector<bool>{false, false}; }));
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ClipboardCommandTest, PasteCopiesAfterCopyAndMovesAfterCut)
{
    const std::string first = ReadBytes(m_pictures[0]);
    SelectTargets({0});
    m_bed.Command(ID_EDIT_COPY);
    OpenFolder(m_dst);
    {
        // Lives just for the paste, to deal with questions the shell may ask while the command
        // runs.
        fvt_test::CQuestionAnswerer answerer;
        m_bed.Command(ID_EDIT_PASTE);
    }
    EXPECT_EQ(first, ReadBytes(m_dst + L"\\p01.png"));
    EXPECT_TRUE(std::filesystem::exists(m_pictures[0]));

    OpenFolder(m_src);
    SelectTargets({1});
    // Read before the cut, since the move takes the source file away.
    const std::string second = ReadBytes(m_pictures[1]);
    m_bed.Command(ID_EDIT_CUT);
    OpenFolder(m_dst);
    {
        fvt_test::CQuestionAnswerer answerer;
        m_bed.Command(ID_EDIT_PASTE);
    }
    EXPECT_EQ(second, ReadBytes(m_dst + L"\\p02.png"));
    EXPECT_FALSE(std::filesystem::exists(m_pictures[1]));
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ClipboardCommandTest, APasteIntoAFolderRemovedMeanwhileFailsAndLeavesTheSources)
{
    SelectTargets({0, 1});
    m_bed.Command(ID_EDIT_CUT);
    OpenFolder(m_dst);
    // The remove call deletes a folder only when it is empty, so this also shows that nothing was
    // pasted yet. The view still has the folder open as its paste target.
    ASSERT_TRUE(std::filesystem::remove(m_dst));
    {
        fvt_test::CQuestionAnswerer answerer;
        m_bed.Command(ID_EDIT_PASTE);
    }
    EXPECT_FALSE(m_bed.Msg().m_errors.empty());
    // The cut files may disappear only once they have arrived, so a failed move has to leave both.
    EXPECT_TRUE(std::filesystem::exists(m_pictures[0]));
    EXPECT_TRUE(std::filesystem::exists(m_pictures[1]));
}

TEST_F(ClipboardCommandTest, TextOnlyDisablesBothPastes)
{
    PutText(m_bed.FrameWindow(), "no files");
    // Probing asks whether a command is enabled without running it; both pastes need files on the
    // clipboard, not text.
    EXPECT_FALSE(m_bed.Table().ProbeSlot(fvt::kPasteSlot));
    EXPECT_FALSE(m_bed.Table().ProbeSlot(fvt::kPasteLinkSlot));

    SelectTargets({0});
    m_bed.Command(ID_EDIT_COPY);
    EXPECT_TRUE(m_bed.Table().ProbeSlot(fvt::kPasteSlot));
    EXPECT_TRUE(m_bed.Table().ProbeSlot(fvt::kPasteLinkSlot));
}

TEST_F(ClipboardCommandTest, PasteShortcutMakesNumberedShortcuts)
{
    SelectTargets({0});
    m_bed.Command(ID_EDIT_COPY);
    OpenFolder(m_dst);
    {
        fvt_test::CQuestionAnswerer answerer;
        m_bed.Command(ID_EDIT_PASTE_LINK);
        // The second paste meets the shortcut made by the first and has to choose another name
        // instead of replacing it.
        m_bed.Command(ID_EDIT_PASTE_LINK);
    }
    const std::vector<std::wstring> names = Names(m_dst);
    ASSERT_EQ(2u, names.size());
    for (const std::wstring& name : names) {
        EXPECT_EQ(L".lnk", std::filesystem::path(name).extension().wstring());
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ClipboardCommandTest, CopyAsOriginalPutsThePictureInItsSize)
{
    SelectTargets({0});
    m_bed.Command(ID_COPY_AS_ORIGINAL);
    ASSERT_TRUE(::OpenClipboard(m_bed.FrameWindow()));
    const HANDLE block = ::GetClipboardData(CF_DIBV5);
    ASSERT_NE(nullptr, block);
    const auto* header = static_cast<const BITMAPV5HEADER*>(::GlobalLock(block));
    // The sizes are copied while the block is locked, as the header must not be read after the
    // unlock.
    const LONG width = header->bV5Width;
    const LONG height = header->bV5Height;
    ::GlobalUnlock(block);
    ::CloseClipboard();
    EXPECT_EQ(24, width);
    // A bitmap stored from the top row down has a negative height, so only the amount is compared.
    EXPECT_EQ(24, std::abs(height));
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ClipboardCommandTest, EscEmptiesOnlyThisProgramsPendingCut)
{
    // An empty clipboard: nothing to say.
    fvt_test::PutOnClipboard(m_bed.FrameWindow(), {});
    PressEsc();
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());

    SelectTargets({0});
    m_bed.Command(ID_EDIT_CUT);
    ASSERT_EQ((std::vector<bool>{true, false}), CutMarks());
    PressEsc();
    // Esc empties the whole clipboard here, not just the file list, because its content is this
    // program's own cut.
    EXPECT_EQ(0, ::CountClipboardFormats());
    EXPECT_TRUE(CProgramBed::WaitFor([&] { return CutMarks() == std::vector<bool>{false, false}; }));

    // Another program's text stays, and the key says nothing.
    PutText(m_bed.FrameWindow(), "keep me");
    PressEsc();
    EXPECT_TRUE(HasText(m_bed.FrameWindow()));
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ClipboardCommandTest, ResizedCopyOfATargetOffThePageKeepsSelectionAndInformation)
{
    // Enough pictures that the first lies far off the page.
    for (int i = 3; i <= 40; ++i)
        commands_test::WritePicture(m_src + L"\\q" + std::to_wstring(100 + i) + L".png");
    // The loop added 38 pictures, q103 to q140, to the two already there, which makes the 40
    // awaited below. The reload brings them into the view.
    m_bed.Command(ID_RELOAD);
    ASSERT_TRUE(CProgramBed::WaitFor([&] { return m_bed.View().GetShownTargets().size() == 40; }));
    ASSERT_TRUE(m_bed.ScrollTo(30));
    // No focused picture, so the selected first target alone decides what is copied.
    m_bed.View().SetFocusIndex(-1);
    SelectTargets({0});
    m_bed.Setting().Layout.ShowInfo = true;
    m_bed.Command(ID_COPY_AS_RESIZED);
    // A resized copy takes its size from the layout, and a target off the page has none, so the
    // command reports that and stops.
    EXPECT_EQ(std::vector<UINT>{IDS_NO_LAYOUT}, m_bed.Msg().m_errors);
    EXPECT_EQ(std::vector<size_t>{0}, SelectedTargets());
    // The failed command must leave the user's selection and the information setting as they were.
    EXPECT_TRUE(m_bed.Setting().Layout.ShowInfo);
}

}  // namespace
