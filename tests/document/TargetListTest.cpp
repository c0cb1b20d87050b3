/*
 * Tests the functions that work on a whole list of targets: selection, cut marks, random keys,
 * lookup, load state and the data handed to the clipboard or a drop. The list holds pointers, so
 * functions that take a constant list still change the targets behind it, and the tests read the
 * result back from those targets. Tests of plain numbers use targets without an item. Tests of
 * file operations use the fixture TargetFilesTest, which supplies shell files and archive entries,
 * because the two kinds allow different operations.
 */
#include "document/TargetList.h"
#include "resources/strings/document.h"

#include "TargetTestSupport.h"
#include "document/TargetTextureRange.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "settings/GeneralSettings.h"
#include "shell/DropFormats.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <numeric>

namespace {

using fvt::CTargetPtr;
using fvt::CTargets;
using target_test::CRange;
using target_test::MakeTarget;
using target_test::ThrownId;

// The targets have a null item, so a function tested with them must not need one. MakeTarget is
// called once per place to give each its own numbers and flags.
CTargets MakeTargets(size_t n)
{
    CTargets targets;
    for (size_t i = 0; i < n; ++i)
        targets.push_back(MakeTarget(nullptr));
    return targets;
}

// Position i in the result belongs to target i, and -1 marks a target that is not selected.
std::vector<int> SelectionOf(const CTargets& targets)
{
    std::vector<int> numbers;
    for (const CTargetPtr& target : targets)
        numbers.push_back(target->m_selectNo);
    return numbers;
}

std::vector<int> RandomKeysOf(const CTargets& targets)
{
    std::vector<int> keys;
    for (const CTargetPtr& target : targets)
        keys.push_back(target->m_randomKey);
    return keys;
}

TEST(TargetListTest, SelectionNumbers)
{
    const CTargets targets = MakeTargets(6);
    // An empty list counts as fully selected, so callers that need a selection must test for that
    // separately.
    EXPECT_TRUE(fvt::IsAllTargetsSelected(CTargets()));
    EXPECT_FALSE(fvt::HasTargetSelection(targets));
    EXPECT_EQ(-1, fvt::FirstSelectedTarget(targets));
    EXPECT_EQ(-1, fvt::LastSelectedTarget(targets));

    // The order of the indices sets the selection numbers: target 5 is named first and gets 0,
    // target 2 gets 1. First and last go by place in the list instead, so target 2 is the first
    // selected one although its number is higher.
    fvt::SetTargetSelection(targets, {5, 2});
    EXPECT_EQ((std::vector<int>{-1, -1, 1, -1, -1, 0}), SelectionOf(targets));
    EXPECT_EQ(2, fvt::FirstSelectedTarget(targets));
    EXPECT_EQ(5, fvt::LastSelectedTarget(targets));
    // Both result vectors start with a leftover element, which shows that the functions replace
    // the contents and do not append.
    std::vector<size_t> indices{9};
    fvt::GetSelectedTargetIndices(targets, indices);
    EXPECT_EQ((std::vector<size_t>{2, 5}), indices);
    CTargets selected{targets[0]};
    fvt::GetSelectedTargets(targets, selected);
    EXPECT_EQ((CTargets{targets[2], targets[5]}), selected);

    // Renumbering drops the order of picking and counts in list order, so target 2 now gets 0 and
    // target 5 gets 1.
    fvt::RenumberTargetSelection(targets);
    EXPECT_EQ((std::vector<int>{-1, -1, 0, -1, -1, 1}), SelectionOf(targets));
    EXPECT_FALSE(fvt::IsAllTargetsSelected(targets));

    fvt::SelectAllTargets(targets);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), SelectionOf(targets));
    EXPECT_TRUE(fvt::IsAllTargetsSelected(targets));

    // Six targets have the indices 0 to 5, so 6 must throw. The selection left by the failed call
    // is not checked, only that clearing afterwards resets every number.
    EXPECT_THROW(fvt::SetTargetSelection(targets, {1, 6}), std::out_of_range);
    fvt::ClearTargetSelection(targets);
    EXPECT_EQ(std::vector<int>(6, -1), SelectionOf(targets));
}

TEST(TargetListTest, FlagsNumbersAndKeys)
{
    const CTargets targets = MakeTargets(3);
    EXPECT_FALSE(fvt::HasCutTarget(targets));
    // Another bit is set beforehand to prove that cutting touches bit 1 alone: 4 becomes 5 and
    // then 4 again.
    targets[1]->m_flags = 4;
    fvt::SetTargetsCut(targets, true);
    EXPECT_TRUE(fvt::HasCutTarget(targets));
    EXPECT_EQ(5, targets[1]->m_flags);
    fvt::SetTargetsCut(targets, false);
    EXPECT_FALSE(fvt::HasCutTarget(targets));
    EXPECT_EQ(4, targets[1]->m_flags);

    fvt::NumberTargets(targets);
    EXPECT_EQ(2, targets[2]->m_listIndex);
    // An empty list has no key and gives -1, which is below every key from 0 up.
    EXPECT_EQ(-1, fvt::MaxRandomKey(CTargets()));
    targets[1]->m_randomKey = 7;
    EXPECT_EQ(7, fvt::MaxRandomKey(targets));

    // Only the first target gets an item, so the count must also pass over two targets whose item
    // is null.
    targets[0]->m_item = std::make_shared<CFileItem>();
    targets[0]->m_item->SetFolder(true);
    EXPECT_EQ(1, fvt::CountFolderTargets(targets));
}

TEST(TargetListTest, TargetAtAndByName)
{
    CTargets targets = MakeTargets(2);
    targets[0]->m_item = target_test::MakeArchiveItem(L"sub\\Photo.jpg");
    targets[1]->m_item = target_test::MakeArchiveItem(L"b.jpg");

    struct AtCase
    {
        // Index -3 lies before the list. With an out pointer the first target is returned and out
        // receives the -3 that was asked for; without one the result is null. The starting value
        // 99 shows that out is left alone for an index inside the list.
        int index;
        bool withOut;
        int expected;  // -1: null
        int out;
    } const atCases[] = {
        {-3, true, 0, -3}, {-3, false, -1, 99}, {1, true, 1, 99}, {2, false, -1, 99}, {0, false, 0, 99},
    };
    for (const AtCase& c : atCases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.withOut ? " with out" : ""));
        int out = 99;
        const CTargetPtr found = fvt::GetTargetAt(targets, c.index, c.withOut ? &out : nullptr);
        EXPECT_EQ(c.expected < 0 ? nullptr : targets[static_cast<size_t>(c.expected)], found);
        EXPECT_EQ(c.out, out);
    }

    struct NameCase
    {
        // Either slash matches, but case must agree, and a folder part such as sub alone is no
        // match.
        const wchar_t* name;
        int expected;
    } const nameCases[] = {
        {L"sub\\Photo.jpg", 0}, {L"sub/Photo.jpg", 0}, {L"sub/photo.jpg", -1},
        {L"sub", -1},           {L"b.jpg", 1},         {L"", -1},
    };
    // A target without an item is put in front, which the search must step over. It moves the
    // others up by one, so an expected 0 is compared as 1, while -1 stays -1.
    targets.insert(targets.begin(), MakeTarget(nullptr));
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(testing::Message() << c.name);
        EXPECT_EQ(c.expected < 0 ? -1 : c.expected + 1, fvt::FindTargetByName(targets, c.name));
    }
}

// The classic runtime generator, written down from its formula.
class CClassicRand
{
public:
    explicit CClassicRand(UINT32 seed) : m_state(seed) {}
    int operator()()
    {
        // Unsigned arithmetic wraps at 2^32, which the formula relies on. From seed 1 the state
        // becomes 214013 + 2531011 = 2745024, and its upper half gives 41.
        m_state = m_state * 214013u + 2531011u;
        // The mask keeps 15 bits, so results run from 0 to 32767 and the cast cannot turn
        // negative.
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    UINT32 m_state;
};

// Computes the keys a shuffle must give, independently of the tested code. It starts with first,
// first + 1 and so on, then swaps each place i with a drawn place from 0 to i. One number is drawn
// per place from 1 up, so n keys use n - 1 draws, and any change in the order of draws changes the
// result.
std::vector<int> ExpectedKeys(UINT32 seed, int n, int first)
{
    CClassicRand rand(seed);
    std::vector<int> keys(static_cast<size_t>(n));
    std::iota(keys.begin(), keys.end(), first);
    for (int i = 1; i < n; ++i) {
        // The draw may return i itself, which leaves the key where it is.
        const int j = rand() % (i + 1);
        if (j != i)
            std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
    }
    return keys;
}

TEST(TargetListTest, ShuffleKeysFollowTheStoredSeed)
{
    // The well-known first values of the classic generator seeded with 1.
    CClassicRand rand(1);
    EXPECT_EQ(41, rand());
    EXPECT_EQ(18467, rand());
    EXPECT_EQ(6334, rand());
    EXPECT_EQ(26500, rand());

    CTargets targets = MakeTargets(5);
    // Keys start as 10 to 14. The draws give 41 % 2 = 1 and 18467 % 3 = 2, which move nothing,
    // then 6334 % 4 = 2, which swaps places 3 and 2, and 26500 % 5 = 0, which swaps places 4 and
    // 0. The result is 14, 11, 13, 12, 10.
    fvt::ShuffleTargetsWithSeed(targets, 1, 10);
    EXPECT_EQ((std::vector<int>{14, 11, 13, 12, 10}), RandomKeysOf(targets));

    targets = MakeTargets(200);
    // This seed has its highest bit set, so it would be negative as a signed 32-bit number.
    fvt::ShuffleTargetsWithSeed(targets, 0x9E3779B9u, 0);
    EXPECT_EQ(ExpectedKeys(0x9E3779B9u, 200, 0), RandomKeysOf(targets));

    // One target needs no draw and simply gets the first key. The empty list below has only to
    // return without failing.
    targets = MakeTargets(1);
    fvt::ShuffleTargetsWithSeed(targets, 77, 42);
    EXPECT_EQ(std::vector<int>{42}, RandomKeysOf(targets));
    fvt::ShuffleTargetsWithSeed(CTargets(), 77, 0);

    CInitialPathSetting initialPath;
    initialPath.RandomSortSeed = 123457;
    targets = MakeTargets(30);
    // Without renewal the stored seed is used and kept, so the same order can be produced again
    // later.
    fvt::ShuffleTargets(targets, false, 3, initialPath);
    EXPECT_EQ(123457u, initialPath.RandomSortSeed);
    EXPECT_EQ(ExpectedKeys(123457, 30, 3), RandomKeysOf(targets));

    // Renewing stores the tick count first and shuffles with it.
    const DWORD before = ::GetTickCount();
    fvt::ShuffleTargets(targets, true, 0, initialPath);
    // Both sides are unsigned differences from the same start, so the check also holds if the tick
    // count wraps to 0 in between.
    EXPECT_LE(initialPath.RandomSortSeed - before, ::GetTickCount() - before);
    EXPECT_EQ(ExpectedKeys(initialPath.RandomSortSeed, 30, 0), RandomKeysOf(targets));
}

TEST(TargetListTest, VisibleTargetsLoadedAfterEnoughAnimationPasses)
{
    // A loop count of 0 is satisfied by one pass and a count of 3 needs all three. A large count
    // is not waited for: with 50 one pass is enough, whereas nine passes of 10 are not.
    struct Case
    {
        int loopCount;
        int passes;
        bool loaded;
    } const cases[] = {
        {0, 0, false}, {0, 1, true}, {3, 2, false}, {3, 3, true}, {50, 1, true}, {10, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop count " << c.loopCount << ", passes " << c.passes);
        const CTargets targets = MakeTargets(1);
        targets[0]->m_imgCache.m_info = std::make_shared<CImgInfo>();
        targets[0]->m_imgCache.m_info->m_loop = c.loopCount;
        targets[0]->m_imgCache.m_loop = c.passes;
        // The range reaches past both ends of a list with one target, so it must be cut to the
        // list before any target is read.
        const CRange layout(-2, 5);
        EXPECT_EQ(c.loaded, fvt::AreVisibleTargetsLoaded(&layout, targets));
    }

    const CTargets targets = MakeTargets(3);
    // The end of a range is not part of it, so 3 to 3 is empty and nothing is left to wait for. A
    // null range is different and counts as not loaded.
    const CRange none(3, 3);
    EXPECT_FALSE(fvt::AreVisibleTargetsLoaded(nullptr, targets));
    EXPECT_TRUE(fvt::AreVisibleTargetsLoaded(&none, targets));
    const CRange second(1, 2);
    EXPECT_FALSE(fvt::AreVisibleTargetsLoaded(&second, targets));  // no information yet
    targets[1]->m_imgCache.m_info = std::make_shared<CImgInfo>();
    targets[1]->m_imgCache.m_info->m_width = 4;
    targets[1]->m_imgCache.m_info->m_height = 3;
    EXPECT_FALSE(fvt::AreVisibleTargetsLoaded(&second, targets));  // a still image without its frame
    // The frame store needs room for one frame before frame 0 can be set.
    targets[1]->m_imgCache.m_resized.Resize(1);
    targets[1]->m_imgCache.m_resized.SetFrame(0, std::make_shared<CImg>(ImgFormat::RGBA32, 4, 3), nullptr);
    EXPECT_TRUE(fvt::AreVisibleTargetsLoaded(&second, targets));

    // An animation held on its first frame never plays a pass: loaded with
    // that frame.
    targets[1]->m_imgCache.m_info->m_frames = 1000;
    // Count 0 asks for one pass, and none has been played, so the frame alone no longer suffices
    // until the animation is held.
    targets[1]->m_imgCache.m_info->m_loop = 0;
    EXPECT_FALSE(fvt::AreVisibleTargetsLoaded(&second, targets));
    targets[1]->m_imgCache.m_held = true;
    EXPECT_TRUE(fvt::AreVisibleTargetsLoaded(&second, targets));
}

// Supplies targets for files in a temporary folder and for entries of one archive in it. The
// archive is made on first use and then shared by all entries of the same test.
class TargetFilesTest : public testing::Test
{
protected:
    CTargetPtr ShellTarget(const std::wstring& name)
    {
        return MakeTarget(target_test::MakeShellItem(m_dir.Path(), name));
    }
    CTargetPtr EntryTarget(const std::wstring& entry)
    {
        // The file is written before its path is parsed, as the shell looks the path up to build
        // the identifier list. Two letters of content are enough here because no test opens the
        // archive.
        if (m_archive.IsNull()) {
            m_dir.WriteFile(L"pics.zip", "PK");
            m_archive.ParseDisplayNameOrThrow(m_dir / L"pics.zip");
        }
        return MakeTarget(target_test::MakeArchiveItem(entry, m_archive));
    }

    fvt_test::CTempDir m_dir;
    CItemIDList m_archive;
};

TEST_F(TargetFilesTest, AllowedOperationsAndCommonAttributes)
{
    const CTargets files{ShellTarget(L"a.png"), ShellTarget(L"b.png")};
    const CTargets mixed{files[0], EntryTarget(L"x/c.png")};
    // An empty list passes the check for moving, so the check does not stand in for a test that
    // something is selected.
    fvt::CheckTargetsAllowed(CTargets(), SFGAO_CANMOVE);
    fvt::CheckTargetsAllowed(files, SFGAO_CANCOPY);
    fvt::CheckTargetsAllowed(mixed, SFGAO_CANCOPY);
    // One archive entry is enough to refuse a move or delete for the whole list, though the other
    // target is an ordinary file. Each operation has its own message.
    EXPECT_EQ(IDS_ITEM_NOT_ALLOWED_MOVE, ThrownId([&] { fvt::CheckTargetsAllowed(mixed, SFGAO_CANMOVE); }));
    EXPECT_EQ(IDS_ITEM_NOT_ALLOWED_DELETE, ThrownId([&] { fvt::CheckTargetsAllowed(mixed, SFGAO_CANDELETE); }));
    // Linking is refused even for an empty list, and reported with the message for copying.
    EXPECT_EQ(IDS_ITEM_NOT_ALLOWED_COPY, ThrownId([&] { fvt::CheckTargetsAllowed(CTargets(), SFGAO_CANLINK); }));

    // The mask is both question and answer. The second call starts from what the first one left,
    // and the archive entry removes the move bit, so only copying remains.
    SFGAOF mask = SFGAO_CANCOPY | SFGAO_CANMOVE;
    fvt::CombineTargetAttributes(files, mask);
    EXPECT_EQ(SFGAO_CANCOPY | SFGAO_CANMOVE, mask);
    fvt::CombineTargetAttributes(mixed, mask);
    EXPECT_EQ(static_cast<SFGAOF>(SFGAO_CANCOPY), mask);
}

// Lists the formats a data object offers for reading, in its own order.
std::vector<FORMATETC> FormatsOf(IDataObject* data)
{
    std::vector<FORMATETC> formats;
    ATL::CComPtr<IEnumFORMATETC> formatList;
    EXPECT_EQ(S_OK, data->EnumFormatEtc(DATADIR_GET, &formatList));
    FORMATETC format{};
    // The check above does not stop the test, so the enumerator may still be null here. Next
    // returns S_OK only while it delivers a format, which ends the loop.
    while (formatList && formatList->Next(1, &format, nullptr) == S_OK)
        formats.push_back(format);
    return formats;
}

// Gives the file paths stored under CF_HDROP, or an empty list if the object does not offer that
// format as global memory.
CStringList DroppedPaths(IDataObject* data)
{
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    CStringList paths;
    if (data->GetData(&format, &medium) != S_OK)
        return paths;
    // The paths are read out before the medium is released, since the release frees the memory
    // they come from.
    EXPECT_EQ(S_OK, DropFilesToPaths(medium.hGlobal, paths));
    ::ReleaseStgMedium(&medium);
    return paths;
}

TEST_F(TargetFilesTest, DataObjectOfArchiveEntriesHoldsTheirFileList)
{
    // An empty list is refused with an error, not answered with an empty data object.
    EXPECT_EQ(IDS_NO_SELECTION, ThrownId([] {
                  ATL::CComPtr<IDataObject> data;
                  fvt::CreateTargetsDataObject(CTargets(), data);
              }));

    const CTargets entries{EntryTarget(L"x/c.png"), EntryTarget(L"d.png")};
    ATL::CComPtr<IDataObject> data;
    fvt::CreateTargetsDataObject(entries, data);
    ASSERT_NE(nullptr, data.p);
    const std::vector<FORMATETC> formats = FormatsOf(data);
    ASSERT_EQ(1u, formats.size());
    EXPECT_EQ(CF_HDROP, formats[0].cfFormat);
    const std::wstring archive = m_dir / L"pics.zip";
    // Each path is the archive's path followed by the entry's name with backslashes, so x/c.png
    // ends in pics.zip\x\c.png.
    EXPECT_EQ((CStringList{archive + L"\\x\\c.png", archive + L"\\d.png"}), DroppedPaths(data));
}

TEST_F(TargetFilesTest, DataObjectOfShellItemsIsTheShells)
{
    const CTargets files{ShellTarget(L"a.png"), ShellTarget(L"b.png")};
    ATL::CComPtr<IDataObject> data;
    fvt::CreateTargetsDataObject(files, data);
    ASSERT_NE(nullptr, data.p);
    CStringList paths = DroppedPaths(data);
    // Only the file names are compared, so it does not matter how the shell spells the temporary
    // folder.
    for (std::wstring& path : paths)
        path = std::filesystem::path(path).filename().wstring();
    EXPECT_EQ((CStringList{L"a.png", L"b.png"}), paths);
    EXPECT_GT(FormatsOf(data).size(), 1u);  // the shell offers more than CF_HDROP
}

}  // namespace

namespace {

TEST_F(TargetFilesTest, ListenerFlagsKeepWhatEveryItemAllows)
{
    const DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    DWORD flags = all;
    // The flags go in as the effects offered and come back reduced to what the items allow. The
    // link bit is left out of the comparison below, so this test does not settle it for shell
    // files.
    fvt::QueryListenerFlags({ShellTarget(L"a.png"), ShellTarget(L"b.png")}, flags);
    EXPECT_EQ(DROPEFFECT_COPY | DROPEFFECT_MOVE, flags & (DROPEFFECT_COPY | DROPEFFECT_MOVE));

    // An archive entry is never moved out of its archive.
    flags = all;
    fvt::QueryListenerFlags({ShellTarget(L"a.png"), EntryTarget(L"d.png")}, flags);
    EXPECT_EQ(DROPEFFECT_NONE, flags & DROPEFFECT_MOVE);
    EXPECT_NE(DROPEFFECT_NONE, flags & DROPEFFECT_COPY);

    // Asking less never gives more; an empty list leaves the flags alone.
    flags = DROPEFFECT_LINK;
    // The caller offered only linking, so copying must not appear in the result even though the
    // entry allows it.
    fvt::QueryListenerFlags({EntryTarget(L"d.png")}, flags);
    EXPECT_EQ(DROPEFFECT_LINK, flags);
    flags = DROPEFFECT_MOVE;
    fvt::QueryListenerFlags({}, flags);
    EXPECT_EQ(DROPEFFECT_MOVE, flags);
}

}  // namespace
