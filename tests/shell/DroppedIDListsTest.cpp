/*
 * Checks how item ID lists are taken out of a dropped data object. The tests fill a simple data
 * object with a global block in the shell's ID list format, or in another format, and read it with
 * ReadDroppedIDLists, either in block order or sorted. Turning the lists back into paths makes the
 * order visible. Failures are told apart by the message ID of the exception.
 */
#include "resources/strings/shell.h"
#include "shell/DroppedIDLists.h"

#include "ShellTestSupport.h"
#include "shell/DropFormats.h"
#include "shell/ShellFolder.h"
#include "shell/SimpleDataObject.h"
#include "support/DropTesting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace shell_test;

namespace {

CLIPFORMAT IdListFormat()
{
    // Registering the same name again gives the same number, so this matches the format the reader
    // looks for.
    return static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(CFSTR_SHELLIDLIST));
}

std::vector<std::wstring> PathsOf(const std::vector<CItemIDList>& lists)
{
    std::vector<std::wstring> paths;
    for (const CItemIDList& list : lists)
        paths.push_back(GetPathFromIDListOrThrow(list));
    return paths;
}

TEST(DroppedIDListsTest, GivesTheListsInBlockOrderOrInTheShellsOrder)
{
    fvt_test::CTempDir dir;
    const std::wstring c = dir.WriteFile(L"c.jpg", "c");
    const std::wstring a = dir.WriteFile(L"a.jpg", "a");
    const std::wstring b = dir.WriteFile(L"b.jpg", "b");
    ATL::CComPtr<IDataObject> object;
    CSimpleDataObject::CreateInstance(object);
    CGlobalMemory block;
    // The order c, a, b is not alphabetical, so the unsorted and sorted results must differ.
    ASSERT_EQ(S_OK, BuildIdaBlock(block, {ListOf(c), ListOf(a), ListOf(b)}));
    ASSERT_EQ(S_OK, fvt_test::AddGlobalMedium(object, IdListFormat(), block.Detach()));

    std::vector<CItemIDList> lists;
    ReadDroppedIDLists(object, lists, false);
    EXPECT_EQ((std::vector<std::wstring>{c, a, b}), PathsOf(lists));
    ReadDroppedIDLists(object, lists, true);
    EXPECT_EQ((std::vector<std::wstring>{a, b, c}), PathsOf(lists));

    // No data object is not an error: the lists are just emptied.
    ReadDroppedIDLists(nullptr, lists, true);
    EXPECT_TRUE(lists.empty());
}

TEST(DroppedIDListsTest, DataWithoutListsIsRefused)
{
    ATL::CComPtr<IDataObject> textOnly;
    CSimpleDataObject::CreateInstance(textOnly);
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(::GlobalLock(text), "text", 5);
    ::GlobalUnlock(text);
    ASSERT_EQ(S_OK, fvt_test::AddGlobalMedium(textOnly, CF_TEXT, text));
    // Starting with one entry proves that the vector is cleared even though the call throws.
    std::vector<CItemIDList> lists(1);
    EXPECT_EQ(IDS_FAILED_GET_DATA, ThrownId([&] { ReadDroppedIDLists(textOnly, lists, false); }));
    EXPECT_TRUE(lists.empty());

    // A block of no items: the count and the parent's offset, then the desktop.
    ATL::CComPtr<IDataObject> empty;
    CSimpleDataObject::CreateInstance(empty);
    HGLOBAL none = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 10);
    // Index 1 is the parent's offset at byte 4. It points to byte 8, where the two remaining zero
    // bytes form the desktop list.
    static_cast<UINT*>(::GlobalLock(none))[1] = 8;
    ::GlobalUnlock(none);
    ASSERT_EQ(S_OK, fvt_test::AddGlobalMedium(empty, IdListFormat(), none));
    // Starts as a failure, so the check below proves that the exception carried a success code:
    // the block was readable but held no items.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(IDS_FAILED_GET_PATHS, ThrownId([&] { ReadDroppedIDLists(empty, lists, false); }, &hr));
    EXPECT_TRUE(SUCCEEDED(hr));
}

}  // namespace
