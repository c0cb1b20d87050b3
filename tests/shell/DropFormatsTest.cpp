/*
 * Checks the two global memory layouts that carry dropped files: a header followed by a
 * double-null-terminated path list, and a block of item ID lists reached through a table of
 * offsets. The tests build a block, compare its raw bytes at fixed offsets, and then read it back
 * through the matching reader. Hand-written byte arrays cover blocks whose offsets, counts or
 * terminators do not fit their size. The last test turns ID lists of real files into paths.
 */
#include "resources/strings/shell.h"
#include "shell/DropFormats.h"

#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace shell_test;

namespace {

// Copies the block out, so the result stays valid after the locker goes out of scope. A block that
// cannot be locked gives an empty vector, which the size assertions then catch.
std::vector<BYTE> BytesOf(HGLOBAL block)
{
    CGlobalLocker locker;
    const auto* data = static_cast<const BYTE*>(locker.Lock(block));
    return data ? std::vector<BYTE>(data, data + ::GlobalSize(block)) : std::vector<BYTE>();
}

// The handle is movable, so it has to be locked for the copy. It is not freed here; the caller
// hands it on to the reader under test.
HGLOBAL BlockOf(const std::vector<BYTE>& bytes)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    return block;
}

UINT32 U32At(const std::vector<BYTE>& bytes, size_t offset)
{
    UINT32 value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// A one-item list of the given size, terminator included, filled with the byte.
CItemIDList MakeList(USHORT size, BYTE fill)
{
    CItemIDList list;
    list.Allocate(size);
    auto* bytes = reinterpret_cast<BYTE*>(list.Get());
    // For a size of 20 the item's count is 18: 2 bytes of count and 16 of fill. The last 2 bytes
    // are not written here and must already be zero. A size below 4 would make the fill length
    // negative.
    const USHORT itemSize = static_cast<USHORT>(size - 2);
    std::memcpy(bytes, &itemSize, 2);
    std::memset(bytes + 2, fill, itemSize - 2);
    return list;
}

TEST(DropFormatsTest, DropFilesBlockHoldsTheWidePaths)
{
    std::wstring text;
    MakeDoubleNullList({L"C:\\a.jpg", L"C:\\b c.png"}, text);
    CGlobalMemory block;
    ASSERT_EQ(S_OK, CreateDropFiles(block, text));
    const std::vector<BYTE> bytes = BytesOf(block.Get());
    // A 20-byte header, then 9 + 11 wide characters for the paths with their terminators and 1 for
    // the end of the list: 20 + 21 * 2 = 62.
    ASSERT_EQ(62u, bytes.size());
    EXPECT_EQ(20u, U32At(bytes, 0));
    EXPECT_EQ(0u, U32At(bytes, 4) | U32At(bytes, 8) | U32At(bytes, 12));
    EXPECT_EQ(1u, U32At(bytes, 16));
    // The last 4 bytes are the second path's terminator and the list's own.
    EXPECT_EQ(0u, U32At(bytes, 58));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 20, L"C:\\a.jpg", 16));

    // The stale entry shows that reading replaces the contents and does not append.
    CStringList paths{L"stale"};
    EXPECT_EQ(S_OK, CDropFilesT<0>(block.Get()).GetPaths(paths));
    EXPECT_EQ((CStringList{L"C:\\a.jpg", L"C:\\b c.png"}), paths);
    EXPECT_EQ(62u, ::GlobalSize(block.Get()));  // the borrowing reader left it alone

    EXPECT_EQ(E_INVALIDARG, CreateDropFiles(block, L""));
    EXPECT_EQ(IDS_FAILED_CREATE_HDROP, ThrownId([] { CheckDropFilesResult(E_INVALIDARG); }));
}

TEST(DropFormatsTest, AnsiAndDamagedDropFilesAreReadWithinTheBlock)
{
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
        HRESULT hr;
        CStringList paths;
    } cases[] = {
        {"ansi", {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'C', ':', '\\', 'a', 0, 'b', 0, 0},
         S_OK, {L"C:\\a", L"b"}},
        {"unterminated", {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 'y', 0}, S_OK,
         {L"xy"}},
        {"list offset past the end", {200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, S_OK, {}},
        {"header cut short", {20, 0, 0, 0}, HRESULT_FROM_WIN32(ERROR_INVALID_DATA), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDropFilesT<1> block(BlockOf(c.bytes));
        CStringList paths;
        EXPECT_EQ(c.hr, block.GetPaths(paths));
        EXPECT_EQ(c.paths, paths);
    }
}

TEST(DropFormatsTest, IdListBlockPutsTheListsBehindTheDesktop)
{
    const std::vector<CItemIDList> lists{MakeList(20, 0xA1), MakeList(30, 0xB2)};
    CGlobalMemory block;
    ASSERT_EQ(S_OK, BuildIdaBlock(block, lists));
    const std::vector<BYTE> bytes = BytesOf(block.Get());
    // The count and three offsets take 16 bytes, the empty desktop list 2, and the items 20 and
    // 30. So the parent starts at 16, the first item at 18 and the second at 38, and the block
    // ends at 68.
    ASSERT_EQ(68u, bytes.size());
    EXPECT_EQ(2u, U32At(bytes, 0));
    EXPECT_EQ(16u, U32At(bytes, 4));
    EXPECT_EQ(18u, U32At(bytes, 8));
    EXPECT_EQ(38u, U32At(bytes, 12));
    EXPECT_EQ(0, bytes[16] | bytes[17]);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 18, lists[0].Get(), 20));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 38, lists[1].Get(), 30));

    std::vector<CItemIDList> parsed;
    ASSERT_EQ(S_OK, CIdaT<0>(block.Get()).GetIDLists(parsed));
    ASSERT_EQ(2u, parsed.size());
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(lists[i].GetSize(), parsed[i].GetSize());
        EXPECT_EQ(0, std::memcmp(lists[i].Get(), parsed[i].Get(), lists[i].GetSize()));
    }
    EXPECT_EQ(E_INVALIDARG, BuildIdaBlock(block, {}));
}

TEST(DropFormatsTest, DamagedIdListBlocksAreRefused)
{
    const HRESULT invalid = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"count beyond the block", {0xFF, 0xFF, 0xFF, 0x0F, 12, 0, 0, 0}},
        {"offset beyond the block", {1, 0, 0, 0, 12, 0, 0, 0, 90, 0, 0, 0, 0, 0}},
        {"item running past the end", {1, 0, 0, 0, 12, 0, 0, 0, 14, 0, 0, 0, 0, 0, 40, 0, 1, 2}},
        {"item of one byte", {1, 0, 0, 0, 12, 0, 0, 0, 14, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"no terminator", {1, 0, 0, 0, 12, 0, 0, 0, 14, 0, 0, 0, 0, 0, 4, 0, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIdaT<1> block(BlockOf(c.bytes));
        std::vector<CItemIDList> lists;
        EXPECT_EQ(invalid, block.GetIDLists(lists));
    }
}

TEST(DropFormatsTest, IdListPathsStopAtAPlaceWithoutOne)
{
    fvt_test::CTempDir dir;
    const std::wstring a = dir / L"a.jpg";
    const std::wstring b = dir / L"b.png";
    MakeFile(a);
    MakeFile(b);
    CItemIDList computer;
    computer.SetComputer();

    CIdaT<1> files;
    ASSERT_EQ(S_OK, BuildIdaBlock(files, {ListOf(a), ListOf(b)}));
    CStringList paths;
    EXPECT_EQ(S_OK, files.GetPaths(paths));
    EXPECT_EQ((CStringList{a, b}), paths);

    CIdaT<1> mixed;
    ASSERT_EQ(S_OK, BuildIdaBlock(mixed, {ListOf(a), computer, ListOf(b)}));
    EXPECT_EQ(E_FAIL, mixed.GetPaths(paths));
    // The failure keeps the paths found before the computer item, does not go on to b, and has
    // dropped the two from the earlier call.
    EXPECT_EQ(CStringList{a}, paths);
}

}  // namespace
