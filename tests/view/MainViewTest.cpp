/*
 * Exercises the main view through its window, its actions and its pixels, using folders of
 * single-colour images so that a picture can be recognised by one sample. Tests on the fixture
 * share one view and one folder, so what a test changes there, such as position, size, settings or
 * sinks, it puts back before it ends; the other tests build their own view. Time is simulated:
 * Tick moves a fake clock on and then sends the view its tick, which lets a motion be stopped at a
 * known point. Pixels are read from the back buffer before the present.
 */
#include "ViewBed.h"
#include "resources/strings/document.h"
#include "resources/strings/view.h"

#include "ListTestSupport.h"

#include "support/MessagePump.h"
#include "support/Screenshot.h"
#include "settings/CurrentSetting.h"
#include "settings/SettingManager.h"
#include "settings/Setting.h"
#include "support/PngWriter.h"
#include "support/ThrownId.h"
#include "uikit/messages/ProgramMsg.h"
#include "render/motion/MotionPage.h"
#include "render/renderers/MsgRenderer.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <memory>
#include <utility>

using namespace view_test;

namespace {

// Compares the three low bytes one by one and ignores the top byte, so alpha never matters. With a
// tolerance of 8, 0x285A14 and 0x305A14 are near, as 40 and 48 differ by just 8; a difference of 9
// in one channel is enough to fail.
bool Near(uint32_t a, uint32_t b, int tol)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        // Both bytes become int before the subtraction, since an unsigned difference would wrap
        // instead of going negative.
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tol)
            return false;
    }
    return true;
}

// A band that reports a change of its visibility once when told to.
class CToggledBand : public fvt::IMsgBand
{
public:
    void UpdateText() override {}
    // Reads and clears the flag in one go, so setting it once gives exactly one report.
    bool UpdateVisibility() override { return std::exchange(m_changed, false); }
    bool IsVisible() const override { return false; }
    void Layout(fvt::CScene&) override {}
    void Draw(const dx::DeviceHandle&) override {}
    void ReleaseResources() override {}

    bool m_changed = false;
};

// An action whose one step leaves the layout as it is.
class CStillAction : public fvt::CActionOne
{
public:
    CStillAction() : CActionOne(0) {}
    // Neither the layout nor the motion is assigned, so the step is taken but hands the view
    // nothing new to draw.
    void Apply(const fvt::CScene&, fvt::CLayoutPtr&, fvt::CMotionPtr&, const fvt::CLayoutPtr&, const fvt::CTargets&,
               bool) override
    {
    }
};

// One view with a listed folder for the whole suite.
class MainViewTest : public CSharedViewBedTest<MainViewTest, 30>
{
protected:
    // Every cell's image centre shows its image's colour.
    void ExpectPage()
    {
        // Loading and any resize must be over before pixels are compared. A failing ASSERT_ here
        // leaves just this helper; the calling test runs on.
        ASSERT_TRUE(Bed().Settle());
        ASSERT_TRUE(View().GetDeviceHandle()) << View().GetDeviceError().m_text;
        Bed().Paint();
        ASSERT_GT(View().GetPresentedFrameCount(), 0u);
        const fvt_test::CPixels pixels = DrawWithoutPresent(View());
        const fvt::CLayoutPtr layout = View().GetLayout();
        ASSERT_TRUE(layout);
        const fvt::CTargets& shown = View().GetShownTargets();
        int checked = 0;
        for (const fvt::CFramePtr& cell : layout->m_cells) {
            // The position in the shown list doubles as the index into the folder's colours. That
            // holds because the files are numbered in listing order and nothing is filtered out of
            // the shared view.
            const auto it = std::find(shown.begin(), shown.end(), cell->m_target);
            if (it == shown.end())
                continue;
            const RECT& r = cell->m_imageRect;
            const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            // A cell may be laid out partly or wholly outside the frame; its centre then has no
            // pixel to read.
            if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
                continue;
            // For target 0 the colour is 40, 90, 20, that is 0x285A14; the tolerance of 8 leaves
            // room for small rendering differences.
            const uint32_t expected = s_folder->m_colours.at(it - shown.begin());
            EXPECT_TRUE(Near(pixels.At(x, y), expected, 8))
                << "cell of target " << (it - shown.begin()) << " at (" << x << ", " << y << ") is "
                << ::testing::PrintToString(fvt_test::ColorText(pixels.At(x, y))) << ", expected "
                << ::testing::PrintToString(fvt_test::ColorText(expected));
            ++checked;
        }
        // Without this, a layout whose cells were all skipped would pass with nothing compared.
        EXPECT_GT(checked, 1);
    }

};

}  // namespace

TEST_F(MainViewTest, EveryCellOfThePageShowsItsImagesColour)
{
    // The count is the 30 given to the fixture's base class.
    ASSERT_EQ(View().GetShownTargets().size(), 30u);
    ExpectPage();
}

TEST_F(MainViewTest, APushedPageDownCrossFadesAndThenShowsTheNextPage)
{
    ASSERT_TRUE(Bed().Settle());
    const fvt::CLayoutPtr before = View().GetLayout();
    ASSERT_TRUE(before);
    const int cells = before->m_rows * before->m_cols;
    // The next page must start on an existing image, because its colour is looked up below.
    ASSERT_LT(before->m_first + cells, 30);
    fvt::CMotionSetting& setting = ::GetCurrentSetting().Motion;
    const TransitionType saved = setting.Transition;
    // The bed switches transitions off when it is built, so the cross-fade has to be asked for.
    // The setting matters while the tick builds the motion and is put back before the next ASSERT_
    // can leave the test.
    setting.Transition = TransitionType::Overlap;
    // Pushed with false, the action waits for the following tick instead of running inside the
    // call.
    View().PushAction(fvt::CActionPage::Create(-120, before->m_rows, 0), false);
    Bed().Tick();
    setting.Transition = saved;
    ASSERT_TRUE(std::dynamic_pointer_cast<fvt::CMotionOverlap>(View().GetMotion()));

    // A quarter and three quarters in, the first cell shows neither its old
    // nor its new picture, and the blend moves on. (The new page loads once
    // the motion ends.)
    const RECT& r = before->m_cells.at(before->CellIndexFromTarget(before->m_first))->m_imageRect;
    // r points into the layout held by before, so it stays valid after the view has moved on to
    // another layout.
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    const uint32_t oldColour = s_folder->m_colours.at(before->m_first);
    // The new page begins one full page further on, so this image takes over the very cell the old
    // first image had.
    const uint32_t newColour = s_folder->m_colours.at(before->m_first + cells);
    std::vector<uint32_t> seen;
    for (int quarter = 0; quarter < 2; ++quarter) {
        // The ticks add up: with a period of 400 the first moves the clock to 100 and the second
        // by 200 to 300, a quarter and three quarters of the way.
        Bed().Tick(setting.PagePeriod / (quarter == 0 ? 4 : 2));
        ASSERT_TRUE(View().GetMotion()) << quarter;
        seen.push_back(DrawWithoutPresent(View()).At(x, y));
        EXPECT_FALSE(Near(seen.back(), oldColour, 8)) << fvt_test::ColorText(seen.back());
        EXPECT_FALSE(Near(seen.back(), newColour, 8)) << fvt_test::ColorText(seen.back());
    }
    // Two samples that are both blends could still be the same frozen frame; they must also differ
    // from each other.
    EXPECT_FALSE(Near(seen[0], seen[1], 4)) << fvt_test::ColorText(seen[0]) << fvt_test::ColorText(seen[1]);

    ExpectPage();
    EXPECT_EQ(View().GetLayout()->m_first, before->m_first + cells);
    // Returns the shared view to its old position at once, without a motion left over for the next
    // test.
    View().PushAction(fvt::CActionScrollTo::Create(before->m_first, fvt::ActionFlags::NoMotion), true);
}

namespace {

// Counts the firings of one of the view's lists.
// The list holds its listeners strongly: the counter leaves it when it goes,
// or a later firing would count into a dead frame of the stack.
struct CFireCounter
{
    // The listener is made from this and joins the list in the body, when all members are set up.
    // The same pointer is kept because the destructor needs it to leave the list.
    explicit CFireCounter(CEventListenerList& list)
        : m_list(list), m_listener(MakeMemfunListener(this, &CFireCounter::OnEvent))
    {
        m_list.Add(m_listener);
    }
    ~CFireCounter() { m_list.Remove(m_listener); }
    void OnEvent(void*, void*) { ++m_count; }
    // Held by reference, so the counter must be destroyed before the view that owns the list.
    CEventListenerList& m_list;
    int m_count = 0;
    std::shared_ptr<CEventListener> m_listener;
};

// The step errors the view shows.
class CScriptedSink : public ::CMsg
{
public:
    int Show(const std::wstring& text, UINT) override
    {
        // The text is stored before the callback runs, so the outer box comes first even if the
        // callback causes another.
        m_shown.push_back(text);
        // Runs once.
        const std::function<void()> whileShowing = std::move(m_whileShowing);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. As
        // this happens before the call, a nested Show finds no callback and cannot recurse.
        m_whileShowing = nullptr;
        if (whileShowing)
            whileShowing();
        return IDOK;
    }
    std::vector<std::wstring> m_shown;
    std::function<void()> m_whileShowing;
};

// An action that fails with a message.
class CFailingAction : public fvt::CActionOne
{
public:
    explicit CFailingAction(UINT id) : CActionOne(0), m_id(id) {}
    void Apply(const fvt::CScene&, fvt::CLayoutPtr&, fvt::CMotionPtr&, const fvt::CLayoutPtr&, const fvt::CTargets&,
               bool) override
    {
        // Counted before the throw, so a failed run is still seen as a run.
        ++m_runs;
        throw my::CException(m_id);
    }
    UINT m_id;
    int m_runs = 0;
};

// Stands in for timeSetEvent, which reports failure by returning 0.
MMRESULT RefuseTimer(UINT, UINT, LPTIMECALLBACK, DWORD_PTR, UINT)
{
    return 0;
}

}  // namespace

TEST_F(MainViewTest, ARunningMotionTicksAloneAndEndsBeforeTheNextStep)
{
    ASSERT_TRUE(Bed().Settle());
    CFireCounter ends(View().GetMotionEndListeners());
    CFireCounter steps(View().GetStepListeners());
    View().PushAction(fvt::CActionScrollTo::Create(4, 0), false);
    // Other status bits may be set in the same tick, so just the Stepped bit is tested. The quiet
    // tick further down is compared as a whole: it must report a running motion and nothing else.
    EXPECT_EQ(Bed().Tick() & fvt::TickStatus::Stepped, fvt::TickStatus::Stepped);
    ASSERT_TRUE(View().GetMotion());
    EXPECT_EQ(steps.m_count, 1);
    EXPECT_EQ(Bed().Tick(1), fvt::TickStatus::MotionRunning);
    EXPECT_EQ(ends.m_count, 0);
    // Far longer than the motion lasts. The clock is simulated, so this costs no real time, and
    // the end must still be reported once.
    Bed().Tick(5000);
    EXPECT_EQ(ends.m_count, 1);
    EXPECT_FALSE(View().GetMotion());
    EXPECT_EQ(View().GetLayout()->m_first, 4);

    View().PushAction(fvt::CActionScrollTo::Create(0, fvt::ActionFlags::NoMotion), true);
    EXPECT_EQ(View().GetLayout()->m_first, 0);
    ExpectPage();
}

TEST_F(MainViewTest, TheBandComingOrGoingDrawsAFrameEvenInATickWhoseStepDrawsNothing)
{
    // Nothing may be left to load, or a frame drawn for a loaded image could be taken for the
    // band's.
    ASSERT_TRUE(Bed().Settle());
    CToggledBand band;
    Bed().m_host.m_band = &band;
    View().PushAction(std::make_shared<CStillAction>(), false);
    // Set after the push, so that the change is there to be reported in the tick below.
    band.m_changed = true;
    const UINT64 frames = View().GetPresentedFrameCount();
    EXPECT_EQ(Bed().Tick() & fvt::TickStatus::Stepped, fvt::TickStatus::Stepped);
    // The host is shared and outlives this local band, so the pointer is taken back before the
    // test ends.
    Bed().m_host.m_band = nullptr;
    EXPECT_GT(View().GetPresentedFrameCount(), frames) << "the band's picture stays on the screen";
}

TEST_F(MainViewTest, StepErrorsAreShownExceptLayoutNoticesAndWhileTheMenuShows)
{
    ASSERT_TRUE(Bed().Settle());
    CScriptedSink sink;
    View().SetStepMsgSink(&sink);
    // The same message id stands in two rows that differ in the menu flag: without the menu it is
    // shown, with the menu it is not. So the menu alone decides there, while the first three ids
    // stay silent even without it.
    const struct {
        UINT id;
        bool menu;
        bool shown;
    } cases[] = {{IDS_ACTION_NO_EFFECT, false, false},         {IDS_NO_MORE_IMAGE_AREA, false, false},
                 {IDS_NO_MORE_IMAGE_AREA_ABOVE, false, false}, {IDS_NO_MORE_IMAGE_ABOVE, false, true},
                 {IDS_NO_MORE_IMAGE_ABOVE, true, false},       {IDS_NO_LAYOUT, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        sink.m_shown.clear();
        Bed().m_host.m_contextMenuShowing = c.menu;
        // Run at once, so the exception has been handled and any box recorded when PushAction
        // returns.
        View().PushAction(std::make_shared<CFailingAction>(c.id), true);
        EXPECT_EQ(sink.m_shown.size(), c.shown ? 1u : 0u);
    }
    Bed().m_host.m_contextMenuShowing = false;

    // A tick sent while the box of a step is up is dropped, not nested.
    auto failing = std::make_shared<CFailingAction>(IDS_NO_MORE_IMAGE_ABOVE);
    CFireCounter ticks(View().GetTickStatusListeners());
    // Starts at -1 to tell a callback that never ran from one whose nested tick fired nothing,
    // which gives 0.
    int nestedFires = -1;
    sink.m_whileShowing = [&] {
        const int before = ticks.m_count;
        Bed().Tick();
        nestedFires = ticks.m_count - before;
    };
    // Left waiting on purpose: the action must fail inside a tick, so that the tick sent by the
    // callback arrives while the first is still in progress.
    View().PushAction(failing, false);
    Bed().Tick();
    EXPECT_EQ(failing->m_runs, 1);
    EXPECT_EQ(nestedFires, 0);
    EXPECT_EQ(ticks.m_count, 1);
    // The view outlives the local sink and must not keep a pointer to it.
    View().SetStepMsgSink(nullptr);
}

TEST_F(MainViewTest, ALostDeviceIsRetriedByTimerNineAndDrawsAgainOnceItCanBeReset)
{
    ASSERT_TRUE(Bed().Settle());
    // Static, so that the lambda can read it without a capture. The initialiser runs once per
    // process, hence the second assignment below for repeated runs.
    static HRESULT s_status = D3DERR_DEVICELOST;
    dx::SetDeviceStatusFunction([](const dx::DeviceHandle&) { return s_status; });
    s_status = D3DERR_DEVICELOST;
    Bed().Paint();
    EXPECT_TRUE(View().IsDeviceLost());
    EXPECT_TRUE(View().CLostTimer::IsTimerRunning());
    EXPECT_EQ(View().CLostTimer::GetTimerElapse(), 100u);

    const UINT64 frames = View().GetPresentedFrameCount();
    // In Direct3D 9 this status means that the device is still unusable but may now be reset,
    // whereas D3DERR_DEVICELOST means waiting.
    s_status = D3DERR_DEVICENOTRESET;
    // Timer 9 invalidates; the paint resets. From then on the device is ok.
    const bool recovered = fvt_test::PollUntil([&] {
        // Polling lets the timer's messages through. Only when the view has recovered is the
        // status turned to D3D_OK, so that the paint can present and raise the frame count.
        if (View().IsDeviceLost())
            return false;
        s_status = D3D_OK;
        Bed().Paint();
        return View().GetPresentedFrameCount() > frames;
    });
    // Removed before the picture check, which installs a status function of its own while it
    // draws.
    dx::SetDeviceStatusFunction(nullptr);
    EXPECT_TRUE(recovered);
    ExpectPage();
}

TEST_F(MainViewTest, SizeChangesResetTheDeviceOnlyForANewPositiveSize)
{
    ASSERT_TRUE(Bed().Settle());
    const fvt::CLayoutPtr before = View().GetLayout();
    const dx::DeviceHandle device = View().GetDeviceHandle();
    // Neither message brings a usable new size: the first is zero, the second equals the present
    // one. Comparing the layout and device handles shows that neither was replaced.
    View().SendMessageW(WM_SIZE, 0, MAKELPARAM(0, 0));
    View().SendMessageW(WM_SIZE, 0, MAKELPARAM(CViewBed::kWidth, CViewBed::kHeight));
    EXPECT_EQ(View().GetLayout(), before);
    EXPECT_EQ(View().GetDeviceHandle(), device);

    View().SetWindowPos(nullptr, 0, 0, 200, 160, SWP_NOZORDER | SWP_NOMOVE);
    // A shown view takes the size once it has rested.
    EXPECT_TRUE(fvt_test::PollUntil([&] { return View().GetPresentSize().cx == 200; }));
    EXPECT_EQ(View().GetLayout()->m_viewSize.cy, 160);
    // The handle is unchanged although the size is new: the device was reset, not created again.
    EXPECT_EQ(View().GetDeviceHandle(), device);
    ExpectPage();
    // The shared bed needs its old size back, and the poll waits until the view has really taken
    // it.
    View().SetWindowPos(nullptr, 0, 0, CViewBed::kWidth, CViewBed::kHeight, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_TRUE(fvt_test::PollUntil([&] { return View().GetPresentSize().cx == CViewBed::kWidth; }));
}

TEST(MainViewWindow, AZeroSizeCreatesNoDeviceAndTheFirstPositiveSizeDoes)
{
    fvt_standin::CStandInFrameHost host;
    fvt::CDoc doc;
    fvt::CMainView view(host, host, doc);
    view.Create(host.Handle(), RECT{0, 0, 0, 0});
    EXPECT_FALSE(view.GetDeviceHandle());
    // No polling follows, so the first positive size has to create the device within this call.
    view.SetWindowPos(nullptr, 0, 0, 160, 120, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_TRUE(view.GetDeviceHandle());
    EXPECT_EQ(view.GetPresentSize().cx, 160);
    view.DestroyWindow();
}

TEST(MainViewWindow, ARefusedMultimediaTimerStillTicks)
{
    fvt_standin::CStandInFrameHost host;
    fvt::CDoc doc;
    fvt::CMainView view(host, host, doc);
    view.Create(host.Handle(), RECT{0, 0, 64, 48});
    // Declared after the view and so destroyed before it, while the listener list still exists.
    CFireCounter ticks(view.GetTickStatusListeners());
    // The refusal is in force just while ApplySettings starts the timers, so later tests get the
    // real function again.
    SetTimeSetEventFunction(RefuseTimer);
    view.ApplySettings();
    SetTimeSetEventFunction(nullptr);
    EXPECT_FALSE(view.IsMultimediaTimerRunning());
    // Two ticks are awaited, as a single one would not show that they keep coming.
    EXPECT_TRUE(fvt_test::PollUntil([&] { return ticks.m_count >= 2; }));
    view.DestroyWindow();
}

namespace {

// Answers every box with a scripted result and keeps the texts.
class CAnsweringSink : public ::CMsg
{
public:
    int Show(const std::wstring& text, UINT) override
    {
        m_texts.push_back(text);
        return m_answer;
    }
    int ShowError(const CSimpleErr& err) override { return Show(err.m_text, MB_ICONERROR); }
    // Refuses by default, so a question that is asked makes the confirmation return false.
    int m_answer = IDCANCEL;
    std::vector<std::wstring> m_texts;
};

// The centre of a page slot.
POINT SlotCentre(const fvt::CLayout& layout, int column, int row)
{
    // Every slot is measured from the first cell, which gives a point even for slots that hold no
    // target. The layout must have a cell at column 0, row 0.
    fvt::CFramePtr cell = layout.GetCellItem(0, 0);
    const RECT& r = cell->m_cellRect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Neighbouring slots are one pixel apart. With a first cell of 100 by 80 at the origin, column
    // 1, row 2 gives x = 50 + 101 = 151 and y = 40 + 162 = 202.
    return {r.left + w / 2 + column * (w + 1), r.top + h / 2 + row * (h + 1)};
}

}  // namespace

TEST_F(MainViewTest, CommandTargetsResolveFromTheFirstRequestedSourceThatAnswers)
{
    ASSERT_TRUE(Bed().Settle());
    auto forced = fvt::CActionScrollTo::Create(28, fvt::ActionFlags::NoMotion);
    // The forced scroll puts 28 first although just two targets remain, which leaves the empty
    // slots that the cases below need.
    forced->m_force = true;
    View().PushAction(forced, true);
    const fvt::CLayout& page = *View().GetLayout();
    ASSERT_EQ(page.m_first, 28);
    ASSERT_GT(page.m_rows * page.m_cols, 2);
    const int cols = page.m_cols, rows = page.m_rows;
    // The list is a copy, but its entries are the view's own targets, so marking them here selects
    // them in the view. A number of 0 or more is the place in the selection, and -1 means not
    // selected.
    fvt::CTargets shown = View().GetShownTargets();
    shown[3]->m_selectNo = 0;
    shown[7]->m_selectNo = 1;

    using V = fvt::CMainView;
    // The flags name the sources that may answer and come back holding the one that did. The page
    // starts at 28, so slot 1 is target 29, and the last slot is empty: it yields the last target,
    // 29, or index 0, depending on the flag. The page end stops at 29 however many slots follow.
    // Nothing is focused, so that request falls through to the page start.
    const struct {
        const char* name;
        std::optional<POINT> point;
        DWORD flags;
        int index;
        DWORD answered;
    } cases[] = {
        {"point on a target", SlotCentre(page, 1, 0), V::TargetCommandPoint, 29, V::TargetCommandPoint},
        {"point past the end", SlotCentre(page, cols - 1, rows - 1), V::TargetCommandPoint | V::TargetPointPastEnd, 29,
         V::TargetPointPastEnd},
        {"point on nothing", SlotCentre(page, cols - 1, rows - 1), V::TargetCommandPoint | V::TargetPointOnNothing, 0,
         V::TargetPointOnNothing},
        {"first selected", std::nullopt, V::TargetFirstSelected | V::TargetLastSelected, 3, V::TargetFirstSelected},
        {"last selected", std::nullopt, V::TargetLastSelected, 7, V::TargetLastSelected},
        {"page start", std::nullopt, V::TargetFocused | V::TargetPageStart, 28, V::TargetPageStart},
        {"page end past the list", std::nullopt, V::TargetPageEnd, 29, V::TargetPageEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View().SetCommandPoint(c.point);
        // A copy, because the call overwrites the flags it is given.
        DWORD flags = c.flags;
        EXPECT_EQ(View().ResolveCommandTarget(flags), c.index);
        EXPECT_EQ(flags, c.answered);
    }
    View().SetCommandPoint(std::nullopt);
    DWORD none = V::TargetFocused;
    EXPECT_EQ(fvt_test::ThrownId([&] { View().ResolveCommandTarget(none); }), IDS_COMMAND_TARGET_NONE);
    // The trying form answers the same failure with -1 and cleared flags instead of an exception.
    EXPECT_EQ(View().TryResolveCommandTarget(none), -1);
    EXPECT_EQ(none, 0u);
    shown[3]->m_selectNo = -1;
    shown[7]->m_selectNo = -1;
    View().PushAction(fvt::CActionScrollTo::Create(0, fvt::ActionFlags::NoMotion), true);
}

TEST_F(MainViewTest, SelectedTargetsFallBackToThePageOnlyWhenTheSettingsAllowIt)
{
    ASSERT_TRUE(Bed().Settle());
    DWORD& editFlags = GetCurrentSetting().UI.EditFlags;
    const DWORD saved = editFlags;
    fvt::CTargets page;
    // Taken first, as the list that the fallback has to match.
    ASSERT_TRUE(View().GetVisibleTargets(page));

    fvt::CTargets targets;
    bool usedVisible = false;
    editFlags = saved | fvt::EditFlags::CanEditVisibleFiles;
    EXPECT_TRUE(View().GetSelectedTargets(targets, usedVisible));
    EXPECT_TRUE(usedVisible);
    EXPECT_EQ(targets, page);

    editFlags = saved & ~fvt::EditFlags::CanEditVisibleFiles;
    EXPECT_FALSE(View().GetSelectedTargets(targets, usedVisible));
    EXPECT_FALSE(usedVisible);

    // One selected target is enough to win, even with the fallback switched off.
    View().GetShownTargets()[5]->m_selectNo = 0;
    EXPECT_TRUE(View().GetSelectedTargets(targets, usedVisible));
    EXPECT_EQ(targets, fvt::CTargets{View().GetShownTargets()[5]});
    View().GetShownTargets()[5]->m_selectNo = -1;

    // Nothing to confirm is an error, asked or not.
    CAnsweringSink sink;
    ::CMsg* previous = fvt::SetMsgSink(&sink);
    // With the question switched off, a count of 12 passes without a box, but a count of 0 throws
    // all the same.
    editFlags = saved & ~fvt::EditFlags::QueryEditVisibleFiles;
    EXPECT_EQ(fvt_test::ThrownId([&] { View().ConfirmVisibleTargets(IDS_CONFIRM_DELETE_VISIBLE, 0); }),
              IDS_NO_SELECTION);
    EXPECT_TRUE(View().ConfirmVisibleTargets(IDS_CONFIRM_DELETE_VISIBLE, 12));
    EXPECT_TRUE(sink.m_texts.empty());
    editFlags = saved | fvt::EditFlags::QueryEditVisibleFiles;
    // The sink answers IDCANCEL, so the call returns false, and the count passed in appears in the
    // text.
    EXPECT_FALSE(View().ConfirmVisibleTargets(IDS_CONFIRM_DELETE_VISIBLE, 12));
    ASSERT_EQ(sink.m_texts.size(), 1u);
    EXPECT_EQ(sink.m_texts[0], L"Nothing is selected. Delete the 12 visible files?");
    fvt::SetMsgSink(previous);
    editFlags = saved;
}

TEST(MainViewWindow, AnEmptyListHasNoCommandTarget)
{
    fvt_standin::CStandInFrameHost host;
    fvt::CDoc doc;
    fvt::CMainView view(host, host, doc);
    // The page start needs no selection, point or focus, yet an empty list fails here too, with a
    // different id from the one thrown when no source answers.
    DWORD flags = fvt::CMainView::TargetPageStart;
    EXPECT_EQ(fvt_test::ThrownId([&] { view.ResolveCommandTarget(flags); }), IDS_TARGET_FILE_EMPTY);
}

TEST(MainViewTargets, ANamedItemOpensWhereItStandsOrAtZeroWhenMissing)
{
    CColourFolder folder(12);
    CViewBed bed;
    fvt::CSearchTexts& filters = GetCurrentSetting().Search.FileFilters;
    const fvt::CSearchTexts saved = filters;
    // Added before the folder is opened, so the first listing already lacks img05.png: 11 of 12
    // remain.
    filters.push_back(std::make_shared<fvt::CSearchText>(true, fvt::SearchTextFlags::ESCAPE_REGEX, L"hide",
                                                         L"img05.png"));
    CAnsweringSink sink;
    ::CMsg* previous = fvt::SetMsgSink(&sink);
    const std::wstring path = folder.m_dir.Path().wstring();
    bed.Open(path);
    ASSERT_EQ(bed.m_view.GetShownTargets().size(), 11u);

    // Hiding img05 moves img07 from index 7 to 6. The hidden file opens at 5, the place it would
    // have, where img06 now stands, and brings no box. An unknown name gives 0 and one box; an
    // empty name asks for nothing and gives 0 silently.
    const struct {
        const wchar_t* item;
        int first;
        size_t boxes;
    } cases[] = {{L"img07.png", 6, 0}, {L"img05.png", 5, 0}, {L"nothere.png", 0, 1}, {L"", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.item)));
        sink.m_texts.clear();
        auto navi = std::make_shared<fvt::CNavi>();
        navi->Set(path, c.item);
        EXPECT_EQ(bed.m_view.RebuildTargets(true, navi), c.first);
        ASSERT_EQ(sink.m_texts.size(), c.boxes);
        if (c.boxes) {
            // The path asked for, and what is shown instead.
            EXPECT_EQ(sink.m_texts[0], path + L"\\nothere.png was not found.\n\nNothing of this name is in " + path +
                                           L", which is shown from its first picture instead.");
        }
    }
    fvt::SetMsgSink(previous);
    filters = saved;
}

// A band that notes how many targets the view shows whenever it is told to
// count them.
class CCountingBand : public fvt::IMsgBand
{
public:
    explicit CCountingBand(const fvt::CMainView& view) : m_view(view) {}
    void UpdateText() override { m_counts.push_back(m_view.GetShownTargets().size()); }
    bool UpdateVisibility() override { return false; }
    bool IsVisible() const override { return false; }
    void Layout(fvt::CScene&) override {}
    void Draw(const dx::DeviceHandle&) override {}
    void ReleaseResources() override {}

    const fvt::CMainView& m_view;
    std::vector<size_t> m_counts;
};

// The band shows when the filters hide every file: its counts must be the
// ones after the filter, not those of the listing before.
TEST(MainViewTargets, AFileFilterChangeRecountsTheBand)
{
    CColourFolder folder(3);
    fvt::CSettingManager manager;
    CViewBed bed;
    CCountingBand band(bed.m_view);
    bed.m_host.m_band = &band;
    fvt::CSearchTexts& filters = GetCurrentSetting().Search.FileFilters;
    const fvt::CSearchTexts saved = filters;
    bed.Open(folder.m_dir.Path().wstring());
    ASSERT_EQ(std::vector<size_t>{3}, band.m_counts);

    filters.push_back(std::make_shared<fvt::CSearchText>(true, 0, L"every picture", L"\\.png$"));
    // Changing the list of filters is just data; this event makes the view apply it.
    manager.FireFileFilterChanged(nullptr);
    EXPECT_TRUE(bed.m_view.GetShownTargets().empty());
    // A recount made before the filter took effect would read 3 and 3. The exact list also rules
    // out extra recounts.
    EXPECT_EQ((std::vector<size_t>{3, 0}), band.m_counts);
    bed.m_host.m_band = nullptr;
    filters = saved;
}

TEST(MainViewTargets, AnUpdateKeepsTheFirstTargetAndANegativeFirstIndex)
{
    CColourFolder folder(12);
    CViewBed bed;
    const std::wstring path = folder.m_dir.Path().wstring();
    bed.Open(path);
    ASSERT_TRUE(bed.Settle());
    const auto scrollTo = [&](int index) {
        auto action = fvt::CActionScrollTo::Create(index, fvt::ActionFlags::NoMotion);
        // Lets the page start where it could not otherwise, such as the negative index used at the
        // end.
        action->m_force = true;
        bed.m_view.PushAction(action, true);
        return bed.m_view.GetLayout()->m_first;
    };
    const auto update = [&] {
        auto navi = std::make_shared<fvt::CNavi>();
        navi->Set(path, L"");
        return bed.m_view.RebuildTargets(false, navi);
    };
    ASSERT_EQ(scrollTo(4), 4);
    // The name sorts between img00.png and img01.png, so each later image moves on by one.
    folder.m_dir.WriteFile(L"img00a.png", fvt_test::WritePng({fvt_test::SolidFrame(40, 30, 0xFF102030)}));
    fvt::CDocChangeEvent event;
    event.m_flags = fvt::DocChangeEventFlags::Update;
    {
        doc_test::CListRegistry registry;
        bed.m_doc.SetTargets(doc_test::ListNow(path), event);
    }
    EXPECT_EQ(bed.m_view.GetShownTargets().size(), 13u);
    EXPECT_EQ(bed.m_view.GetLayout()->m_first, 5);  // img04 moved one on

    ASSERT_EQ(scrollTo(-2), -2);
    // No target stands at a negative index to be followed, so the number itself is kept.
    EXPECT_EQ(update(), -2);
}

namespace {

// A wheel action that moves the page one target on per notch.
class CTestWheel : public fvt::CActionWheel
{
public:
    explicit CTestWheel(int delta) : CActionWheel(0, delta) {}
    void Apply(const fvt::CScene& scene, fvt::CLayoutPtr& layout, fvt::CMotionPtr& motion,
               const fvt::CLayoutPtr& current, const fvt::CTargets& targets, bool doIt) override
    {
        // Without doIt the call must leave the layout and motion untouched.
        if (!doIt)
            return;
        // The motion comes first because it builds the layouts for its own course.
        motion = StartMotion(scene);
        layout = motion->BuildLayouts(*current, current, current->m_first + 1, false, targets);
    }
};

// Behaves exactly like its base; just the class differs, which is what keeps the two from merging.
class CTestWheelBack : public CTestWheel
{
public:
    using CTestWheel::CTestWheel;
};

}  // namespace

TEST_F(MainViewTest, SameClassWheelActionsMergeAndSpeedUpThePlayingMotion)
{
    ASSERT_TRUE(Bed().Settle());
    // Speed is motions per second: a period of 250 ms gives 4.
    const double base = 1000.0 / GetCurrentSetting().Motion.DefaultPeriod;
    auto running = std::make_shared<CTestWheel>(120);
    View().PushAction(running, true);
    ASSERT_TRUE(View().GetMotion());
    EXPECT_DOUBLE_EQ(View().GetMotion()->m_speed, base);

    View().PushAction(std::make_shared<CTestWheel>(120), false);
    View().PushAction(std::make_shared<CTestWheel>(120), false);
    EXPECT_EQ(View().GetAction(), running);
    // The first notch was spent when its step ran, so the two pushed later make 240, not 360, and
    // double the speed.
    EXPECT_EQ(running->m_delta, 240);
    EXPECT_DOUBLE_EQ(View().GetMotion()->m_speed, 2 * base);

    // Another class replaces the waiting action, and its larger delta does not speed up the motion
    // still playing.
    View().PushAction(std::make_shared<CTestWheelBack>(480), false);
    EXPECT_NE(View().GetAction(), running);
    EXPECT_DOUBLE_EQ(View().GetMotion()->m_speed, base);
    View().PushAction(fvt::CActionScrollTo::Create(0, fvt::ActionFlags::NoMotion), true);
    EXPECT_FALSE(View().GetMotion());
}
