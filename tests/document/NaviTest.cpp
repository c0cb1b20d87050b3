/*
 * Checks how a navigation record handles its folder path and item name, and how a new record is
 * derived from the view or the settings. The path tests run text through normalizing, splitting,
 * joining and shell conversion, using a temporary folder where the result depends on what exists
 * on disk. The record tests cover equality, the sorts that need image information, and copying.
 * For copying, a fake view registers itself as the source that CNavi's static functions read, so
 * it has to be alive during those calls.
 */
#include "document/Navi.h"
#include "resources/strings/document.h"

#include "settings/Setting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using fvt::CNavi;

namespace {

// Stands in for the main view, which lives above the document.
class CFakeView : public fvt::CNaviView
{
public:
    // Registration lasts exactly as long as the object. The destructor sets the view back to null,
    // so a later test does not reach a destroyed view and can rely on starting without one.
    CFakeView() { fvt::SetNaviView(this); }
    ~CFakeView() { fvt::SetNaviView(nullptr); }

    // Null until a test assigns m_navi, which stands for a view that has not opened a folder yet.
    fvt::CNaviPtr GetCurrentNavi() const override { return m_navi; }
    std::wstring GetCurrentItemName() const override { return m_itemName; }

    fvt::CNaviPtr m_navi;
    std::wstring m_itemName;
};

// A shell location without a file-system path.
const std::wstring kComputer = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// Goes through Set instead of assigning the fields, so the tests get records made the way Set
// makes them.
fvt::CNaviPtr MakeNavi(const std::wstring& path, const std::wstring& item = {})
{
    auto navi = std::make_shared<CNavi>();
    navi->Set(path, item);
    return navi;
}

}  // namespace

// At most one trailing separator is removed, so a doubled one leaves one behind. A drive root
// keeps its separator, and a bare drive letter with a colon gains one, because C: alone means the
// current folder on that drive. The digit in 1: is no drive letter, so that text stays as it is.
TEST(NaviPath, NormalizeFolderPathTouchesOnlyTheTrailingSeparator)
{
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"C:", L"C:\\"},
        {L"z:", L"z:\\"},
        {L"C:\\", L"C:\\"},
        {L"C:/", L"C:/"},
        {L"C:\\photos\\", L"C:\\photos"},
        {L"C:\\photos\\\\", L"C:\\photos\\"},
        {L"C:\\photos", L"C:\\photos"},
        {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}/", L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
        {L"1:", L"1:"},
        {L"\\", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::wstring path = c.in;
        fvt::NormalizeFolderPath(path);
        EXPECT_EQ(path, c.out);
    }
}

TEST(NaviPath, SplitPathFindsTheDeepestExistingLocation)
{
    fvt_test::CTempDir dir;
    // Only photos, img.jpg and a.zip exist. The rows with later.jpg and gone test text whose tail
    // is not on disk.
    dir.WriteFile(L"photos\\img.jpg", "x");
    dir.WriteFile(L"a.zip", "PK");
    const std::wstring root = dir.Path().wstring();
    // The path is the longest leading part that exists, and the rest becomes the item even if it
    // spans several levels. For root\gone\deeper\x.jpg the folder gone is missing, so the path is
    // root and the item is gone\deeper\x.jpg. Text without a usable split stays whole in the path,
    // with an empty item.
    const struct
    {
        std::wstring text;
        std::wstring path;
        std::wstring item;
    } cases[] = {
        {L"C:\\", L"C:\\", L""},
        {L"C:", L"C:\\", L""},
        {L"no separator", L"no separator", L""},
        {L"\\x", L"\\x", L""},
        {root + L"\\photos\\", root + L"\\photos", L""},
        {root + L"\\photos\\img.jpg", root + L"\\photos", L"img.jpg"},
        {root + L"\\photos\\later.jpg", root + L"\\photos", L"later.jpg"},
        // An archive file is a location with a file-system path; what follows is inside it.
        {root + L"\\a.zip\\sub\\x.jpg", root + L"\\a.zip", L"sub\\x.jpg"},
        {root + L"\\gone\\deeper\\x.jpg", root, L"gone\\deeper\\x.jpg"},
        // No prefix is a file-system location (the computer is none): the last separator splits.
        {kComputer + L"/Nowhere/x.jpg", kComputer + L"/Nowhere", L"x.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CNavi navi;
        navi.SplitPath(c.text);
        EXPECT_EQ(navi.m_path, c.path);
        EXPECT_EQ(navi.m_itemName, c.item);
    }
}

// The folder decides the separator, and separators inside the item are converted to match. A
// folder with a backslash, such as C:\photos, turns x/y into \x\y, while a shell location or plain
// name uses the slash. No separator is added after C:\, for an empty item or for an empty folder.
TEST(NaviPath, JoinPathUsesTheFolderSeparator)
{
    const struct
    {
        const wchar_t* path;
        const wchar_t* item;
        const wchar_t* joined;
    } cases[] = {
        {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}/C:", L"x\\y", L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}/C:/x/y"},
        {L"C:\\photos", L"x/y", L"C:\\photos\\x\\y"},
        {L"C:\\", L"a.jpg", L"C:\\a.jpg"},
        {L"C:\\photos", L"", L"C:\\photos"},
        {L"plain", L"x\\y", L"plain/x/y"},
        {L"", L"x\\y", L"x/y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CNavi navi;
        navi.m_path = c.path;
        navi.m_itemName = c.item;
        EXPECT_EQ(navi.JoinPath(), c.joined);
    }
}

TEST(NaviPath, ConversionsFailQuietlyUnlessAskedToThrow)
{
    fvt_test::CTempDir dir;
    const std::wstring root = dir.Path().wstring();
    EXPECT_EQ(fvt::ToFileSystemPath(L"C:\\any\\thing", true), L"C:\\any\\thing");
    // The computer has no file-system path, so the flag decides between an empty string and an
    // exception.
    EXPECT_EQ(fvt::ToFileSystemPath(kComputer, false), L"");
    EXPECT_THROW(fvt::ToFileSystemPath(kComputer, true), my::CException);

    // The file a.jpg is not created, so neither the ID list nor the joined path depends on the
    // item being there. The folder does matter: the missing one below gives a null list or throws.
    const auto good = MakeNavi(root, L"a.jpg");
    EXPECT_FALSE(good->ToItemIDList(true).IsNull());
    EXPECT_EQ(good->GetNormalizedPath(false), root + L"\\a.jpg");
    const auto bad = MakeNavi(root + L"\\missing");
    EXPECT_TRUE(bad->ToItemIDList(false).IsNull());
    EXPECT_THROW(bad->ToItemIDList(true), my::CException);
}

TEST(NaviPath, CheckPathMissingTrimsToTheNearestAncestor)
{
    fvt_test::CTempDir dir;
    dir.WriteFile(L"photos\\img.jpg", "x");
    const std::wstring photos = dir / L"photos";

    std::wstring text = photos;
    CSimpleErr err;
    // For an existing path the function returns false and leaves both the text and the error
    // untouched. This check comes first because the same error object is filled below.
    EXPECT_FALSE(fvt::CheckPathMissing(text, err));
    EXPECT_EQ(text, photos);
    EXPECT_EQ(err.m_id, 0u);

    text = photos + L"\\gone\\deeper";
    EXPECT_TRUE(fvt::CheckPathMissing(text, err));
    // The text is cut in place after the separator that follows the last existing folder, so it
    // keeps a trailing backslash and callers should not expect the normalized form.
    EXPECT_EQ(text, photos + L"\\");
    EXPECT_EQ(err.m_id, IDS_FILE_NOT_FOUND_OPEN_ANCESTOR);
    // The folder opened instead, and the path asked for, which is not there.
    EXPECT_EQ(photos + L"\\gone\\deeper does not exist.\n\nFotiva opens " + photos +
                  L"\\, the nearest folder that exists, instead.",
              err.m_text);
}

TEST(Navi, EqualityNeedsTheSameFilterObject)
{
    const auto filter = std::make_shared<fvt::CSearchText>(true, 0, L"", L"a");
    const auto a = MakeNavi(L"C:\\p", L"x");
    a->m_searchFilter = filter;
    // The copy shares the filter pointer, so the two records start out equal and each change below
    // can be tested alone.
    auto b = std::make_shared<CNavi>(*a);
    EXPECT_TRUE(*a == *b);
    // The clone has the same content but is another object, which is enough to make the records
    // differ.
    b->m_searchFilter = filter->Clone();
    EXPECT_FALSE(*a == *b);
    // Puts the shared filter back, so that only the case of the item name differs now.
    b->m_searchFilter = filter;
    b->m_itemName = L"X";
    EXPECT_FALSE(*a == *b);
    b->m_itemName = L"x";
    b->m_skips = -1;
    EXPECT_FALSE(*a == *b);
}

TEST(Navi, OnlyTheImageSortsNeedImageInformation)
{
    // The expected range 6 to 9 is written as numbers, so a new sort type placed before or among
    // them shifts what this loop checks.
    for (DWORD type = 0; type <= static_cast<DWORD>(fvt::SortType::RANDOM); ++type) {
        SCOPED_TRACE(type);
        CNavi navi;
        navi.m_sortType = static_cast<fvt::SortType>(type);
        EXPECT_EQ(navi.NeedsImageInfo(), type >= 6 && type <= 9);
    }
}

TEST(Navi, CurrentRecordIsACopyOfTheViewRecord)
{
    // Null is the answer both without a view and with a view that has no record, so callers must
    // be ready for it.
    EXPECT_EQ(CNavi::GetCurrent(false), nullptr);
    CFakeView view;
    EXPECT_EQ(CNavi::GetCurrent(false), nullptr);

    view.m_navi = MakeNavi(L"C:\\photos", L"old.jpg");
    view.m_navi->m_searchFilter = std::make_shared<fvt::CSearchText>(true, 0, L"", L"jpg");
    view.m_itemName = L"current.jpg";
    // The item name comes from the view's current item and not from the stored record, so
    // current.jpg replaces old.jpg in the copy. Passing true leaves the name empty. The copy is a
    // new object, yet it shares the filter.
    const auto withItem = CNavi::GetCurrent(false);
    ASSERT_NE(withItem, nullptr);
    EXPECT_NE(withItem, view.m_navi);
    EXPECT_EQ(withItem->m_path, L"C:\\photos");
    EXPECT_EQ(withItem->m_itemName, L"current.jpg");
    EXPECT_EQ(withItem->m_searchFilter, view.m_navi->m_searchFilter);
    EXPECT_EQ(CNavi::GetCurrent(true)->m_itemName, L"");
    EXPECT_EQ(view.m_navi->m_itemName, L"old.jpg");
}

TEST(Navi, FocusedRecordKeepsTheFilterOnlyWhenAsked)
{
    CSetting setting;
    setting.InitialPath.Path = L"C:\\start";
    setting.InitialPath.SideViewIndex = 1;
    setting.InitialPath.SortType = fvt::SortType::FILE_SIZE;

    CFakeView view;
    // The view has no record yet, so the initial path, side view and sort type from the settings
    // fill the new one.
    const auto fromSettings = CNavi::GetFocusedNavi(setting);
    EXPECT_EQ(fromSettings->m_path, L"C:\\start");
    EXPECT_EQ(fromSettings->m_sideViewIndex, 1);
    EXPECT_EQ(fromSettings->m_sortType, fvt::SortType::FILE_SIZE);
    EXPECT_EQ(fromSettings->m_searchFilter, nullptr);

    view.m_navi = MakeNavi(L"C:\\photos");
    view.m_navi->m_searchFilter = std::make_shared<fvt::CSearchText>(true, 0, L"", L"jpg");
    view.m_itemName = L"a.jpg";
    // Only the setting changes between the two calls, so the filter's presence depends on KeepText
    // alone.
    setting.Search.KeepText = false;
    EXPECT_EQ(CNavi::GetFocusedNavi(setting)->m_searchFilter, nullptr);
    setting.Search.KeepText = true;
    const auto kept = CNavi::GetFocusedNavi(setting);
    EXPECT_EQ(kept->m_searchFilter, view.m_navi->m_searchFilter);
    EXPECT_EQ(kept->m_itemName, L"a.jpg");
}
