/*
 * Checks where the dialog for a new file or folder appears and what it does with the proposed
 * name. The placement is a plain calculation on rectangles and needs no window. The other tests
 * queue their steps first and then open the modal dialog through the runner table. The name goes
 * in as the proposal and comes back changed only after OK.
 */
#include "DialogTesting.h"

#include "app/DialogRunners.h"
#include "dialogs/CreateFileDlg.h"
#include "dialogs/FrameAndFileDialogs.h"
#include "support/DialogDriver.h"
#include "support/DialogFit.h"
#include "support/HiddenWindow.h"
#include "uikit/drawing/FontSetting.h"

#include <gtest/gtest.h>

#include <string>

using namespace dialogs_test;

// First case: the anchor's centre is x = 500, less half the width gives 400, and the bottom edge
// rests on the item's top, 650 - 100 = 550. Second case: above would be 40 - 100 = -60, so it goes
// below at 760 and is moved up to 800 - 100 = 700, while x = 900 is cut to 1000 - 200 = 800.
TEST(CreateFilePlacement, AboveTheItemElseBelowItInsideTheWorkArea)
{
    const RECT work{0, 0, 1000, 800};
    const SIZE size{200, 100};
    const struct
    {
        const char* name;
        RECT anchor;
        RECT avoid;
        POINT expected;
    } cases[] = {
        {"near the bottom: above the item", {400, 600, 600, 790}, {450, 650, 550, 700}, {400, 550}},
        {"no room above: below, moved up into the work area", {900, 0, 1100, 100}, {450, 40, 550, 760}, {800, 700}},
        {"no item: centred on the anchor", {100, 100, 500, 300}, {}, {200, 150}},
        {"an anchor past the left edge", {-300, 100, -100, 300}, {}, {0, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT at = CCreateFileDlg::PlaceWindow(c.anchor, c.avoid, work, size);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

// The folder mode's caption, the proposal selected for typing over, OK only
// with a name, and without an anchor the owner in the middle.
TEST(CreateFileDlg, NamesAFolderCentredOnItsOwner)
{
    fvt::CDialogRunners runners;
    fvt::RegisterFrameAndFileDialogs(runners);
    // The middle of this rectangle is (400, 350), the point the dialog is checked against.
    fvt_test::CHiddenWindow owner({}, {100, 100, 700, 600});
    owner.ShowOnTop();
    fvt_test::CDialogDriver driver;
    driver.Then(L"Create folder", [&](HWND dialog) {
        ExpectTheRunsDpi();
        EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
        RECT shown{};
        ::GetWindowRect(dialog, &shown);
        // One pixel of tolerance absorbs the integer division when a size is odd.
        EXPECT_NEAR((shown.left + shown.right) / 2, 400, 1);
        EXPECT_NEAR((shown.top + shown.bottom) / 2, 350, 1);
        const HWND edit = ::GetDlgItem(dialog, CCreateFileDlg::kNameId);
        EXPECT_EQ(::GetFocus(), edit);
        // Both start with values other than the expected ones, so a message that fills in nothing
        // fails the test. The 10 is the length of "New folder".
        DWORD start = 1;
        DWORD end = 0;
        ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 10u);
        EXPECT_TRUE(Enabled(dialog, IDOK));
        // OK must follow each edit: disabled once the text is empty, enabled again after a single
        // character.
        Retype(edit, L"");
        EXPECT_FALSE(Enabled(dialog, IDOK));
        TypeChar(edit, L'b');
        EXPECT_TRUE(Enabled(dialog, IDOK));
        Press(dialog, IDOK);
    });
    std::wstring name = L"New folder";
    EXPECT_EQ(runners.createFile(owner.Handle(), CSimpleFontSetting(), true, name, RECT{}, RECT{}), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(name, L"b");
}

// The typed text is dropped on Cancel, and the caller's string still holds what it passed in.
TEST(CreateFileDlg, CancelKeepsTheProposal)
{
    fvt::CDialogRunners runners;
    fvt::RegisterFrameAndFileDialogs(runners);
    fvt_test::CDialogDriver driver;
    driver.Then(L"Create file", [&](HWND dialog) {
        Retype(::GetDlgItem(dialog, CCreateFileDlg::kNameId), L"typed");
        Press(dialog, IDCANCEL);
    });
    std::wstring name = L"New file";
    const RECT anchor{200, 200, 400, 300};
    EXPECT_EQ(runners.createFile(nullptr, CSimpleFontSetting(), false, name, anchor, RECT{}), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(name, L"New file");
}
