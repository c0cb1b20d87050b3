/*
 * Checks how a place, a folder or a zip file, becomes a list of targets: which children are kept,
 * in what order, how their image information is read and what an error or a cancel does to the
 * list. MakeTask sets the place and the information wanted. The tests then call List to enumerate
 * directly, or ExecTask where the information is read or an error is to be found in the task
 * afterwards. The archiver factories and the information reader are shared by the whole process,
 * so scope objects put them back after each test.
 */
#include "ListTestSupport.h"
#include "LoadTestSupport.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

#include "archive/ArchiverZip.h"
#include "archive/OpenArchivers.h"
#include "document/Database.h"
#include "document/ListTask.h"
#include "document/ListTaskChecker.h"
#include "document/LoadTask.h"
#include "document/Target.h"
#include "foundation/ErrorGuard.h"
#include "imaging/ImgInfo.h"
#include "shell/ShellFolder.h"
#include "shell/ShellLink.h"
#include "support/DataPath.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace doc_test;

namespace {

// A folder with what a listing must tell apart: plain files, a hidden one,
// a sub-folder, a zip file, and shortcuts to a folder and to an image.
class ListTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Written before a.jpg, so that the order of creation is not the order of names the
        // listing must give.
        m_dir.WriteFile(L"b.jpg", "bb");
        m_dir.WriteFile(L"a.jpg", "a");
        const std::wstring hidden = m_dir.WriteFile(L"hidden.jpg", "h");
        ::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
        m_dir.WriteFile(L"sub\\c.jpg", "c");
        ::CopyFileW(fvt_test::DataPath(L"archive\\folders.zip").c_str(), (m_dir / L"pack.zip").c_str(), FALSE);
        WriteShellLink(m_dir / L"to-sub.lnk", m_dir / L"sub");
        WriteShellLink(m_dir / L"to-image.lnk", m_dir / L"a.jpg");
    }

    // With needInfo 0 the listing reads no image information. A path the shell cannot parse throws
    // here already, before there is a listing to test.
    std::shared_ptr<fvt::CListTask> MakeTask(const std::wstring& path, INT32 needInfo = 0)
    {
        auto task = std::make_shared<fvt::CListTask>();
        task->SetFolder(ListOf(path));
        task->m_needInfo = needInfo;
        return task;
    }

    // Gives each test the program's factories and restores the earlier ones at its end, so a test
    // may add factories or clear the manager without cleaning up.
    CListRegistry m_registry;
    fvt_test::CTempDir m_dir;
};

// The zip factory, counting the archivers it makes: each one reads the
// archive's whole directory when it opens.
class CCountingZipFactory : public CArchiverFactoryZip
{
public:
    std::shared_ptr<CArchiver> CreateArchiver() const override
    {
        // Counted through a pointer because this method is const: the count may change where a
        // plain int member could not.
        ++*m_made;
        return CArchiverFactoryZip::CreateArchiver();
    }

    std::shared_ptr<int> m_made = std::make_shared<int>(0);
};

// A tag that claims a texture, as one the renderer made.
class CTexturedTag : public fvt::CTargetTag
{
public:
    void Rebuild() override {}
    // Stays true even after ReleaseTexture, which does nothing, so a task cannot get past this tag
    // by releasing it.
    bool HasTexture() const override { return true; }
    void ReleaseTexture() override {}
};

}  // namespace

TEST_F(ListTaskTest, CheckersClassifyEachKindOfChild)
{
    // The last two columns are the answers of the item checker and of the folder checker. They
    // differ only for files, which the folder checker drops. A shortcut is classed by what it
    // points to, and a zip file counts as a folder.
    struct CCase
    {
        const wchar_t* name;
        int item;
        int folderOnly;
    } const cases[] = {
        {L"a.jpg", SHELL_LIST_FILE, SHELL_LIST_DROP},
        {L"hidden.jpg", SHELL_LIST_DROP, SHELL_LIST_DROP},
        {L"sub", SHELL_LIST_FOLDER, SHELL_LIST_FOLDER},
        {L"pack.zip", SHELL_LIST_FOLDER, SHELL_LIST_FOLDER},
        {L"to-sub.lnk", SHELL_LIST_FOLDER, SHELL_LIST_FOLDER},
        {L"to-image.lnk", SHELL_LIST_FILE, SHELL_LIST_DROP},
    };
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, ListOf(m_dir.Path().wstring()));
    CShellListTask task;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ParseDisplayName takes a writable buffer, so the constant name is copied first.
        std::wstring name = c.name;
        LPITEMIDLIST parsed = nullptr;
        ASSERT_HRESULT_SUCCEEDED(folder->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &parsed, nullptr));
        const CItemIDList child(parsed);
        EXPECT_EQ(fvt::CListTaskChecker::GetItemChecker().Classify(task, folder, child), c.item);
        EXPECT_EQ(fvt::CListTaskChecker::GetFolderChecker().Classify(task, folder, child), c.folderOnly);
    }
    // An ordinary folder is enumerated by both.
    const CItemIDList place = ListOf(m_dir / L"sub");
    EXPECT_EQ(fvt::CListTaskChecker::GetItemChecker().OnBegin(task, place), 0);
    EXPECT_EQ(fvt::CListTaskChecker::GetFolderChecker().OnBegin(task, place), 0);
}

// Of the seven children that SetUp makes, the hidden file must be missing, which leaves three
// folders and three files.
TEST_F(ListTaskTest, FolderListsFoldersFirstThenFilesByNameWithoutHiddenOnes)
{
    const auto task = MakeTask(m_dir.Path().wstring());
    task->List();

    std::vector<std::wstring> folders;
    std::vector<std::wstring> files;
    for (const fvt::CTargetPtr& target : task->m_targets) {
        ASSERT_TRUE(target->m_item);
        (target->IsFolder() ? folders : files).push_back(target->m_item->GetItemName());
        // The target has already been added to its own vector. A file passes by the second half; a
        // folder passes only while no file has come before it.
        EXPECT_TRUE(files.empty() || !target->IsFolder()) << "a folder after a file";
    }
    // The folders are compared as a set, whatever their order among themselves. The files are left
    // unsorted, so their comparison checks the order of the listing too.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::wstring>{L"pack.zip", L"sub", L"to-sub.lnk"}));
    EXPECT_EQ(files, (std::vector<std::wstring>{L"a.jpg", L"b.jpg", L"to-image.lnk"}));
    EXPECT_EQ(task->GetCount(), 6);
    EXPECT_EQ(task->GetFileCount(), 3);
}

TEST_F(ListTaskTest, ZipFileListsItsEntriesInEntryOrder)
{
    const auto task = MakeTask(m_dir / L"pack.zip");
    task->List();

    EXPECT_EQ(NamesOf(task->m_targets), (std::vector<std::wstring>{L"sub/deep/c.txt", L"sub/b.txt", L"top.txt"}));
    for (const fvt::CTargetPtr& target : task->m_targets)
        EXPECT_TRUE(target->m_item->IsArchiveItem());
}

// The first entries read after the listing (a first page's thumbnails)
// come from the listing's own archiver: a second one read the directory of
// an archive of 100,000 entries again, for seconds.
TEST_F(ListTaskTest, EntriesReadAfterTheListingUseTheListingsArchiver)
{
    const auto factory = std::make_shared<CCountingZipFactory>();
    // Placed before the registry's own zip factory, so that the listing takes its archiver from
    // this one and the count sees it.
    m_registry.AddFirst(factory);
    // Starts with no archiver kept open, so that the listing has to make one and the count of 1
    // below belongs to it.
    COpenArchivers::GetInstance().Clear();
    const auto task = MakeTask(m_dir / L"pack.zip");
    task->List();
    ASSERT_EQ(*factory->m_made, 1);

    for (const fvt::CTargetPtr& target : task->m_targets) {
        ATL::CComPtr<IStream> stream;
        // Opening a stream needs an archiver for the entry. The count must still be 1 after the
        // loop, which shows that all entries found the one the listing had opened.
        target->m_item->OpenStream(stream, 0, nullptr);
        EXPECT_TRUE(stream) << target->m_item->GetItemName();
    }
    EXPECT_EQ(*factory->m_made, 1);
    // Lets go of the archiver kept open on pack.zip before the fixture removes the folder the file
    // is in.
    COpenArchivers::GetInstance().Clear();
}

// The items and targets of a long listing come a block of them at a time:
// an allocation of its own for each was most of what 100,000 entries cost
// under Wine.
TEST_F(ListTaskTest, ALongListingMakesItsItemsAndTargetsInBlocks)
{
    // More than one block holds and no more than two: with blocks of equal size the expected 2 is
    // right for 550 to 1099 entries a block. A change of the block size beyond that needs another
    // number here.
    constexpr size_t kEntries = 1100;
    std::vector<std::string> names;
    for (size_t i = 0; i < kEntries; ++i) {
        char name[16];
        // Ten characters and the terminator fit into the 16 of the buffer. The zeros in front make
        // the order of names and the order of entries the same, so the last entry is e01099.jpg.
        std::snprintf(name, sizeof(name), "e%05zu.jpg", i);
        names.emplace_back(name);
    }
    // Filled only after names is complete: a growing vector moves its strings, and a short string
    // keeps its characters inside itself, so pointers taken earlier could dangle.
    std::vector<const char*> pointers;
    for (const std::string& name : names)
        pointers.push_back(name.c_str());
    load_test::WriteZipEntries(m_dir / L"many.zip", pointers);
    const auto task = MakeTask(m_dir / L"many.zip");
    task->List();

    ASSERT_EQ(task->m_targets.size(), kEntries);
    // Pointers that share an owner count once: one per block.
    std::set<fvt::CTargetPtr, std::owner_less<>> targetBlocks;
    // Compared by owner, as above. Compared by address, each of the 1100 items would count for
    // itself, even inside one block.
    std::set<std::shared_ptr<CFileItem>, std::owner_less<>> itemBlocks;
    for (const fvt::CTargetPtr& target : task->m_targets) {
        targetBlocks.insert(target);
        itemBlocks.insert(target->m_item);
    }
    EXPECT_EQ(targetBlocks.size(), 2u);
    EXPECT_EQ(itemBlocks.size(), 2u);
    EXPECT_EQ(task->m_targets.back()->m_item->GetItemName(), L"e01099.jpg");
}

TEST_F(ListTaskTest, ImageInformationIsReadInNameOrderOnlyWhenAsked)
{
    // Written out of name order, so that the order read is the listing's.
    for (const wchar_t* name : {L"order\\z.jpg", L"order\\b.jpg", L"order\\m.jpg", L"order\\a.jpg"})
        m_dir.WriteFile(name, "x");
    for (const INT32 needInfo : {0, 1}) {
        SCOPED_TRACE(needInfo);
        std::vector<std::wstring> read;
        // Stands in for the real reading and notes each call, so the vector shows both how many
        // items were read and in what order. With needInfo 0 it must stay empty, and no target may
        // have information.
        const CInfoReaderScope reader([&](fvt::CTarget& target, INT32 flags, const CTerminable*) {
            EXPECT_EQ(flags, needInfo);
            read.push_back(target.m_item->GetItemName());
            auto info = std::make_shared<CImgInfo>();
            info->m_width = 10;
            info->m_height = 20;
            target.m_imgCache.m_info = info;
        });
        const auto task = MakeTask(m_dir / L"order", needInfo);
        task->ExecTask();

        ASSERT_FALSE(task->HasErr()) << task->GetErr().m_text;
        const std::vector<std::wstring> names{L"a.jpg", L"b.jpg", L"m.jpg", L"z.jpg"};
        EXPECT_EQ(read, needInfo ? names : std::vector<std::wstring>{});
        EXPECT_EQ(NamesOf(task->m_targets), names);
        for (const fvt::CTargetPtr& target : task->m_targets)
            EXPECT_EQ(target->HasInfo(), needInfo != 0);
    }
}

TEST_F(ListTaskTest, UnreadableImageKeepsItsErrorAndTheListingGoesOn)
{
    // For a.jpg it throws before it sets any information. The object that carries the error below
    // therefore has to come from the listing itself.
    const CInfoReaderScope reader([](fvt::CTarget& target, INT32, const CTerminable*) {
        if (target.m_item->GetItemName() == L"a.jpg")
            throw my::CException(IDS_FAILED_ENUMERATE_FOLDER_ITEMS);
        target.m_imgCache.m_info = std::make_shared<CImgInfo>();
        target.m_imgCache.m_info->m_width = 1;
    });
    const auto task = MakeTask(m_dir.Path().wstring(), 1);
    task->ExecTask();

    ASSERT_FALSE(task->HasErr()) << task->GetErr().m_text;
    ASSERT_EQ(task->GetCount(), 6);
    for (const fvt::CTargetPtr& target : task->m_targets) {
        SCOPED_TRACE(target->m_item->GetItemName());
        // Folders are checked as well as files: with information asked for, each of the six
        // targets must end with an information object, failed or not.
        ASSERT_TRUE(target->m_imgCache.m_info);
        const bool failed = target->m_item->GetItemName() == L"a.jpg";
        // An error number of 0 means that the read succeeded, so the failure of a.jpg must not
        // show in any other target.
        EXPECT_EQ(target->m_imgCache.m_info->m_err.m_id, failed ? IDS_FAILED_ENUMERATE_FOLDER_ITEMS : 0u);
    }
}

TEST_F(ListTaskTest, CancelWhileReadingInformationEndsTheListing)
{
    int reads = 0;
    // A cancel is no ordinary read error. An error stays with its item and the next item is read,
    // but ThrowTerminated must end the whole listing: one read, although the folder lists six
    // targets.
    const CInfoReaderScope reader([&](fvt::CTarget&, INT32, const CTerminable*) {
        ++reads;
        ThrowTerminated();
    });
    const auto task = MakeTask(m_dir.Path().wstring(), 1);
    task->ExecTask();

    EXPECT_EQ(task->GetErr().m_id, IDS_TERMINATED_BY_USER);
    EXPECT_EQ(reads, 1);
}

TEST_F(ListTaskTest, TargetsStillHoldingTexturesAreNotReplaced)
{
    const auto task = MakeTask(m_dir.Path().wstring());
    auto textured = std::make_shared<fvt::CTarget>();
    // The tag makes the old target count as one that still holds a texture. The task must then
    // refuse with an internal error and leave its list alone.
    textured->InfoTagSlot() = std::make_shared<CTexturedTag>();
    task->m_targets = {textured};
    task->ExecTask();

    EXPECT_EQ(task->GetErr().m_id, IDS_INTERNAL_ERROR);
    ASSERT_EQ(task->m_targets.size(), 1u);
    // The same object is expected, not an equal one: the list must not have been rebuilt.
    EXPECT_EQ(task->m_targets.front(), textured);
}

TEST_F(ListTaskTest, PlaceNoArchiverTakesFailsNamingIt)
{
    CArchiverManager::GetInstance().Clear();
    // Only the zip factory is left, and sub is an ordinary folder, so no factory takes it. The
    // registry member brings the others back when the test ends.
    CArchiverManager::GetInstance().AddFactory(std::make_shared<CArchiverFactoryZip>());
    const auto task = MakeTask(m_dir / L"sub");
    task->ExecTask();

    EXPECT_EQ(task->GetErr().m_id, IDS_UNKNOWN_ARCHIVE_TYPE);
    // The message must contain the path, so that the user learns which place could not be listed.
    EXPECT_NE(task->GetErr().m_text.find(m_dir / L"sub"), std::wstring::npos) << task->GetErr().m_text;
    EXPECT_TRUE(task->m_targets.empty());
}

// Sets no reader of its own, so the files are really decoded for their sizes, unlike in the tests
// above that replace the reader.
TEST_F(ListTaskTest, LoadTaskReadsTheSizesAndAnUnreadableImageKeepsItsError)
{
    m_dir.WriteFile(L"sized\\wide.png", fvt_test::WritePng({fvt_test::SolidFrame(6, 2, 0xFF0000FF)}));
    m_dir.WriteFile(L"sized\\tall.png", fvt_test::WritePng({fvt_test::SolidFrame(2, 5, 0xFF00FF00)}));
    m_dir.WriteFile(L"sized\\broken.png", "not an image");
    const auto task = MakeTask(m_dir / L"sized", fvt::NEED_INFO);
    task->ExecTask();
    // The load task may record the files it read.
    fvt::GetDatabase().Clear();

    ASSERT_FALSE(task->HasErr()) << task->GetErr().m_text;
    struct CExpected
    {
        const wchar_t* name;
        int width;
        int height;
        bool failed;
    } const expected[] = {{L"broken.png", 0, 0, true}, {L"tall.png", 2, 5, false}, {L"wide.png", 6, 2, false}};
    ASSERT_EQ(task->GetCount(), 3);
    for (const CExpected& e : expected) {
        SCOPED_TRACE(e.name);
        const fvt::CTargetPtr target = FindByName(task->m_targets, e.name);
        ASSERT_TRUE(target && target->m_imgCache.m_info);
        const CImgInfo& info = *target->m_imgCache.m_info;
        EXPECT_EQ(info.m_err.m_id != 0, e.failed) << info.m_err.m_text;
        // An unreadable image is checked for its error alone; the zeros in its row are not
        // compared.
        if (!e.failed) {
            EXPECT_EQ(info.m_width, e.width);
            EXPECT_EQ(info.m_height, e.height);
        }
    }
}
