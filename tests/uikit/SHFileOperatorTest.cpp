/*
 * Runs file operations on real files in a temporary folder and pastes from the real clipboard. The
 * fixture creates src and dst, Run fills in an operator and executes it while an answerer replies
 * to the shell's questions, and errors land in a recording sink. The paste tests build on that
 * fixture: they put data on the clipboard, let SetFromClipboard choose the operation, flags and
 * sources, and in the last test execute the result.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/uikit.h"
#include "uikit/clipboard_drop/SHFileOperator.h"

#include "foundation/Path.h"
#include "shell/Clipboard.h"
#include "shell/DropFormats.h"
#include "shell/ShellLink.h"
#include "support/ClipboardContent.h"
#include "support/ShellQuestions.h"
#include "support/HiddenWindow.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using fvt_test::CQuestionAnswerer;
using fvt_test::TrashedNames;

// Records the errors the operator reports.
class CRecordingMsg : public CMsg
{
public:
    // Keeps a copy and returns at once, so a reported error opens no dialog that would block the
    // run.
    int ShowError(const CSimpleErr& err) override
    {
        m_errors.push_back(err);
        return IDOK;
    }

    std::vector<CSimpleErr> m_errors;
};

// A file that can't be opened gives an empty string, so comparing with non-empty content also
// proves that the file exists. Binary mode keeps line ends as they are.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Directory iteration has no fixed order, hence the sort. It compares character codes: capitals
// come before small letters, and "Notes (1).lnk" before "Notes.lnk", because a space is lower than
// a dot.
std::vector<std::wstring> SortedNames(const fs::path& folder)
{
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

class SHFileOperatorTest : public testing::Test
{
protected:
    // Sources and results live in separate folders, so a listing of dst shows just what an
    // operation put there.
    SHFileOperatorTest()
    {
        fs::create_directory(m_dir.Path() / L"src");
        fs::create_directory(m_dir.Path() / L"dst");
        m_src = (m_dir.Path() / L"src").wstring();
        m_dst = (m_dir.Path() / L"dst").wstring();
    }

    std::wstring Source(const std::wstring& name, const std::string& bytes)
    {
        return m_dir.WriteFile(L"src\\" + name, bytes);
    }

    // An operator reporting to m_msg, owned by no window (no pause for the focus).
    void Run(int op, FILEOP_FLAGS flags, CStringList from, const std::wstring& to, int answer = IDYES)
    {
        // A new operator for each call, so no field carries over from an earlier run.
        CSHFileOperator operation;
        operation.m_msg = &m_msg;
        operation.m_op = op;
        operation.m_flags = flags;
        operation.m_from = std::move(from);
        operation.m_to = to;
        // Must exist before Execute, which blocks while the shell waits for an answer.
        CQuestionAnswerer answerer(answer);
        operation.Execute();
    }

    fvt_test::CTempDir m_dir;
    std::wstring m_src;
    std::wstring m_dst;
    CRecordingMsg m_msg;
};

TEST_F(SHFileOperatorTest, CopiesMovesAndDeletesThroughTheShell)
{
    const std::wstring a = Source(L"a.jpg", "aaa");
    const std::wstring b = Source(L"b.png", "bb");
    Run(CSHFileOperator::OP_COPY, FOF_ALLOWUNDO | FOF_RENAMEONCOLLISION, {a, b}, m_dst);
    EXPECT_EQ("aaa", ReadBytes(m_dst + L"\\a.jpg"));
    EXPECT_EQ("bb", ReadBytes(m_dst + L"\\b.png"));
    EXPECT_TRUE(fs::exists(a));

    // A trailing separator on the folder is fine.
    const std::wstring moved = fs::path(m_dst) / L"moved";
    fs::create_directory(moved);
    Run(CSHFileOperator::OP_MOVE, FOF_ALLOWUNDO, {a}, moved + L"\\");
    EXPECT_EQ("aaa", ReadBytes(moved + L"\\a.jpg"));
    EXPECT_FALSE(fs::exists(a));

    // The recycle bin may already hold items from elsewhere, so the test compares counts before
    // and after instead of expecting exactly two.
    const size_t trashed = TrashedNames().size();
    Run(CSHFileOperator::OP_DELETE, FOF_ALLOWUNDO, {m_dst + L"\\a.jpg", m_dst + L"\\b.png"}, L"");
    EXPECT_EQ(trashed + 2, TrashedNames().size());
    EXPECT_FALSE(fs::exists(m_dst + L"\\a.jpg"));
    EXPECT_FALSE(fs::exists(m_dst + L"\\b.png"));
    EXPECT_TRUE(m_msg.m_errors.empty());

    // OP_NONE is accepted quietly: nothing is copied and no error is reported.
    Run(CSHFileOperator::OP_NONE, 0, {b}, m_dst);
    EXPECT_TRUE(fs::exists(b));
    EXPECT_TRUE(m_msg.m_errors.empty());
}

// With one source the shell can take a missing target as a new file name, and a.jpg would end up
// as a file called "gone". The operator has to refuse first, so the source must be intact and
// nothing may exist at the target.
TEST_F(SHFileOperatorTest, AMoveIntoAVanishedFolderIsRefused)
{
    const std::wstring a = Source(L"a.jpg", "aaa");
    const std::wstring gone = fs::path(m_dst) / L"gone";
    for (const int op : {CSHFileOperator::OP_MOVE, CSHFileOperator::OP_COPY}) {
        SCOPED_TRACE(op);
        // The sink is shared by both rounds; without clearing, the second would count two errors.
        m_msg.m_errors.clear();
        Run(op, FOF_ALLOWUNDO, {a}, gone);
        ASSERT_EQ(1u, m_msg.m_errors.size());
        EXPECT_EQ(IDS_DESTINATION_FOLDER_NOT_FOUND, m_msg.m_errors[0].m_id);
        EXPECT_NE(std::wstring::npos, m_msg.m_errors[0].m_text.find(gone));
        EXPECT_EQ("aaa", ReadBytes(a));
        EXPECT_FALSE(fs::exists(gone));
    }
}

TEST_F(SHFileOperatorTest, ACancelledDeletionIsNoError)
{
    const std::wstring a = Source(L"a.jpg", "aaa");
    // IDNO answers the shell's confirmation. The count of 1 proves that the question was asked, so
    // the file was spared by the answer and not by a deletion that never started.
    Run(CSHFileOperator::OP_DELETE, FOF_ALLOWUNDO, {a}, L"", IDNO);
    EXPECT_EQ(1, CQuestionAnswerer::Count());
    EXPECT_EQ("aaa", ReadBytes(a));
    EXPECT_TRUE(m_msg.m_errors.empty());
}

TEST_F(SHFileOperatorTest, AShellFailureIsReportedOnce)
{
    const std::wstring missing = m_src + L"\\missing.jpg";
    Run(CSHFileOperator::OP_COPY, FOF_ALLOWUNDO | FOF_RENAMEONCOLLISION, {missing}, m_dst);
    ASSERT_EQ(1u, m_msg.m_errors.size());
    EXPECT_EQ(IDS_FILE_OPERATION_ERROR, m_msg.m_errors[0].m_id);

    // Without the shell's error dialogs the error goes to the caller.
    CSHFileOperator operation;
    operation.m_msg = &m_msg;
    operation.m_op = CSHFileOperator::OP_COPY;
    // FOF_NOERRORUI changes the route of the error: Execute throws it and the sink still holds
    // just the one from the first half.
    operation.m_flags = FOF_NOERRORUI | FOF_NOCONFIRMATION;
    operation.m_from = {missing};
    operation.m_to = m_dst;
    EXPECT_EQ(IDS_FILE_OPERATION_ERROR, fvt_test::ThrownId([&] { operation.Execute(); }));
    EXPECT_EQ(1u, m_msg.m_errors.size());
}

// Three rounds over four sources give twelve names. The first round uses the plain name and later
// ones add a number, as in "README.lnk", "README (1).lnk". A name that already ends in a number
// counts on from it, so "Holiday (3)" is followed by (4) and (5). An existing .lnk ending is not
// doubled, whatever its case, while other endings stay, as in "photo.jpg.lnk".
TEST_F(SHFileOperatorTest, LinksAreNumberedWhenTheNameIsTaken)
{
    const std::wstring photo = Source(L"photo.jpg", "p");
    const std::wstring holiday = Source(L"Holiday (3).lnk", "h");
    const std::wstring notes = Source(L"Notes.LNK", "n");
    const std::wstring readme = Source(L"README", "r");
    for (int i = 0; i < 3; ++i)
        Run(CSHFileOperator::OP_LINK, FOF_ALLOWUNDO | FOF_RENAMEONCOLLISION, {photo, holiday, notes, readme}, m_dst);
    EXPECT_TRUE(m_msg.m_errors.empty());
    EXPECT_EQ((std::vector<std::wstring>{L"Holiday (3).lnk", L"Holiday (4).lnk", L"Holiday (5).lnk", L"Notes (1).lnk",
                                         L"Notes (2).lnk", L"Notes.lnk", L"README (1).lnk", L"README (2).lnk",
                                         L"README.lnk", L"photo.jpg (1).lnk", L"photo.jpg (2).lnk",
                                         L"photo.jpg.lnk"}),
              SortedNames(m_dst));
    // The number affects the link's own name, not its target.
    EXPECT_TRUE(IsSamePathNoCase(photo, ReadShellLinkPath(m_dst + L"\\photo.jpg (2).lnk")));
}

// Without FOF_RENAMEONCOLLISION a taken name is a failure. The blocked source is the middle one,
// so the link for c.jpg shows that the loop goes on after an error, and the file in the way keeps
// its content.
TEST_F(SHFileOperatorTest, ACollisionFailsOnlyThatSource)
{
    const std::wstring a = Source(L"a.jpg", "a");
    const std::wstring b = Source(L"b.jpg", "b");
    const std::wstring c = Source(L"c.jpg", "c");
    const std::wstring taken = m_dir.WriteFile(L"dst\\b.jpg.lnk", "kept");
    Run(CSHFileOperator::OP_LINK, FOF_ALLOWUNDO, {a, b, c}, m_dst);
    ASSERT_EQ(1u, m_msg.m_errors.size());
    EXPECT_EQ(IDS_FAILED_COPY_AS_SHORTCUT, m_msg.m_errors[0].m_id);
    EXPECT_EQ(L"Failed to copy some files as shortcuts\n\n" + b, m_msg.m_errors[0].m_text);
    EXPECT_EQ("kept", ReadBytes(taken));
    EXPECT_TRUE(fs::exists(m_dst + L"\\a.jpg.lnk"));
    EXPECT_TRUE(fs::exists(m_dst + L"\\c.jpg.lnk"));
}

TEST_F(SHFileOperatorTest, ElevenFailuresListTenThenDots)
{
    CStringList sources;
    std::wstring expected = L"Failed to copy some files as shortcuts\n\n";
    for (int i = 0; i < 11; ++i) {
        // A name of a dot and letters has no title.
        sources.push_back(Source(L".f" + std::to_wstring(i), "x"));
        // The first ten paths end in a line break and the eleventh is replaced by dots. A single
        // failure, as in the test above, has no line break after it, so the breaks separate
        // entries.
        expected += i < 10 ? sources.back() + L"\n" : L"...";
    }
    Run(CSHFileOperator::OP_LINK, FOF_ALLOWUNDO | FOF_RENAMEONCOLLISION, sources, m_dst);
    ASSERT_EQ(1u, m_msg.m_errors.size());
    EXPECT_EQ(expected, m_msg.m_errors[0].m_text);
    EXPECT_TRUE(SortedNames(m_dst).empty());

    m_msg.m_errors.clear();
    // No sources and no destination are both rejected; each call adds one error, and the second is
    // examined.
    Run(CSHFileOperator::OP_LINK, 0, {}, m_dst);
    Run(CSHFileOperator::OP_LINK, 0, sources, L"");
    ASSERT_EQ(2u, m_msg.m_errors.size());
    EXPECT_EQ(IDS_INTERNAL_ERROR, m_msg.m_errors[1].m_id);
    EXPECT_NE(std::wstring::npos, m_msg.m_errors[1].m_text.find(L"Invalid args m_from or m_to"));
}

// Adds a clipboard and a hidden window to the file fixture. The window serves as clipboard owner
// and as the operator's window.
class PasteTest : public SHFileOperatorTest
{
protected:
    // The order of the entries matters, since the operator picks the first file format it meets.
    void Put(std::initializer_list<std::pair<UINT, HGLOBAL>> entries)
    {
        fvt_test::PutOnClipboard(m_window.Handle(), entries);
    }

    static HGLOBAL IdListsOf(const CStringList& paths)
    {
        std::vector<CItemIDList> lists;
        for (const std::wstring& path : paths) {
            lists.emplace_back();
            // Parsing asks the shell for a real item, so the files must have been created before
            // this is called.
            lists.back().ParseDisplayNameOrThrow(path);
        }
        CGlobalMemory block;
        BuildIdaBlock(block, lists);
        // The handle goes on to the clipboard and must outlive the local wrapper, so it is
        // detached from it.
        return block.Detach();
    }

    static HGLOBAL EffectOf(DWORD effect) { return fvt_test::GlobalBlockOf(&effect, sizeof(effect)); }

    // Registering a name again returns the same id, so these can be called as often as needed.
    static UINT EffectFormat() { return ::RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT); }
    static UINT IdListFormat() { return ::RegisterClipboardFormatW(CFSTR_SHELLIDLIST); }

    // The clipboard was closed again.
    static bool ClipboardIsFree()
    {
        // Opening fails while another window holds the clipboard open, which would reveal a
        // SetFromClipboard that returned or threw without closing it.
        if (!::OpenClipboard(nullptr))
            return false;
        ::CloseClipboard();
        return true;
    }

    fvt_test::CHiddenWindow m_window;
};

TEST_F(PasteTest, TheEffectChoosesTheOperation)
{
    const std::wstring a = Source(L"a.jpg", "a");
    // When effects are combined, copy wins over link and link wins over move. Pasting as a link
    // needs copy or link among the effects, so a list offering just move is refused.
    const struct
    {
        DWORD effect;
        bool asLink;
        UINT error;
        int op;
        // 0x48 is FOF_ALLOWUNDO (0x40) with FOF_RENAMEONCOLLISION (0x08). A move has 0x40 alone,
        // so it does not rename on a collision.
        FILEOP_FLAGS flags;
    } cases[] = {
        {DROPEFFECT_COPY, false, 0, CSHFileOperator::OP_COPY, 0x48},
        {DROPEFFECT_MOVE, false, 0, CSHFileOperator::OP_MOVE, 0x40},
        {DROPEFFECT_LINK, false, 0, CSHFileOperator::OP_LINK, 0x48},
        {DROPEFFECT_COPY | DROPEFFECT_LINK, false, 0, CSHFileOperator::OP_COPY, 0x48},
        {DROPEFFECT_MOVE | DROPEFFECT_LINK, false, 0, CSHFileOperator::OP_LINK, 0x48},
        {DROPEFFECT_COPY, true, 0, CSHFileOperator::OP_LINK, 0x48},
        {DROPEFFECT_LINK, true, 0, CSHFileOperator::OP_LINK, 0x48},
        {DROPEFFECT_MOVE, true, IDS_DROP_EFFECT_NO_LINK, 0, 0},
        {DROPEFFECT_NONE, false, IDS_DROP_EFFECT_NONE, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << (c.asLink ? " as link" : ""));
        Put({{EffectFormat(), EffectOf(c.effect)}, {CF_HDROP, fvt_test::GlobalDropFilesOf({a})}});
        CSHFileOperator operation(m_window.Handle());
        // A marker to show that a refused paste leaves the operator as it was: in the error rows
        // the target stays "before", and the operation, flags and sources keep their initial
        // values.
        operation.m_to = L"before";
        EXPECT_EQ(c.error, fvt_test::ThrownId([&] { operation.SetFromClipboard(m_dst, c.asLink); }));
        EXPECT_TRUE(ClipboardIsFree());
        EXPECT_EQ(c.op, operation.m_op);
        EXPECT_EQ(c.flags, operation.m_flags);
        EXPECT_EQ(c.error ? L"before" : m_dst, operation.m_to);
        EXPECT_EQ(c.error ? CStringList{} : CStringList{a}, operation.m_from);
    }
}

// The two formats name different files, so the source list tells which one was read. Swapping
// their order swaps the result.
TEST_F(PasteTest, TheFirstFileFormatOfTheClipboardIsRead)
{
    const std::wstring a = Source(L"a.jpg", "a");
    const std::wstring b = Source(L"b.jpg", "b");
    CSHFileOperator operation(m_window.Handle());
    Put({{IdListFormat(), IdListsOf({a})}, {CF_HDROP, fvt_test::GlobalDropFilesOf({b})}});
    operation.SetFromClipboard(m_dst, false);
    EXPECT_EQ(CStringList{a}, operation.m_from);
    Put({{CF_HDROP, fvt_test::GlobalDropFilesOf({b})}, {IdListFormat(), IdListsOf({a})}});
    operation.SetFromClipboard(m_dst, false);
    EXPECT_EQ(CStringList{b}, operation.m_from);

    Put({{CF_TEXT, fvt_test::GlobalTextOf("a.jpg")}});
    // The failed call is given m_src, yet the operator still holds b.jpg and m_dst from the call
    // before.
    EXPECT_EQ(IDS_NO_PASTE_TARGET, fvt_test::ThrownId([&] { operation.SetFromClipboard(m_src, true); }));
    EXPECT_TRUE(ClipboardIsFree());
    EXPECT_EQ(CStringList{b}, operation.m_from);
    EXPECT_EQ(m_dst, operation.m_to);
}

TEST_F(PasteTest, ACutListIsMovedAndALinkOnlyListLinked)
{
    const std::wstring a = Source(L"a.jpg", "aaa");
    const std::wstring b = Source(L"b.jpg", "bbb");
    // A cut in the shell is a file list with the move effect beside it.
    Put({{EffectFormat(), EffectOf(DROPEFFECT_MOVE)}, {CF_HDROP, fvt_test::GlobalDropFilesOf({a})}});
    {
        // The inner block ends the operator and the answerer before the link half, which runs
        // without an answerer.
        CSHFileOperator operation;
        operation.SetFromClipboard(m_dst, false);
        CQuestionAnswerer answerer;
        operation.Execute();
    }
    EXPECT_EQ("aaa", ReadBytes(m_dst + L"\\a.jpg"));
    EXPECT_FALSE(fs::exists(a));

    Put({{EffectFormat(), EffectOf(DROPEFFECT_LINK)}, {CF_HDROP, fvt_test::GlobalDropFilesOf({b})}});
    CSHFileOperator operation;
    operation.SetFromClipboard(m_dst, false);
    operation.Execute();
    EXPECT_TRUE(IsSamePathNoCase(b, ReadShellLinkPath(m_dst + L"\\b.jpg.lnk")));
    EXPECT_EQ("bbb", ReadBytes(b));
}

}  // namespace
