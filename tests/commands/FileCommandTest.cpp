/*
 * Drives the editing commands through a running program and checks both the disk and the recorded
 * messages. A test selects pictures or highlights a tree folder, places the focus, sends the
 * command, then looks at the files and the error ids. Focus matters: rename and create-folder are
 * refused with IDS_FOLDER_VIEW_NO_FOCUS while the view has it. The create-folder tests replace the
 * dialog runner with a scripted one, so the answer comes from the test.
 */
#include "FileCommandBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

#include "app/DialogRunners.h"
#include "app/FolderView.h"
#include "commands/table/CommandTable.h"
#include "settings/Setting.h"
#include "support/ShellQuestions.h"
#include "view/MainView.h"

#include <filesystem>
#include <optional>

namespace {

using commands_test::CProgramBed;
using commands_test::FileCommandTest;
namespace fs = std::filesystem;

TEST_F(FileCommandTest, EditFlagsGateEveryEditingCommandButCopy)
{
    struct Case
    {
        UINT id;
        bool gated;
    };
    const Case cases[] = {
        {ID_EDIT_CUT, true},        {ID_EDIT_COPY, false}, {ID_EDIT_PASTE, true},
        {ID_EDIT_PASTE_LINK, true}, {ID_DELETE, true},     {ID_DELETE_FOLDER, true},
        {ID_RENAME, true},          {ID_ROTATE_90, true},  {ID_CREATE_FOLDER, true},
    };
    // No edit flag is set, so each gated command must probe as disabled and report once when run;
    // copy probes as enabled and reports nothing.
    m_bed.Setting().UI.EditFlags = 0;
    SelectTargets({0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_bed.Msg().Clear();
        EXPECT_EQ(!c.gated, m_bed.Table().Probe(c.id));
        m_bed.Command(c.id);
        EXPECT_EQ(c.gated ? 1u : 0u, m_bed.Msg().CountError(IDS_EDIT_DISABLED_BY_SETTINGS));
    }
    EXPECT_TRUE(fs::exists(m_pictures[0]));
}

TEST_F(FileCommandTest, DeleteSendsTheSelectionToTheTrash)
{
    // The trash may already hold items, so the check is on an increase by one, not on an absolute
    // count.
    const size_t trashed = fvt_test::TrashedNames().size();
    SelectTargets({0});
    {
        fvt_test::CQuestionAnswerer answerer;
        m_bed.Command(ID_DELETE);
    }
    EXPECT_FALSE(fs::exists(m_pictures[0]));
    EXPECT_TRUE(fs::exists(m_pictures[1]));
    EXPECT_EQ(trashed + 1, fvt_test::TrashedNames().size());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(FileCommandTest, DeclinedQuestionForTheVisibleFilesDeletesNothing)
{
    // With neither a focused nor a selected picture, delete asks about the visible files instead,
    // here 2.
    m_bed.View().SetFocusIndex(-1);
    SelectTargets({});
    m_bed.Msg().m_answer = false;
    m_bed.Command(ID_DELETE);
    ASSERT_EQ(1u, m_bed.Msg().m_shown.size());
    EXPECT_EQ(L"Nothing is selected. Delete the 2 visible files?", m_bed.Msg().m_shown[0]);
    EXPECT_TRUE(fs::exists(m_pictures[0]));
    EXPECT_TRUE(fs::exists(m_pictures[1]));
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(FileCommandTest, DeleteFolderFromTheViewDeletesTheTreesHighlightedFolder)
{
    PointTreeAt(m_dst);
    // The highlight in the tree stays while the focus moves to the view, which shows that this
    // command does not need the tree focused.
    FocusView();
    {
        fvt_test::CQuestionAnswerer answerer;
        m_bed.Command(ID_DELETE_FOLDER);
    }
    EXPECT_FALSE(fs::exists(m_dst));
    EXPECT_TRUE(fs::exists(m_pictures[0]));
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(FileCommandTest, RenameEditsTheTreeItemOnlyWhenTheTreeHasTheFocus)
{
    m_bed.Command(ID_RENAME);
    EXPECT_EQ(std::vector<UINT>{IDS_FOLDER_VIEW_NO_FOCUS}, m_bed.Msg().m_errors);

    m_bed.Msg().Clear();
    PointTreeAt(m_dst);
    fvt::CFolderView& tree = FocusTree();
    m_bed.Command(ID_RENAME);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
    // The label editor is open now. Ending it with TRUE cancels the edit, so dst keeps its name.
    EXPECT_NE(nullptr, tree.GetEditControl());
    ::SendMessageW(tree.m_hWnd, TVM_ENDEDITLABELNOW, TRUE, 0);
    EXPECT_TRUE(fs::exists(m_dst));

    // A drive root cannot be renamed, and the command must refuse it without opening a label
    // editor. The steps before left no errors, so the list holds this id alone.
    PointTreeAt(L"C:\\");
    FocusTree();
    m_bed.Command(ID_RENAME);
    EXPECT_EQ(std::vector<UINT>{IDS_ITEM_NOT_ALLOWED_RENAME}, m_bed.Msg().m_errors);
    EXPECT_EQ(nullptr, tree.GetEditControl());
}

// The create-file dialog replaced by a script: it records the proposal and
// confirms the answer (the proposal when none is set).
class CreateFolderTest : public FileCommandTest
{
protected:
    // The base starts the program first. The runner in place is then saved; the replacement
    // captures this, so TearDown must put the saved one back before the fixture is destroyed.
    void SetUp() override
    {
        FileCommandTest::SetUp();
        m_saved = fvt::GetDialogRunners().createFile;
        fvt::GetDialogRunners().createFile = [this](HWND, const CSimpleFontSetting&, bool folderMode,
                                                    std::wstring& name, const RECT&, const RECT&) -> INT_PTR {
            m_folderMode = folderMode;
            m_proposed = name;
            // Read inside the dialog call, while the command is still in progress.
            m_runningMeanwhile = m_bed.Table().IsCreateFolderRunning();
            if (m_answer)
                name = *m_answer;
            return IDOK;
        };
    }
    void TearDown() override { fvt::GetDialogRunners().createFile = m_saved; }

    // Runs the command on the tree's item of dst.
    void CreateInDst()
    {
        PointTreeAt(m_dst);
        FocusTree();
        m_bed.Command(ID_CREATE_FOLDER);
    }

    fvt::CreateFileDialogRunner m_saved;
    std::optional<std::wstring> m_answer;
    std::wstring m_proposed;
    bool m_folderMode = false;
    bool m_runningMeanwhile = false;
};

TEST_F(CreateFolderTest, ProposesTheNextFreeNameAndMakesTheFolder)
{
    // With the plain name and (1) taken, the proposal must be the next free number, (2).
    commands_test::MakeFolder(m_dst + L"\\New folder");
    commands_test::MakeFolder(m_dst + L"\\New folder (1)");
    CreateInDst();
    EXPECT_EQ(L"New folder (2)", m_proposed);
    EXPECT_TRUE(m_folderMode);
    EXPECT_TRUE(m_runningMeanwhile);
    EXPECT_FALSE(m_bed.Table().IsCreateFolderRunning());
    EXPECT_TRUE(fs::is_directory(m_dst + L"\\New folder (2)"));
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(CreateFolderTest, EnteredNamesMakeNestedFoldersAndAnExistingOneIsNoChange)
{
    m_answer = L"a\\b";
    CreateInDst();
    EXPECT_TRUE(fs::is_directory(m_dst + L"\\a\\b"));

    // The folder a exists from the first run, so entering it again leaves dst with that one entry
    // and raises no error.
    m_answer = L"a";
    CreateInDst();
    EXPECT_EQ((std::vector<std::wstring>{L"a"}), Names(m_dst));
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(CreateFolderTest, AnInvalidNameReportsThePath)
{
    // Windows does not allow | in a file name, so the creation fails and the error text must
    // contain the full path.
    m_answer = L"bad|name";
    CreateInDst();
    ASSERT_EQ(std::vector<UINT>{IDS_FAILED_CREATE_FOLDER}, m_bed.Msg().m_errors);
    EXPECT_NE(std::wstring::npos, m_bed.Msg().m_errorTexts[0].find(m_dst + L"\\bad|name"));
    EXPECT_TRUE(Names(m_dst).empty());
}

TEST_F(CreateFolderTest, RunsOnlyInTheTreeAndOnlyWithTheDialog)
{
    m_bed.Command(ID_CREATE_FOLDER);
    EXPECT_EQ(std::vector<UINT>{IDS_FOLDER_VIEW_NO_FOCUS}, m_bed.Msg().m_errors);
    // m_proposed is filled by the scripted dialog, so an empty one shows that the dialog was not
    // run.
    EXPECT_TRUE(m_proposed.empty());

    m_bed.Msg().Clear();
    // Without a runner the command ends in IDS_INTERNAL_ERROR, and its running flag must be down
    // again afterwards.
    fvt::GetDialogRunners().createFile = nullptr;
    CreateInDst();
    EXPECT_EQ(std::vector<UINT>{IDS_INTERNAL_ERROR}, m_bed.Msg().m_errors);
    EXPECT_TRUE(Names(m_dst).empty());
    EXPECT_FALSE(m_bed.Table().IsCreateFolderRunning());
}

}  // namespace
