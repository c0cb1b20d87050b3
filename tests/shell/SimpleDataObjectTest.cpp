/*
 * Checks the data object that carries dropped or copied files, through its IDataObject interface.
 * The helpers pack paths into a CF_HDROP medium, read them back and count the formats on offer.
 * The tests follow who owns each global memory block: SetData with TRUE takes it over, GetData
 * hands out a copy for the caller to release, and a refused SetData leaves it with the caller. The
 * last test sends the data through the OLE clipboard and reads it back from there.
 */
#include "shell/SimpleDataObject.h"

#include "ShellTestSupport.h"
#include "shell/Clipboard.h"
#include "shell/DropFormats.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <ole2.h>
#include <shlobj.h>

using namespace shell_test;

namespace {

// An index of -1 asks for the whole content. Passing another one gives a format that differs in
// the index alone.
FORMATETC DropFormat(LONG index = -1)
{
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, index, TYMED_HGLOBAL};
}

STGMEDIUM DropFilesMedium(const CStringList& paths)
{
    std::wstring text;
    MakeDoubleNullList(paths, text);
    CGlobalMemory block;
    CheckDropFilesResult(CreateDropFiles(block, text));
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    // Detaching moves the block into the medium, so it outlives this function and belongs to
    // whoever holds the medium.
    medium.hGlobal = block.Detach();
    return medium;
}

CStringList PathsOf(IDataObject* object)
{
    FORMATETC format = DropFormat();
    STGMEDIUM medium{};
    CStringList paths;
    // If the object has no such data the list stays empty, so a failed read looks the same as no
    // paths.
    if (SUCCEEDED(object->GetData(&format, &medium))) {
        DropFilesToPaths(medium.hGlobal, paths);
        ::ReleaseStgMedium(&medium);
    }
    return paths;
}

int FormatCount(IDataObject* object)
{
    ATL::CComPtr<IEnumFORMATETC> formats;
    if (FAILED(object->EnumFormatEtc(DATADIR_GET, &formats)))
        return 0;
    int count = 0;
    FORMATETC format{};
    // Next ends with S_FALSE, which is also a success code, so the loop has to compare with S_OK
    // or it would never stop.
    while (formats->Next(1, &format, nullptr) == S_OK)
        ++count;
    return count;
}

TEST(SimpleDataObjectTest, HandsOutCopiesOfWhatItWasGiven)
{
    ATL::CComPtr<IDataObject> object;
    CSimpleDataObject::CreateInstance(object);
    FORMATETC format = DropFormat();
    STGMEDIUM medium = DropFilesMedium({L"C:\\a.jpg"});
    // TRUE hands the block to the object, which is why the test never releases medium itself.
    ASSERT_EQ(S_OK, object->SetData(&format, &medium, TRUE));
    EXPECT_EQ(S_OK, object->QueryGetData(&format));

    STGMEDIUM first{};
    STGMEDIUM second{};
    ASSERT_EQ(S_OK, object->GetData(&format, &first));
    ASSERT_EQ(S_OK, object->GetData(&format, &second));
    // Three different handles show that each GetData makes its own copy. The first is released
    // before the second is read, so the copies cannot depend on each other.
    EXPECT_NE(first.hGlobal, second.hGlobal);
    EXPECT_NE(medium.hGlobal, first.hGlobal);
    EXPECT_EQ(nullptr, first.pUnkForRelease);
    ::ReleaseStgMedium(&first);
    CStringList paths;
    EXPECT_EQ(S_OK, DropFilesToPaths(second.hGlobal, paths));
    EXPECT_EQ(CStringList{L"C:\\a.jpg"}, paths);
    ::ReleaseStgMedium(&second);
    EXPECT_EQ(CStringList{L"C:\\a.jpg"}, PathsOf(object));

    FORMATETC otherIndex = DropFormat(0);
    STGMEDIUM none{};
    EXPECT_EQ(DV_E_FORMATETC, object->GetData(&otherIndex, &none));
    EXPECT_EQ(DV_E_FORMATETC, object->QueryGetData(&otherIndex));
}

TEST(SimpleDataObjectTest, SetDataTakesOnlyGlobalMemoryItMayKeep)
{
    ATL::CComPtr<IDataObject> object;
    CSimpleDataObject::CreateInstance(object);
    // An object that holds nothing yet has no enumerator to give, and FormatCount would report
    // this as 0.
    EXPECT_EQ(E_NOTIMPL, [&] {
        ATL::CComPtr<IEnumFORMATETC> formats;
        return object->EnumFormatEtc(DATADIR_GET, &formats);
    }());

    FORMATETC format = DropFormat();
    STGMEDIUM kept = DropFilesMedium({L"C:\\kept.jpg"});
    // FALSE would leave the block with the caller, which the object does not accept. Ownership
    // therefore stays here, and kept is used again below and released once at the end.
    EXPECT_EQ(E_INVALIDARG, object->SetData(&format, &kept, FALSE));
    FORMATETC stream = format;
    stream.tymed = TYMED_ISTREAM;
    EXPECT_EQ(E_INVALIDARG, object->SetData(&stream, &kept, TRUE));
    // Neither refused call left an entry behind.
    EXPECT_EQ(DV_E_FORMATETC, object->QueryGetData(&format));
    ::ReleaseStgMedium(&kept);

    STGMEDIUM firstMedium = DropFilesMedium({L"C:\\first.jpg"});
    STGMEDIUM secondMedium = DropFilesMedium({L"C:\\second.jpg"});
    ASSERT_EQ(S_OK, object->SetData(&format, &firstMedium, TRUE));
    ASSERT_EQ(S_OK, object->SetData(&format, &secondMedium, TRUE));
    // The second medium replaced the first because the formats are equal; it did not add another
    // entry.
    EXPECT_EQ(1, FormatCount(object));
    EXPECT_EQ(CStringList{L"C:\\second.jpg"}, PathsOf(object));

    ATL::CComPtr<IEnumFORMATETC> formats;
    EXPECT_EQ(E_INVALIDARG, object->EnumFormatEtc(DATADIR_SET, &formats));
    EXPECT_EQ(E_NOTIMPL, object->DAdvise(&format, 0, nullptr, nullptr));
}

TEST(SimpleDataObjectTest, CutFilesReachTheClipboardThroughOle)
{
    ATL::CComPtr<IDataObject> object;
    CSimpleDataObject::CreateInstance(object);
    FORMATETC files = DropFormat();
    STGMEDIUM filesMedium = DropFilesMedium({L"C:\\a.jpg", L"C:\\b.png"});
    ASSERT_EQ(S_OK, object->SetData(&files, &filesMedium, TRUE));
    FORMATETC effect{static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT)), nullptr,
                     DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM effectMedium{};
    effectMedium.tymed = TYMED_HGLOBAL;
    // The clipboard requires movable memory, so the value has to be written through a lock.
    effectMedium.hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
    *static_cast<DWORD*>(::GlobalLock(effectMedium.hGlobal)) = DROPEFFECT_MOVE;
    ::GlobalUnlock(effectMedium.hGlobal);
    ASSERT_EQ(S_OK, object->SetData(&effect, &effectMedium, TRUE));
    EXPECT_EQ(2, FormatCount(object));

    ASSERT_EQ(S_OK, ::OleSetClipboard(object));
    // Flushing renders the data onto the clipboard and lets go of the object, so the reads below
    // go through the plain clipboard. Both OLE calls need OLE initialized on this thread.
    ASSERT_EQ(S_OK, ::OleFlushClipboard());
    fvt_test::CHiddenWindow window;
    CClipboard clipboard(window.Handle());
    CStringList paths;
    EXPECT_EQ(S_OK, ReadClipboardPaths(clipboard, paths));
    EXPECT_EQ((CStringList{L"C:\\a.jpg", L"C:\\b.png"}), paths);
    EXPECT_TRUE(IsPreferredDropEffectMove());
}

}  // namespace
