/*
 * Drives a click, long-push and drag controller with scripted mouse input and compares the calls
 * it makes on its subclass with an expected list of texts. Input reaches the controller either
 * straight through its methods or as real window messages that the fixture's window hands on. The
 * recording subclass logs the virtual slots in call order, so both the sequence and the points are
 * checked. Time comes from a variable the tests advance themselves, so no test has to sleep. The
 * mouse capture is real and belongs to the whole thread, which is why the fixture gives it up at
 * the end of each test.
 */
#include "uikit/windows/MouseCtrler.h"

#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Pt(POINT p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// Writes down every call of the subclass slots as one text each.
class CRecordingCtrler : public CDragLongPushCtrler
{
public:
    // The clock is captured by reference: the variable must outlive the controller, and a test
    // that adds to it moves the controller's time at once.
    CRecordingCtrler(HWND window, const DWORD& clock)
        : CDragLongPushCtrler(window, kTickSteps | kShiftSteps, [&clock] { return clock; })
    {
    }

    std::vector<std::string> m_log;
    bool m_longPushBegins = false;
    // Stays zero in these tests, so AutoScroll logs the request but reports that nothing was
    // scrolled.
    POINT m_scrolled{};
    std::function<void()> m_inDrag;      // runs inside OnDrag, then is dropped
    std::function<void()> m_inLongPush;  // runs inside OnLongPush, then is dropped

protected:
    bool OnDragStart(UINT, POINT point, bool hover) override
    {
        m_log.push_back((hover ? "hover " : "start ") + Pt(point));
        return true;
    }
    bool OnRightDragStart(UINT, POINT point) override
    {
        m_log.push_back("rstart " + Pt(point));
        return true;
    }
    bool OnDrag(UINT keys, POINT point, bool end) override
    {
        // Logged before the hook runs, so the entry is there even when the hook throws or sends
        // another message.
        m_log.push_back((end ? "drag-end " : "drag ") + Pt(point) + (keys & MK_SHIFT ? " shift" : ""));
        RunOnce(m_inDrag);
        // True for the last step alone; the release that causes this step returns the same answer
        // to its caller.
        return end;
    }
    POINT AutoScroll(UINT, POINT, POINT overshoot) override
    {
        m_log.push_back("scroll " + Pt(overshoot));
        return m_scrolled;
    }
    bool OnLongPush(UINT, POINT point, bool) override
    {
        m_log.push_back("longpush " + Pt(point));
        RunOnce(m_inLongPush);
        return m_longPushBegins;
    }
    bool OnClick(UINT, POINT point) override
    {
        m_log.push_back("click " + Pt(point));
        return true;
    }

private:
    static void RunOnce(std::function<void()>& hook)
    {
        if (auto run = std::move(hook)) {
            // A moved-from std::function is in an unspecified state, so it is emptied by hand.
            // Doing it before the call means a hook that throws or causes another step cannot run
            // twice.
            hook = nullptr;
            run();
        }
    }
};

// A real window whose mouse messages go to the controller, as the main view's
// controller hands them on.
class MouseCtrler : public ::testing::Test
{
protected:
    MouseCtrler()
        : m_window([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
              // Messages arrive while the window is being created and destroyed, when there is no
              // controller.
              if (!m_ctrler)
                  return false;
              // The casts to short keep the sign: with the mouse captured, a point left of the
              // client area arrives as 0xFFFF and must become -1, not 65535.
              const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
              if (msg == WM_MOUSEMOVE)
                  return m_ctrler->OnMouseMove(static_cast<UINT>(wParam), point);
              // lParam names the window gaining the capture. The message carries no position, so
              // the press point stands in for it and turns up in the log of a drag ended this way.
              if (msg == WM_CAPTURECHANGED)
                  return m_ctrler->OnCaptureChanged(reinterpret_cast<HWND>(lParam), 0, m_ctrler->GetPressPoint());
              return false;
          })
    {
        // Made here and not in the initializer list, because the controller needs the handle of a
        // window that is declared after it.
        m_ctrler = std::make_unique<CRecordingCtrler>(m_window.Handle(), m_clock);
        ::GetClientRect(m_window.Handle(), &m_client);
    }
    ~MouseCtrler() override
    {
        // Goes first, so that the capture release below and the window's destruction find no
        // controller to call.
        m_ctrler.reset();
        ::ReleaseCapture();
    }

    static LPARAM Lp(POINT p) { return MAKELPARAM(p.x, p.y); }

    // Declared ahead of the controller, which keeps a reference to it.
    DWORD m_clock = 100000;
    std::unique_ptr<CRecordingCtrler> m_ctrler;  // before the window, which reads it
    fvt_test::CHiddenWindow m_window;
    RECT m_client{};
    // The drag distance is a system setting, so the tests build their points from it instead of
    // assuming a number of pixels.
    const int m_cx = ::GetSystemMetrics(SM_CXDRAG);
    const int m_cy = ::GetSystemMetrics(SM_CYDRAG);
    const DWORD m_doubleClick = ::GetDoubleClickTime();
};

// The steps a script can play; the switch in the scripted test turns each into one controller
// call, except Wait, which touches only the clock.
enum class Ev
{
    Down,
    RDown,
    Move,
    Up,
    RUp,
    Tick,   // a frame tick at the point
    Wait,   // the clock moves on by the double-click time
};

struct CEvent
{
    Ev kind;
    POINT point;
};

// One press from button down to release. The expected texts are the whole log, so an extra call
// fails the script just as a missing one does.
struct CScript
{
    const char* name;
    bool longPushBegins;
    std::vector<CEvent> events;
    std::vector<std::string> expected;
};

TEST_F(MouseCtrler, ScriptedPressesGiveClicksLongPushesAndDrags)
{
    const POINT p{100, 100};
    // The drag phase needs a distance greater than the system's: with a setting of 4, a move to
    // 104 is still a click and a move to 105 starts a drag.
    const POINT exact{p.x + m_cx, p.y + m_cy};
    const POINT beyond{p.x + m_cx + 1, p.y};
    const POINT below{p.x, p.y + m_cy + 1};
    const std::vector<CScript> scripts = {
        {"click", false, {{Ev::Down, p}, {Ev::Up, p}}, {"click " + Pt(p)}},
        {"tick before the double-click time", false, {{Ev::Down, p}, {Ev::Tick, p}, {Ev::Up, p}}, {"click " + Pt(p)}},
        {"long push refused asks again on each step",
         false,
         {{Ev::Down, p}, {Ev::Wait, p}, {Ev::Tick, p}, {Ev::Move, p}, {Ev::Up, p}},
         {"longpush " + Pt(p), "longpush " + Pt(p), "longpush " + Pt(p), "click " + Pt(p)}},
        {"long push begins the drag phase",
         true,
         {{Ev::Down, p}, {Ev::Wait, p}, {Ev::Tick, p}, {Ev::Tick, p}, {Ev::Up, p}},
         {"longpush " + Pt(p), "start " + Pt(p), "drag-end " + Pt(p)}},
        {"a move of exactly the drag distance",
         false,
         {{Ev::Down, p}, {Ev::Move, exact}, {Ev::Up, exact}},
         {"click " + Pt(exact)}},
        {"a move beyond it",
         false,
         {{Ev::Down, p}, {Ev::Move, beyond}, {Ev::Tick, beyond}, {Ev::Up, beyond}},
         {"start " + Pt(p), "drag " + Pt(beyond), "drag-end " + Pt(beyond)}},
        {"a move beyond it downward",
         false,
         {{Ev::Down, p}, {Ev::Move, below}, {Ev::Up, below}},
         {"start " + Pt(p), "drag " + Pt(below), "drag-end " + Pt(below)}},
        {"a release beyond it with no step between",
         false,
         {{Ev::Down, p}, {Ev::Up, beyond}},
         {"start " + Pt(p), "drag-end " + Pt(beyond)}},
        {"a right press", false, {{Ev::RDown, p}, {Ev::Move, beyond}, {Ev::RUp, beyond}},
         {"rstart " + Pt(p), "drag " + Pt(beyond), "drag-end " + Pt(beyond)}},
        {"a right release does not end a left press",
         false,
         {{Ev::Down, p}, {Ev::RUp, p}, {Ev::Up, p}},
         {"click " + Pt(p)}},
    };
    for (const CScript& script : scripts) {
        SCOPED_TRACE(script.name);
        // A fresh controller for each script empties the log and drops any press state. The clock
        // runs on, which does no harm since only the time since the press counts.
        m_ctrler = std::make_unique<CRecordingCtrler>(m_window.Handle(), m_clock);
        m_ctrler->m_longPushBegins = script.longPushBegins;
        for (const CEvent& e : script.events) {
            switch (e.kind) {
            case Ev::Down:
                ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, e.point));
                EXPECT_EQ(::GetCapture(), m_window.Handle());
                break;
            case Ev::RDown:
                ASSERT_TRUE(m_ctrler->OnRButtonDown(MK_RBUTTON, e.point));
                break;
            case Ev::Move:
                // The button flag has to match the press under way, so it is taken from the
                // controller and not from the script.
                m_ctrler->OnMouseMove(m_ctrler->IsLeftPress() ? MK_LBUTTON : MK_RBUTTON, e.point);
                break;
            case Ev::Up:
                m_ctrler->OnLButtonUp(0, e.point);
                break;
            case Ev::RUp:
                m_ctrler->OnRButtonUp(0, e.point);
                break;
            case Ev::Tick:
                m_ctrler->OnTick(m_clock, e.point);
                break;
            case Ev::Wait:
                m_clock += m_doubleClick;
                break;
            }
        }
        EXPECT_EQ(m_ctrler->m_log, script.expected);
        EXPECT_FALSE(m_ctrler->IsDragging());
        // Releasing the button must also give back the capture taken on the press.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(MouseCtrler, AReleaseEndsThePressAndAnswersWhatTheLastStepSays)
{
    ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, {50, 50}));
    EXPECT_TRUE(m_ctrler->OnLButtonUp(0, {50, 50}));  // the click handled it
    // The press is already over, so a second release and a later move are both left unhandled and
    // add nothing to the log.
    EXPECT_FALSE(m_ctrler->OnLButtonUp(0, {50, 50}));
    EXPECT_FALSE(m_ctrler->OnMouseMove(0, {90, 90}));
    EXPECT_EQ(m_ctrler->m_log, std::vector<std::string>{"click 50,50"});
}

TEST_F(MouseCtrler, CaptureTakenByAnotherWindowEndsThePressWithoutReleasingItAgain)
{
    fvt_test::CHiddenWindow other;
    ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, {100, 100}));
    m_ctrler->OnMouseMove(MK_LBUTTON, {100 + m_cx + 1, 100});
    ::SetCapture(other.Handle());
    // SetCapture sends WM_CAPTURECHANGED before it returns, so the drag has already ended here
    // without any message pump.
    EXPECT_FALSE(m_ctrler->IsDragging());
    EXPECT_EQ(m_ctrler->m_log.back(), "drag-end 100,100");
    // Had the controller released the capture on its way out, it would have taken it from the new
    // owner.
    EXPECT_EQ(::GetCapture(), other.Handle());
    ::ReleaseCapture();
}

TEST_F(MouseCtrler, AStepReenteringFromInsideTheSubclassIsDropped)
{
    const HWND window = m_window.Handle();
    const POINT p{100, 100};
    const POINT beyond{p.x + m_cx + 5, p.y};

    // A pump inside the long push delivers a move beyond the drag distance:
    // it is dropped, and no drag phase begins for the rest of the press.
    m_ctrler->m_longPushBegins = true;
    // SendMessage to a window of the same thread calls its procedure directly, so the move reaches
    // the controller while OnLongPush is still on the stack.
    m_ctrler->m_inLongPush = [&] { ::SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, Lp(beyond)); };
    ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, p));
    m_clock += m_doubleClick;
    EXPECT_TRUE(m_ctrler->OnTick(m_clock, p));
    // Far enough to start a drag in an ordinary press, yet it logs nothing, and the release below
    // gives neither a click nor a drag end.
    m_ctrler->OnMouseMove(MK_LBUTTON, {beyond.x + 5, beyond.y});
    EXPECT_TRUE(m_ctrler->OnLButtonUp(0, beyond));
    EXPECT_EQ(m_ctrler->m_log, std::vector<std::string>{"longpush " + Pt(p)});

    // The next press clears the mark; a move pumped inside a drag step is
    // dropped there too.
    m_ctrler->m_log.clear();
    // Here the drag phase has already begun, so only the nested move to 1,1 is lost and the
    // release still gives its drag-end.
    m_ctrler->m_inDrag = [&] { ::SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, Lp({1, 1})); };
    ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, p));
    m_ctrler->OnMouseMove(MK_LBUTTON, beyond);
    m_ctrler->OnLButtonUp(0, beyond);
    const std::vector<std::string> expected = {"start " + Pt(p), "drag " + Pt(beyond), "drag-end " + Pt(beyond)};
    EXPECT_EQ(m_ctrler->m_log, expected);
}

TEST_F(MouseCtrler, EdgeScrollingGoesOnlyTowardTheLastMovement)
{
    const int x = (m_client.right + m_client.left) / 2;
    // The overshoot is counted from this row, bottom - 9: a cursor at bottom - 3 gives 6 and one
    // at bottom - 2 gives 7.
    const int inner = m_client.bottom - 8 - 1;  // the lowest row inside the edge zone
    const POINT press{x, m_client.bottom - 30};
    ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, press));
    m_ctrler->OnMouseMove(MK_LBUTTON, {x, m_client.bottom - 3});  // down into the zone
    m_ctrler->OnMouseMove(MK_LBUTTON, {x, m_client.bottom - 4});  // back up, still in it
    // The last movement was upward, so this tick must not scroll although the cursor is still near
    // the edge.
    m_ctrler->OnTick(m_clock, {x, m_client.bottom - 4});
    m_ctrler->OnMouseMove(MK_LBUTTON, {x, m_client.bottom - 2});  // down again
    m_ctrler->OnTick(m_clock, {x, m_client.bottom - 2});
    // A sideways move leaves the vertical direction as it was, so the downward scroll goes on.
    m_ctrler->OnMouseMove(MK_LBUTTON, {x - 20, m_client.bottom - 2});  // sideways only
    const std::vector<std::string> expected = {
        "start " + Pt(press),
        "scroll 0," + std::to_string(m_client.bottom - 3 - inner),
        "drag " + Pt({x, m_client.bottom - 3}),
        "drag " + Pt({x, m_client.bottom - 4}),
        "scroll 0," + std::to_string(m_client.bottom - 2 - inner),
        "drag " + Pt({x, m_client.bottom - 2}),
        "scroll 0," + std::to_string(m_client.bottom - 2 - inner),
        "scroll 0," + std::to_string(m_client.bottom - 2 - inner),
        "drag " + Pt({x - 20, m_client.bottom - 2}),
    };
    EXPECT_EQ(m_ctrler->m_log, expected);
}

TEST_F(MouseCtrler, ScrolledContentMovesThePressPointAndIsAStep)
{
    const POINT p{100, 100};
    ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, p));
    EXPECT_FALSE(m_ctrler->Scroll({0, 0}));
    // Before the drag phase a scroll can carry the press beyond the drag
    // distance under a still cursor.
    m_ctrler->Scroll({0, -(m_cy + 1)});
    // The press point moves against the scroll amount. With a drag distance of 4, scrolling by -5
    // takes it from 100 to 105, 5 away from the still cursor, and the drag starts from there.
    EXPECT_EQ(m_ctrler->GetPressPoint().y, p.y + m_cy + 1);
    m_ctrler->Scroll({0, 3});
    const std::vector<std::string> expected = {"start " + Pt({p.x, p.y + m_cy + 1}), "drag " + Pt(p), "drag " + Pt(p)};
    EXPECT_EQ(m_ctrler->m_log, expected);
    m_ctrler->OnLButtonUp(0, p);
    // Without a press there is nothing to move, so the call answers false.
    EXPECT_FALSE(m_ctrler->Scroll({0, 3}));
}

TEST_F(MouseCtrler, AShiftChangeDuringThePressIsAStepWithTheNewKeys)
{
    BYTE saved[256] = {};
    ASSERT_TRUE(::GetKeyboardState(saved));
    BYTE keys[256] = {};
    // The high bit marks a key as down. The left button is set as well, so that the faked state
    // still shows the press being held.
    keys[VK_LBUTTON] = 0x80;
    keys[VK_SHIFT] = 0x80;
    const POINT p{100, 100};
    const POINT beyond{p.x + m_cx + 1, p.y};
    ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, p));
    m_ctrler->OnMouseMove(MK_LBUTTON, beyond);
    ASSERT_TRUE(::SetKeyboardState(keys));
    m_ctrler->OnKeyDown(VK_SHIFT);
    m_ctrler->OnKeyDown(VK_SHIFT);    // unchanged keys: no step
    m_ctrler->OnKeyDown(VK_CONTROL);  // not watched by these options
    ::SetKeyboardState(saved);
    // The step is at the last message's position, wherever that is, so only
    // the drag steps are counted (an edge scroll may come before one).
    std::vector<std::string> drags;
    for (const std::string& entry : m_ctrler->m_log) {
        // Matches at the start only, with the space included, so "drag-end" and "scroll" entries
        // are left out.
        if (entry.rfind("drag ", 0) == 0)
            drags.push_back(entry);
    }
    ASSERT_EQ(drags.size(), 2u);
    // The first entry is the mouse move, the second the step caused by Shift.
    EXPECT_NE(drags[1].find(" shift"), std::string::npos) << drags[1];
}

TEST_F(MouseCtrler, AThrowingDragStepLeavesTheControllerUsable)
{
    const POINT p{100, 100};
    const POINT beyond{p.x + m_cx + 1, p.y};
    m_ctrler->m_inDrag = [] { throw std::runtime_error("subclass failed"); };
    ASSERT_TRUE(m_ctrler->OnLButtonDown(MK_LBUTTON, p));
    EXPECT_THROW(m_ctrler->OnMouseMove(MK_LBUTTON, beyond), std::runtime_error);
    // If the throw left the controller believing a step was still running, this move would be
    // dropped like a nested one.
    m_ctrler->OnMouseMove(MK_LBUTTON, {beyond.x + 1, beyond.y});
    EXPECT_TRUE(m_ctrler->OnLButtonUp(0, {beyond.x + 1, beyond.y}));
    const std::vector<std::string> expected = {"start " + Pt(p), "drag " + Pt(beyond), "drag " + Pt({beyond.x + 1, p.y}),
                                               "drag-end " + Pt({beyond.x + 1, p.y})};
    EXPECT_EQ(m_ctrler->m_log, expected);
}

TEST_F(MouseCtrler, HoverAsksTheDragStartAndNeverBeginsAPress)
{
    EXPECT_TRUE(m_ctrler->OnHover(0, {7, 8}));
    EXPECT_FALSE(m_ctrler->IsDragging());
    EXPECT_EQ(m_ctrler->m_log, std::vector<std::string>{"hover 7,8"});

    // The plain base class, with no subclass to accept the drag start, answers false.
    CDragImplCtrler plain(m_window.Handle(), 0);
    EXPECT_FALSE(plain.OnHover(0, {7, 8}));
}

}  // namespace
