/*
 * Tests the file dialog's path buffer, flags and filter string without opening it, then the browse
 * command with a real dialog. Exec blocks the test's thread while the dialog is open, so a second
 * thread, run by CDialogAnswerer, must be started beforehand to find the window, fill in a name
 * and press a button. The path is preset with SetPath and read back with GetPath after the run.
 */
#include "commands/file/CommandBrowsePath.h"
#include "commands/open/FileDlg.h"
#include "support/HiddenWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::string_literals;

TEST(FileDlg, SetPathAlwaysLeavesTheTerminatingNul)
{
    struct CCase
    {
        size_t length;
        size_t kept;
    };
    // The buffer has 260 characters including the terminator, which leaves 259 for the path: 259
    // fits whole, while 260 and 300 are cut to 259.
    const CCase cases[] = {{259, 259}, {260, 259}, {300, 259}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.length);
        CFileDlg dlg(true, 260);
        dlg.SetPath(std::wstring(c.length, L'a'));
        EXPECT_EQ(dlg.GetPath(), std::wstring(c.kept, L'a'));
        EXPECT_EQ(dlg.m_ofn.nMaxFile, 260u);
        EXPECT_EQ(dlg.m_ofn.lpstrFile[259], L'\0');
    }
}

TEST(FileDlg, AShorterPathReplacesALongerOneWhole)
{
    CFileDlg dlg(true, 260);
    dlg.SetPath(L"C:\\a long folder\\name.png");
    dlg.SetPath(L"C:\\b");
    EXPECT_EQ(dlg.GetPath(), L"C:\\b");
}

TEST(FileDlg, FlagsOfTheOpenAndTheSaveDialogAndTheDefaultFilter)
{
    const CFileDlg open(true, 260);
    const CFileDlg save(false, 260);
    // Both share 0x880000. The open dialog adds 0x1000 (OFN_FILEMUSTEXIST), the save dialog adds 6
    // (OFN_OVERWRITEPROMPT and OFN_HIDEREADONLY).
    EXPECT_EQ(open.m_ofn.Flags, 0x881000u);
    EXPECT_EQ(save.m_ofn.Flags, 0x880006u);
    EXPECT_EQ(open.GetFilter(), L"All files (*.*)\0*.*\0\0"s);
    // The structure points into the dialog's own filter string, so that string must stay in place
    // as long as the structure is used.
    EXPECT_EQ(open.m_ofn.lpstrFilter, open.GetFilter().c_str());
    EXPECT_EQ(open.m_ofn.nMaxFileTitle, 256u);
}

TEST(BuildFileFilter, BothEntriesOverTheSevenImageTypes)
{
    const std::vector<CFileDlgType> types = GetImageFileDlgTypes();
    const std::wstring filter =
        BuildFileFilter(FILE_FILTER_ALL_TYPES | FILE_FILTER_ALL_FILES, types.data(), types.data() + types.size());
    const std::wstring all = L"*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.gif;*.tif;*.tiff;*.bmp;*.dib;*.ico;*.hdp;*.wdp";
    // Pieces with a NUL inside carry the s suffix, which keeps their full length; a bare literal
    // would end at its first NUL. An entry is label, NUL, pattern, NUL, and one more NUL ends the
    // list.
    const std::wstring expected = L"All types (" + all + L")\0"s + all + L"\0"s +
                                  L"JPEG files (*.jpg;*.jpeg;*.jpe;*.jfif)\0*.jpg;*.jpeg;*.jpe;*.jfif\0"s +
                                  L"PNG files (*.png)\0*.png\0"s + L"GIF files (*.gif)\0*.gif\0"s +
                                  L"TIFF files (*.tif;*.tiff)\0*.tif;*.tiff\0"s +
                                  L"BMP files (*.bmp;*.dib)\0*.bmp;*.dib\0"s + L"ICO files (*.ico)\0*.ico\0"s +
                                  L"HD Photo files (*.hdp;*.wdp)\0*.hdp;*.wdp\0"s + L"All files (*.*)\0*.*\0\0"s;
    EXPECT_EQ(filter, expected);
}

TEST(BuildFileFilter, WithoutTypesOnlyTheAllFilesEntryRemains)
{
    const CFileDlgType one{L"PNG files", L"*.png"};
    EXPECT_EQ(BuildFileFilter(FILE_FILTER_ALL_TYPES, nullptr, nullptr), L"\0"s);
    EXPECT_EQ(BuildFileFilter(FILE_FILTER_ALL_TYPES | FILE_FILTER_ALL_FILES, nullptr, nullptr),
              L"All files (*.*)\0*.*\0\0"s);
    // With flags 0 the given types still get their own entries; the flags add the two collective
    // ones.
    EXPECT_EQ(BuildFileFilter(0, &one, &one + 1), L"PNG files (*.png)\0*.png\0\0"s);
}

TEST(CommandBrowsePath, OnlyTheFileModeNeedsAnExistingFile)
{
    CCommandBrowsePath folder(true, nullptr);
    CCommandBrowsePath file(false, nullptr);
    EXPECT_EQ(folder.m_dlg.m_ofn.Flags, 0x880004u);
    EXPECT_EQ(file.m_dlg.m_ofn.Flags, 0x881004u);
    EXPECT_EQ(folder.m_result, IDCANCEL);
}

TEST(CommandBrowsePath, AProbeTypesTheFolderNameIntoAFolderPath)
{
    CCommandBrowsePath command(true, nullptr);
    command.m_dlg.SetPath(L"C:\\pictures\\");
    // The probe itself changes the path: after a trailing separator it appends the
    // folder-selecting name. A path that ends in a file name is left as it is.
    EXPECT_TRUE(command.CanExec());
    EXPECT_EQ(command.m_dlg.GetPath(), L"C:\\pictures\\Select this folder");

    command.m_dlg.SetPath(L"C:\\pictures\\a.png");
    EXPECT_TRUE(command.CanExec());
    EXPECT_EQ(command.m_dlg.GetPath(), L"C:\\pictures\\a.png");
}

TEST(CommandBrowsePath, TheFileModeTypesNoFolderName)
{
    CCommandBrowsePath command(false, nullptr);
    command.m_dlg.SetPath(L"C:\\pictures\\");
    EXPECT_TRUE(command.CanExec());
    EXPECT_EQ(command.m_dlg.GetPath(), L"C:\\pictures\\");
}

// Answers the open dialog of the test's thread from a second thread: waits
// for its "#32770" window, then acts on it.
class CDialogAnswerer
{
public:
    using Action = std::function<void(HWND dialog)>;

    // m_thread is declared after m_answered, so the flag is constructed before the thread that
    // sets it can run.
    CDialogAnswerer(DWORD uiThread, Action action)
        : m_thread([this, uiThread, action] {
              // The search repeats every 20 ms and gives up after 30 seconds, so the join in the
              // destructor does not wait forever for a dialog that never opens; Answered() then
              // stays false.
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
              HWND dialog = nullptr;
              while (!(dialog = FindDialog(uiThread)) && std::chrono::steady_clock::now() < deadline)
                  ::Sleep(20);
              if (dialog) {
                  action(dialog);
                  m_answered = true;
              }
          })
    {
    }
    ~CDialogAnswerer() { m_thread.join(); }

    bool Answered() const { return m_answered; }

private:
    static HWND FindDialog(DWORD thread)
    {
        HWND found = nullptr;
        ::EnumThreadWindows(
            thread,
            [](HWND window, LPARAM param) -> BOOL {
                wchar_t name[16]{};
                ::GetClassNameW(window, name, 16);
                // Returning TRUE goes on to the next window, FALSE stops at the match. A dialog
                // window that is not visible yet is passed over and found by a later search.
                if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window))
                    return TRUE;
                *reinterpret_cast<HWND*>(param) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    std::atomic<bool> m_answered{false};
    std::thread m_thread;
};

// Posted, not sent: the click is handled by the dialog's own message loop, and the answering
// thread does not wait for what it sets off.
void PressButton(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// The name box of the explorer-style dialog: a combo box, or an edit.
void TypeName(HWND dialog, const std::wstring& name)
{
    for (const int id : {cmb13, edt1}) {
        if (const HWND box = ::GetDlgItem(dialog, id))
            ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

class CommandBrowsePathDialog : public ::testing::Test
{
protected:
    CommandBrowsePathDialog()
    {
        m_owner.ShowOnTop();
        ::SetActiveWindow(m_owner.Handle());
        m_command.m_dlg.SetPath(m_folder);
    }

    void RunAnswered(CDialogAnswerer::Action action)
    {
        // The answerer is started first because Exec does not return until the dialog is closed.
        // Its destructor joins the thread at the end of the scope.
        CDialogAnswerer answerer(::GetCurrentThreadId(), std::move(action));
        m_command.Exec(true, false);
        EXPECT_EQ(m_command.GetErr().m_id, 0u);
        // The dialog has ended, so the answerer has acted.
        EXPECT_TRUE(answerer.Answered());
    }

    fvt_test::CTempDir m_dir;
    // Built from m_dir, so it must stay declared after it. The trailing separator makes it a
    // folder path with no file name.
    const std::wstring m_folder = m_dir.Path().wstring() + L"\\";
    fvt_test::CHiddenWindow m_owner;
    CCommandBrowsePath m_command{true, nullptr};
};

TEST_F(CommandBrowsePathDialog, CancelKeepsTheFolderWithItsSeparator)
{
    RunAnswered([](HWND dialog) { PressButton(dialog, IDCANCEL); });

    EXPECT_EQ(m_command.m_result, IDCANCEL);
    EXPECT_EQ(m_command.m_dlg.GetPath(), m_folder);
}

TEST_F(CommandBrowsePathDialog, ATypedMissingNameGivesItsFolder)
{
    // The name of a file that does not exist is accepted with OK, and the result is cut back to
    // the folder with its separator.
    const std::wstring missing = m_folder + L"missing.png";
    RunAnswered([missing](HWND dialog) {
        TypeName(dialog, missing);
        PressButton(dialog, IDOK);
    });

    EXPECT_EQ(m_command.m_result, IDOK);
    EXPECT_EQ(m_command.m_dlg.GetPath(), m_folder);
}

TEST_F(CommandBrowsePathDialog, AnExistingFileStaysAsChosen)
{
    const std::wstring file = m_dir.WriteFile(L"a.png", "x");
    RunAnswered([file](HWND dialog) {
        TypeName(dialog, file);
        PressButton(dialog, IDOK);
    });

    EXPECT_EQ(m_command.m_result, IDOK);
    EXPECT_EQ(m_command.m_dlg.GetPath(), file);
}

}  // namespace
