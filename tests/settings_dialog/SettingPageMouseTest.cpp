/*
 * Checks the Mouse page at three levels: the functions that turn a push action into a list entry
 * and back, Load and Store on a page without a sheet, and the page in a running sheet. In a push
 * list, entries 0 to 2 are the types None, Select and Menu, and the commands follow from 3 in list
 * order. The sheet tests fill m_current, queue steps on m_driver and call Run, then compare
 * m_working. The fixture builds the sheet itself so that a step can reach the page object while
 * the sheet is open.
 */
#include "settings_dialog/SettingPageMouse.h"

#include "app/GlobalResources.h"
#include "foundation/EventListener.h"
#include "imaging/WicFactory.h"
#include "resources/CommandIds.h"
#include "settings/Setting.h"
#include "settings_dialog/SettingDlg.h"
#include "settings_dialog/SheetTesting.h"
#include "support/DialogFit.h"
#include "support/ImagingGlobals.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace fvt_test;
using fvt::CSettingPageMouse;
using fvt::PushActionType;

namespace {

constexpr int kLClickId = IDC_MOUSE_IMAGE_L_CLICK;
constexpr int kLDblClkId = IDC_MOUSE_IMAGE_L_DOUBLE_CLICK;
constexpr int kRClickId = IDC_MOUSE_IMAGE_R_CLICK;
constexpr int kOuterLClickId = IDC_MOUSE_OUT_L_CLICK;
constexpr int kDeselectLId = IDC_MOUSE_OUT_L_DESELECT;
constexpr int kDeselectRId = IDC_MOUSE_OUT_R_DESELECT;
constexpr int kLDragId = IDC_MOUSE_IMAGE_L_DRAG;
constexpr int kZoomDirectionId = IDC_MOUSE_ZOOM_DIRECTION;
// The first push combo and the last id of the page's lists.
constexpr int kFirstPushId = IDC_MOUSE_IMAGE_L_CLICK;
// Selections walks from the first id to this one by adding 1, so the ids between must be
// consecutive and in the order of the expected arrays, which list 19 values.
constexpr int kLastListId = IDC_MOUSE_ZOOM_DIRECTION;

CPushAction Command(WORD cmd, DWORD flags = 0)
{
    return {PushActionType::Command, cmd, flags};
}

// Gives the tests without a sheet a command list of known order. The first id becomes entry 3, the
// second entry 4, and so on.
CAccels MakeCommands(std::initializer_list<WORD> ids)
{
    CAccels commands;
    for (const WORD id : ids)
        commands.push_back(std::make_shared<CAccel>(0, 0, id));
    commands.Renumber();
    return commands;
}

// Counts the events of a changed list.
class CCounter : public CEventListener
{
public:
    // Ignores both arguments; the number of calls is all the test needs.
    void OnEvent(void*, void*) override { ++m_count; }
    int m_count = 0;
};

// What a non-default mouse page looks like: every record moved off its default.
fvt::CUISetting MovedMouseFields()
{
    fvt::CUISetting ui;
    ui.LAction.Click = {PushActionType::Select, 0, 0};
    ui.LAction.Drag = DragAction::Zoom;
    ui.RAction.DblClk = Command(ID_ZOOMING);
    // The type is None yet a command is set: the command has to survive loading and storing even
    // when the type does not use it.
    ui.OuterLAction.Click = {PushActionType::None, ID_ZOOMING, 0};
    ui.OuterRAction.Click.Flags = fvt::PushActionFlags::DESELECT_IF;
    ui.OuterRAction.Drag = DragAction::None;
    ui.ZoomDirection = ::Edge::L;
    return ui;
}

// The selections of the page's lists from IDC_MOUSE_IMAGE_L_CLICK to
// IDC_MOUSE_ZOOM_DIRECTION, the boxes as 1 or 0.
std::array<LRESULT, kLastListId - kFirstPushId + 1> Selections(HWND page)
{
    std::array<LRESULT, kLastListId - kFirstPushId + 1> selections{};
    for (int id = kFirstPushId; id <= kLastListId; ++id) {
        // The two deselect ids are check boxes and have no combo selection to ask for. A combo
        // with nothing selected gives -1.
        const bool box = id == kDeselectLId || id == kDeselectRId;
        selections[static_cast<size_t>(id - kFirstPushId)] = box ? IsChecked(page, id) : ComboSelection(page, id);
    }
    return selections;
}

// The sheet over the bed's records, opened on the Mouse page, with the
// command list of the program's menu.
class MousePage : public testing::Test, protected CSheetBed
{
protected:
    // As the program's runner does, with the sheet kept where the steps reach it.
    INT_PTR Run()
    {
        // A new sheet for each call, so a test can run twice. It stays alive after Run until the
        // next call or the end of the fixture, and the steps use it through m_sheet.
        m_sheet = std::make_unique<fvt::CSettingDlg>();
        m_sheet->SetStartPage(CSettingPageMouse::IDD);
        m_sheet->SetFontSetting(m_current->Design.DlgFont);
        m_sheet->m_setting.Assign(*m_current);
        // The pages get their values before they are added and shown; DoModal then blocks until a
        // step closes the sheet.
        m_sheet->LoadPages(*m_current);
        m_sheet->AddPages();
        const INT_PTR result = m_sheet->DoModal(nullptr);
        // Copied whatever the result. After Cancel the sheet's setting must still equal what was
        // assigned above, which the reset test checks.
        m_working->Assign(m_sheet->m_setting);
        return result;
    }

    // The entry of a command in the push lists.
    int EntryOf(WORD cmd) const
    {
        // Gives -1 when the program's list lacks the command. The position depends on that list,
        // so tests compute it instead of writing a number.
        return fvt::FindPushActionEntry(Command(cmd), m_resources.GetCommands());
    }

    // Members are destroyed in reverse order: the sheet goes first, then the resources and the
    // factory.
    CImagingFactoryScope m_factory;
    CGlobalResources m_resources;
    std::unique_ptr<fvt::CSettingDlg> m_sheet;
};

}  // namespace

TEST(PushActionEntries, TypesAreTheFirstEntriesAndCommandsFollowInListOrder)
{
    // ID_RATIO_MEAN is entry 3 and ID_ZOOMING, at index 2, is entry 5. For the three types the
    // command and the flags play no part in the result.
    const CAccels commands = MakeCommands({ID_RATIO_MEAN, ID_RATE_1_1, ID_ZOOMING});
    const struct
    {
        CPushAction action;
        int entry;
    } cases[] = {
        {{PushActionType::None, 0, 0}, 0},
        {{PushActionType::Select, ID_ZOOMING, 0}, 1},
        {{PushActionType::Menu, ID_ZOOMING, 1}, 2},
        {Command(ID_RATIO_MEAN), 3},
        {Command(ID_ZOOMING, 1), 5},
        // A command the menu no longer has, and a type no file should hold.
        {Command(999), -1},
        {{static_cast<PushActionType>(7), ID_RATIO_MEAN, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(fvt::FindPushActionEntry(c.action, commands), c.entry);
    }
    // With an empty list no command has an entry, not even one found above.
    EXPECT_EQ(fvt::FindPushActionEntry(Command(ID_RATIO_MEAN), CAccels()), -1);
}

// Entries 0 to 2 replace the type and leave the command, so picking a type does not lose
// ID_ZOOMING. A command entry replaces both, and the flags stay in each case.
TEST(PushActionEntries, AnEntryWritesTheTypeAndOnlyACommandEntryTheCommand)
{
    // Two commands make 4 the last valid entry, index 1 plus 3. Both -1 and 5 lie outside and must
    // give the action back unchanged.
    const CAccels commands = MakeCommands({ID_RATIO_MEAN, ID_RATE_1_1});
    const CPushAction start = Command(ID_ZOOMING, fvt::PushActionFlags::DESELECT_IF);
    const struct
    {
        int entry;
        CPushAction result;
    } cases[] = {
        {0, {PushActionType::None, ID_ZOOMING, 1}},
        {2, {PushActionType::Menu, ID_ZOOMING, 1}},
        {4, Command(ID_RATE_1_1, 1)},
        {-1, start},
        {5, start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(fvt::WithPushActionEntry(start, c.entry, commands), c.result);
    }
}

TEST(MousePageFields, LoadThenStoreKeepsTheMouseFieldsAndWritesNoOthers)
{
    const CSheetBed bed;
    CSetting loaded;
    loaded.UI = MovedMouseFields();
    // These two fields sit in the same UI record but belong to no control of this page, so the
    // stored setting must keep its own defaults for them.
    loaded.UI.MaxRows = 4;
    loaded.UI.WheelSense = 700;
    CSettingPageMouse page;
    page.Load(loaded);
    CSetting stored;
    page.Store(stored);
    EXPECT_EQ(stored.UI.LAction, loaded.UI.LAction);
    EXPECT_EQ(stored.UI.RAction, loaded.UI.RAction);
    EXPECT_EQ(stored.UI.OuterLAction, loaded.UI.OuterLAction);
    EXPECT_EQ(stored.UI.OuterRAction, loaded.UI.OuterRAction);
    EXPECT_EQ(stored.UI.ZoomDirection, ::Edge::L);
    EXPECT_EQ(stored.UI.MaxRows, fvt::CUISetting().MaxRows);
    EXPECT_EQ(stored.UI.WheelSense, fvt::CUISetting().WheelSense);
}

TEST_F(MousePage, ShowsTheRecordsAndFitsTheWorkArea)
{
    // A command the menu does not have, so its list opens without a selection.
    m_current->UI.LAction.DblClk = Command(0xFFF0);
    std::array<LRESULT, kLastListId - kFirstPushId + 1> shown{};
    LRESULT pushCount = 0;
    LRESULT dragCount = 0;
    LRESULT directionCount = 0;
    // Both start as failures, so the test cannot pass if the step is skipped.
    testing::AssertionResult sheetFits = testing::AssertionFailure();
    testing::AssertionResult pageFits = testing::AssertionFailure();
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        shown = Selections(page);
        pushCount = ComboCount(page, kLClickId);
        dragCount = ComboCount(page, kLDragId);
        directionCount = ComboCount(page, kZoomDirectionId);
        sheetFits = FitsWorkArea(sheet);
        pageFits = FitsWorkArea(page);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(sheetFits);
    EXPECT_TRUE(pageFits);
    // The three types plus one entry for each command.
    EXPECT_EQ(pushCount, 3 + static_cast<LRESULT>(m_resources.GetCommands().size()));
    EXPECT_EQ(dragCount, 4);
    EXPECT_EQ(directionCount, 4);
    const int zooming = EntryOf(ID_ZOOMING);
    // An entry of -1 would read as "no selection" in the expected array below and could hide a
    // missing command.
    ASSERT_GE(zooming, 3);
    ASSERT_GE(EntryOf(ID_RATE_1_1), 3);
    // LAction: zooming, the unknown command without a selection, x1; RAction:
    // the menu, none, none; the same out of images with the deselect box
    // under each click; the drags Move, Move, Select, Select; Down.
    const std::array<LRESULT, kLastListId - kFirstPushId + 1> expected = {
        zooming, -1, EntryOf(ID_RATE_1_1), 2, 0, 0, zooming, 0, 0, 2, 0, 0, 1, 0, 1, 1, 2, 2, 2};
    EXPECT_EQ(shown, expected);
    // Nothing picked: the unknown command is kept.
    EXPECT_EQ(m_working->UI.LAction.DblClk, Command(0xFFF0));
    EXPECT_EQ(m_working->UI.LAction, m_current->UI.LAction);
}

TEST_F(MousePage, PicksWriteTypeAndCommandOnceAndKeepTheFlags)
{
    const CAccels& commands = m_resources.GetCommands();
    // The steps pick entry 4, which is commands[1].
    ASSERT_GE(commands.size(), 2u);
    const auto counter = std::make_shared<CCounter>();
    // -1 tells a step that did not run from one that saw no event.
    int firstPickEvents = -1;
    int secondPickEvents = -1;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        // Added inside a step because Run creates the sheet. Index 3 is the list of the right
        // click on an image, picked two lines below.
        m_sheet->m_mouse.m_push[3].m_changed.Add(counter);
        const HWND page = ActivePage(sheet);
        PickComboItem(page, kLClickId, 2);
        PickComboItem(page, kRClickId, 4);
        Click(page, kDeselectLId);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        firstPickEvents = counter->m_count;
        // Picking the entry that is already selected must raise no second event, so the count
        // stays at 1.
        PickComboItem(page, kRClickId, 4);
        // Another action for the click keeps its deselect bit.
        PickComboItem(page, kOuterLClickId, 1);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        secondPickEvents = counter->m_count;
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(firstPickEvents, 1);
    EXPECT_EQ(secondPickEvents, 1);
    // "Context menu" keeps the command the click had.
    EXPECT_EQ(m_working->UI.LAction.Click, (CPushAction{PushActionType::Menu, ID_ZOOMING, 0}));
    EXPECT_EQ(m_working->UI.RAction.Click, Command(commands[1]->cmd));
    // The default had the bit: the click cleared it, the pick kept it cleared.
    EXPECT_EQ(m_working->UI.OuterLAction.Click, (CPushAction{PushActionType::Select, ID_ZOOMING, 0}));
}

TEST_F(MousePage, ResetShowsTheDefaultsThatOkStoresAndCancelDiscards)
{
    // m_current is the input of both rounds and Run leaves it alone, so the second round opens
    // with the moved fields again.
    m_current->UI = MovedMouseFields();
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        std::array<LRESULT, kLastListId - kFirstPushId + 1> moved{};
        std::array<LRESULT, kLastListId - kFirstPushId + 1> reset{};
        std::array<LRESULT, kLastListId - kFirstPushId + 1> defaults{};
        m_driver.Then(kSheetCaption, [&](HWND sheet) {
            moved = Selections(ActivePage(sheet));
            Press(ActivePage(sheet), IDC_MOUSE_RESET);
        });
        m_driver.Then(kSheetCaption, [&](HWND sheet) {
            reset = Selections(ActivePage(sheet));
            Press(sheet, ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(Run() == IDOK, ok);
        EXPECT_TRUE(m_driver.Finished());
        // Both branches yield a temporary copy, which the reference keeps alive to the end of the
        // round. After Cancel the moved fields are expected back.
        const fvt::CUISetting& expected = ok ? fvt::CUISetting() : m_current->UI;
        EXPECT_EQ(m_working->UI.LAction, expected.LAction);
        EXPECT_EQ(m_working->UI.RAction, expected.RAction);
        EXPECT_EQ(m_working->UI.OuterLAction, expected.OuterLAction);
        EXPECT_EQ(m_working->UI.OuterRAction, expected.OuterRAction);
        EXPECT_EQ(m_working->UI.ZoomDirection, expected.ZoomDirection);
        const int zooming = EntryOf(ID_ZOOMING);
        // In id order: twelve push lists, the two deselect boxes as 1 and 0, four drag lists and
        // the zoom direction.
        defaults = {zooming, 0, EntryOf(ID_RATE_1_1), 2, 0, 0, zooming, 0, 0, 2, 0, 0, 1, 0, 1, 1, 2, 2, 2};
        EXPECT_EQ(reset, defaults);
        // Shows that the page did not open with the defaults already; otherwise the check of the
        // reset would prove nothing.
        EXPECT_NE(moved, defaults);
    }
}

// Undo goes back to the values the page was loaded with, not one step back: it has to pass over
// both the Reset and the picks made before it.
TEST_F(MousePage, UndoBringsBackWhatThePageOpenedWith)
{
    m_current->UI = MovedMouseFields();
    std::array<LRESULT, kLastListId - kFirstPushId + 1> opened{};
    std::array<LRESULT, kLastListId - kFirstPushId + 1> undone{};
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        opened = Selections(page);
        PickComboItem(page, kLClickId, 2);
        // Entry 5 is the third command of the list.
        PickComboItem(page, kLDblClkId, 5);
        PickComboItem(page, kLDragId, 3);
        PickComboItem(page, kZoomDirectionId, 0);
        Click(page, kDeselectRId);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(ActivePage(sheet), IDC_MOUSE_RESET); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(ActivePage(sheet), IDC_MOUSE_UNDO); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        undone = Selections(ActivePage(sheet));
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // Compares what is shown; the checks below compare what OK stored.
    EXPECT_EQ(undone, opened);
    EXPECT_EQ(m_working->UI.LAction, m_current->UI.LAction);
    EXPECT_EQ(m_working->UI.RAction, m_current->UI.RAction);
    EXPECT_EQ(m_working->UI.OuterLAction, m_current->UI.OuterLAction);
    EXPECT_EQ(m_working->UI.OuterRAction, m_current->UI.OuterRAction);
    EXPECT_EQ(m_working->UI.ZoomDirection, ::Edge::L);
}
