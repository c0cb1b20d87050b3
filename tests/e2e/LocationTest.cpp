#include "E2eTest.h"

#include "SavedFiles.h"
#include "UserInput.h"

namespace e2e {

namespace {

class Location : public E2eTest
{
};

// The parent-folder command reaches the folder through the folder tree,
// which knows it by the shell's identifier list: the address bar and the
// stored path must still read as the path a person types.
TEST_F(Location, TheParentFolderIsShownAndStoredByItsPathAndOpensAgainAtTheNextStart)
{
    const std::wstring folder = PhotoPath(L"photos");
    const std::wstring parentFolder = folder.substr(0, folder.rfind(L'\\'));
    {
        CUserSession session({folder});
        ASSERT_FALSE(WaitForGrid(session, L"grid").empty());
        EXPECT_TRUE(session.WaitForAddress(folder)) << "the address bar reads " << session.AddressText();
        ASSERT_TRUE(session.BringToFront());
        PressKey('U');
        EXPECT_TRUE(session.WaitForTitle(FolderTitle(parentFolder)))
            << "the title after \"U\" reads " << fvt_test::WindowText(session.Frame());
        EXPECT_TRUE(session.WaitForAddress(parentFolder))
            << "the address bar after \"U\" reads " << session.AddressText();
        session.Shot(L"parent");
        EXPECT_EQ(1u, session.Close());
    }

    // The parent folder with the photos folder focused.
    EXPECT_EQ(LoadInitialPath(), folder);

    CUserSession again;
    EXPECT_TRUE(again.WaitForTitle(FolderTitle(parentFolder)))
        << "the title at the next start reads " << fvt_test::WindowText(again.Frame());
    EXPECT_TRUE(again.WaitForAddress(parentFolder)) << "the address bar at the next start reads "
                                                    << again.AddressText();
    again.Shot(L"next start");
    EXPECT_FALSE(ShowsDialog(again, kErrorCaption)) << "the next start showed an error";
    EXPECT_EQ(1u, again.Close());
}

}  // namespace

}  // namespace e2e
