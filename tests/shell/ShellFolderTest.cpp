/*
 * Tests the helpers that turn item ID lists into bound shell folders, display names, file system
 * paths, attributes and data objects. Many tests build a small tree in a temporary directory, turn
 * its path into a list with ListOf, bind a folder and look a child up by name, so a fault in
 * binding or lookup also shows in later checks. Several helpers come in two forms: one answers an
 * HRESULT, the other throws an exception whose message id is compared through ThrownId. A mock
 * folder supplies name formats that the test picks by hand.
 */
#include "shell/ShellFolder.h"

#include "shell/LocationParser.h"

#include "MockShellFolder.h"
#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>

using namespace shell_test;

namespace {

// Makes the named empty files in dir and binds dir as a shell folder.
ATL::CComPtr<IShellFolder> BindFolderWithFiles(const fvt_test::CTempDir& dir,
                                               std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
        MakeFile(dir.Path() / name);
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, ListOf(dir.Path()));
    return folder;
}

TEST(ShellFolderTest, NullAndEmptyListsBindTheDesktop)
{
    ATL::CComPtr<IShellFolder> desktop;
    ASSERT_EQ(S_OK, GetDesktopFolder(desktop));
    CItemIDList empty;
    empty.SetEmpty();
    // The null pointer stands for a handle made without a list, the other entry for a list that
    // exists but has no items. Both states must lead to the desktop, the root of the shell
    // namespace.
    const CItemIDList* lists[] = {nullptr, &empty};
    for (const CItemIDList* list : lists) {
        ATL::CComPtr<IShellFolder> folder;
        ASSERT_EQ(S_OK, BindToFolder(list ? CItemIDListHandle(*list) : CItemIDListHandle(), folder));
        // IsEqualObject compares the IUnknown of both sides, so this asks for the very same
        // desktop object, not for one that merely behaves alike.
        EXPECT_TRUE(folder.IsEqualObject(desktop));
    }
}

TEST(ShellFolderTest, BindsAFolderAndTheParentOfAnItem)
{
    fvt_test::CTempDir dir;
    MakeFile(dir.Path() / L"photo.JPG");
    const CItemIDList file = ListOf(dir.Path() / L"photo.JPG");

    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST last = nullptr;
    BindToParentOrThrow(file, parent, &last);
    // The pointers themselves are compared: last points into the memory of file, so it is valid
    // only while file lives and must not be freed.
    EXPECT_EQ(file.GetLastItem(), last);
    EXPECT_EQ(L"photo.JPG", GetChildDisplayNameOrThrow(parent, last, kShgdnInFolderParsing));

    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, ListOf(dir.Path()));
    CItemIDList child;
    // The lookup ignores case: Photo.jpg finds photo.JPG, and the name read back has the case used
    // on disk.
    ASSERT_EQ(S_OK, FindChildByDisplayName(folder, L"Photo.jpg", child, kShgdnInFolderParsing));
    EXPECT_EQ(L"photo.JPG", GetChildDisplayNameOrThrow(folder, child, kShgdnInFolderParsing));

    // S_FALSE is a success code, so a caller that tests only with SUCCEEDED would take a missing
    // child for a found one. The child list still held the photo from the lookup above and must be
    // reset to null.
    EXPECT_EQ(S_FALSE, FindChildByDisplayName(folder, L"missing.jpg", child, kShgdnInFolderParsing));
    EXPECT_TRUE(child.IsNull());

    ATL::CComPtr<IShellFolder> none;
    // The list is valid but names a file, which can't be bound as a folder.
    EXPECT_EQ(53688u, ThrownId([&] { BindToFolderOrThrow(none, file); }));
}

TEST(ShellFolderTest, NamesComeBackInEveryStrretKind)
{
    CMockShellFolder folder;
    const CItemIDList item = MakeNamedItem(L"name.txt");
    std::wstring text = L"untouched";
    // A null item is refused before the output is touched, unlike the failure further down, which
    // clears it.
    EXPECT_EQ(E_FAIL, GetDisplayNameOf(&folder, nullptr, SHGDN_NORMAL, text));
    EXPECT_EQ(L"untouched", text);

    EXPECT_EQ(S_OK, GetDisplayNameOf(&folder, item, SHGDN_NORMAL, text));
    EXPECT_EQ(L"name.txt", text);

    // The same name handed over in the narrow form must come out as the same wide string.
    folder.nameKind = CMockShellFolder::NameKind::Ansi;
    EXPECT_EQ(S_OK, GetDisplayNameOf(&folder, item, SHGDN_NORMAL, text));
    EXPECT_EQ(L"name.txt", text);
    std::wstring extension;
    EXPECT_EQ(S_OK, GetExtensionOfChild(&folder, item, extension));
    EXPECT_EQ(L"txt", extension);

    folder.nameKind = CMockShellFolder::NameKind::Offset;
    // This name kind is answered as a failure, and text, which still held name.txt, is cleared.
    // The throwing form reports the failure under its own id, while the Safe form hides it behind
    // a fixed text that can be shown.
    EXPECT_EQ(E_FAIL, GetDisplayNameOf(&folder, item, SHGDN_NORMAL, text));
    EXPECT_EQ(L"", text);
    EXPECT_EQ(53693u, ThrownId([&] { GetChildDisplayNameOrThrow(&folder, item, SHGDN_NORMAL); }));
    EXPECT_EQ(L"(Unknown name)", GetChildDisplayNameSafe(&folder, item));
}

TEST(ShellFolderTest, ExtensionIsTheTextAfterTheLastDot)
{
    fvt_test::CTempDir dir;
    ATL::CComPtr<IShellFolder> folder = BindFolderWithFiles(dir, {L"archive.tar.gz", L"README"});
    const struct {
        const wchar_t* name;
        const wchar_t* extension;
    } cases[] = {{L"archive.tar.gz", L"gz"}, {L"README", L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        CItemIDList child;
        ASSERT_EQ(S_OK, FindChildByDisplayName(folder, c.name, child, kShgdnInFolderParsing));
        // Starts as x, so README passes only if the call clears the output. For archive.tar.gz
        // just the part after the last dot counts, so gz and not tar.gz.
        std::wstring extension = L"x";
        EXPECT_EQ(S_OK, GetExtensionOfChild(folder, child, extension));
        EXPECT_EQ(c.extension, extension);
    }
}

TEST(ShellFolderTest, FileSystemPathsOfListsOnBothDrives)
{
    fvt_test::CTempDir onC;
    CUnixTempDir onZ;
    for (const std::filesystem::path& path : {onC.Path(), onZ.Path()}) {
        SCOPED_TRACE(testing::Message() << path);
        EXPECT_EQ(path.wstring(), GetPathFromIDListOrThrow(ListOf(path)));
    }
    CItemIDList computer;
    computer.SetComputer();
    std::wstring path = L"x";
    // The computer folder is a virtual place without a file system path. The call fails and also
    // clears the x put into path before it.
    EXPECT_EQ(E_FAIL, GetPathFromIDList(computer, path));
    EXPECT_EQ(L"", path);
    EXPECT_EQ(53712u, ThrownId([&] { GetPathFromIDListOrThrow(computer); }));
}

// The shell under Wine cuts such a path at MAX_PATH - 1 characters and
// lists nothing in such a folder.
TEST(ShellFolderTest, AFolderOfMaxPathOrMoreGivesItsWholePathAndLists)
{
    const fvt_test::CTempDir temp;
    // MAX_PATH is 260, and the 300 passed here lies above it.
    const std::filesystem::path folder = temp.MakeLongFolder(300);
    for (const wchar_t* name : {L"a.png", L"b.png"})
        MakeFile(folder / name);
    std::filesystem::create_directory(folder / L"sub");
    const CItemIDList list = ParseShellPath(folder.wstring());

    std::wstring path;
    ASSERT_EQ(S_OK, GetPathFromIDList(list, path));
    EXPECT_EQ(folder.wstring(), path);

    ATL::CComPtr<IShellFolder> bound;
    ASSERT_EQ(S_OK, BindToFolder(list, bound));
    ATL::CComPtr<IEnumIDList> children;
    ASSERT_EQ(S_OK, bound->EnumObjects(nullptr, kShcontfAllChildren, &children));
    std::vector<std::wstring> names;
    // Next answers S_FALSE when nothing is left. That is a success code too, so the loop compares
    // with S_OK; a SUCCEEDED test would not end it. The count pointer may be null because one item
    // is asked for at a time.
    for (LPITEMIDLIST fetched = nullptr; children->Next(1, &fetched, nullptr) == S_OK;) {
        const CItemIDList child(fetched);
        names.push_back(GetChildDisplayNameOrThrow(bound, child, kShgdnInFolderParsing));
        // Its full parsing name is a path that opens the file.
        std::wstring childPath;
        ASSERT_EQ(S_OK, GetDisplayNameOf(bound, child, SHGDN_FORPARSING, childPath));
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(childPath.c_str())) << childPath;
    }
    // An enumerator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"a.png", L"b.png", L"sub"}), names);
}

TEST(ShellFolderTest, SpecialFoldersAndParsedNames)
{
    CItemIDList desktop;
    desktop.SetDesktop();
    EXPECT_TRUE(desktop.IsEmpty());
    CItemIDList computer;
    computer.SetComputer();
    // The desktop is the list without items, and the computer folder is a single item below it.
    EXPECT_TRUE(computer.IsSingleItem());

    fvt_test::CTempDir dir;
    CItemIDList resolved;
    ASSERT_EQ(S_OK, resolved.FromSpecialFolder(CSIDL_APPDATA, true));
    CItemIDList plain;
    ASSERT_EQ(S_OK, plain.FromSpecialFolder(CSIDL_APPDATA, false));
    // The flag may change how the list is built but not where it leads, so the paths are compared
    // and not the lists.
    EXPECT_EQ(GetPathFromIDListOrThrow(plain), GetPathFromIDListOrThrow(resolved));

    CItemIDList missing;
    const std::wstring text = (dir.Path() / L"no-such-file.txt").wstring();
    EXPECT_TRUE(FAILED(missing.ParseDisplayName(text)));
    EXPECT_TRUE(missing.IsNull());
    // Caught by hand because the text is checked as well as the id: it must name the path that
    // could not be parsed.
    try {
        missing.ParseDisplayNameOrThrow(text);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(53710u, e.m_id);
        EXPECT_NE(std::wstring::npos, e.m_text.find(text));
    }
}

TEST(ShellFolderTest, AttributesAndDataObjectsOfChildren)
{
    fvt_test::CTempDir dir;
    ATL::CComPtr<IShellFolder> folder = BindFolderWithFiles(dir, {L"a.txt", L"b.txt"});
    CItemIDList a;
    CItemIDList b;
    ASSERT_EQ(S_OK, FindChildByDisplayName(folder, L"a.txt", a, kShgdnInFolderParsing));
    ASSERT_EQ(S_OK, FindChildByDisplayName(folder, L"b.txt", b, kShgdnInFolderParsing));

    // Starts at 0, so bits found afterwards come from the call. The result may hold copy, move and
    // link bits and nothing else.
    SFGAOF mask = 0;
    GetCopyMoveLinkAttributesOrThrow(folder, {a, b}, mask);
    EXPECT_EQ(SFGAOF{SFGAO_CANCOPY}, mask & SFGAO_CANCOPY);
    EXPECT_EQ(0u, mask & ~SFGAOF{SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK});

    mask = SFGAO_STREAM;
    EXPECT_EQ(E_HANDLE, GetAttributesOfChild(nullptr, a, mask));
    EXPECT_EQ(53696u, ThrownId([&] { GetAttributesOfChildOrThrow(nullptr, a, mask); }));

    ATL::CComPtr<IDataObject> data;
    GetChildrenDataObjectOrThrow(folder, {a, b}, data);
    EXPECT_TRUE(data);
    // The folder is valid here; it is the empty set of children that is refused.
    EXPECT_EQ(E_INVALIDARG, GetChildrenDataObject(folder, {}, data));
    EXPECT_EQ(53697u, ThrownId([&] { GetChildrenDataObjectOrThrow(folder, {}, data); }));
}

TEST(ShellFolderTest, ComparesListsLevelByLevel)
{
    fvt_test::CTempDir dir;
    MakeFile(dir.Path() / L"a" / L"x.txt");
    MakeFile(dir.Path() / L"b" / L"x.txt");
    const CItemIDList parent = ListOf(dir.Path() / L"a");
    const CItemIDList child = ListOf(dir.Path() / L"a" / L"x.txt");
    const CItemIDList other = ListOf(dir.Path() / L"b" / L"x.txt");
    // A list that continues another one sorts after it, so the child comes after its parent
    // folder.
    EXPECT_EQ(1, CompareIDLists(child, parent));
    EXPECT_EQ(-1, CompareIDLists(parent, child));
    // The second list is built afresh, so equality rests on the content and not on the pointer.
    EXPECT_EQ(0, CompareIDLists(child, ListOf(dir.Path() / L"a" / L"x.txt")));
    // Both lists end in x.txt, so the level above decides: a comes before b, which gives -1.
    EXPECT_EQ(-1, CompareIDLists(child, other));
    EXPECT_EQ(1, CompareIDLists(other, child));
}

TEST(ShellFolderTest, DiagnosticTextNamesEveryItem)
{
    fvt_test::CTempDir dir;
    std::filesystem::create_directories(dir.Path() / L"inner");
    std::wostringstream out;
    out << ListOf(dir.Path() / L"inner");
    const std::wstring text = out.str();
    EXPECT_NE(std::wstring::npos, text.find(L'/'));
    // The tail taken is 6 characters, the length of /inner, so the last item must end the text
    // with nothing after it.
    EXPECT_EQ(L"/inner", text.substr(text.size() - 6));
}

}  // namespace
