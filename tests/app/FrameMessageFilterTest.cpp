/*
 * Feeds hand-built messages to FilterFrameMessage and checks where each one ends up: consumed, run
 * as a command, offered to a slot or left to its window. The fixture makes a real frame with child
 * controls and ties them, an accelerator table, a key claimer, a focus follower and a mouse
 * callback together in one parts struct. A recording router takes the place of the command slots.
 * Filter returns whether the message was consumed, and the frame, the router and the mouse counter
 * keep what happened on the way.
 */
#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "app/FrameMessageFilter.h"
#include "app/KeyDispatch.h"
#include "atl/AtlWin.h"
#include "uikit/windows/FocusFollower.h"
#include "uikit/windows/InputKey.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr WORD kLetterId = 900;  // 'A'
constexpr WORD kStopId = 901;    // Esc
constexpr WORD kRightId = 902;   // the right arrow

// A frame that writes down the commands its shortcut keys send, and whether
// each came from a held key.
class CKeyFrame : public ATL::CWindowImpl<CKeyFrame>
{
public:
    DECLARE_WND_CLASS(L"FotivaFilterTestFrame")
    BEGIN_MSG_MAP(CKeyFrame)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    END_MSG_MAP()

    struct CRun
    {
        UINT id;
        bool repeat;
    };
    std::vector<CRun> m_runs;

private:
    // The command arrives while the filter is still running, so the held-key state has to be read
    // here and stored. Read after the filter returns, it is false again, even for a repeat.
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // The children's notifications are not shortcut keys.
        if (lParam == 0)
            m_runs.push_back({LOWORD(wParam), fvt::IsAutoRepeatKeyDown()});
        return 0;
    }
};

// The slots that look at messages: Esc is recorded and passes, the X
// buttons are consumed.
class CRecordingRouter : public fvt::ICommandRouter
{
public:
    bool RunSlot(size_t) override { return false; }
    bool ProbeSlot(size_t) override { return false; }
    bool Route(UINT) override { return false; }
    bool Probe(UINT) override { return false; }
    void RunSlotCapturing(size_t, CSimpleErr&) override {}
    void SetDropData(IDataObject*) override {}
    // Returning true consumes the message. Esc is counted but returns false, so it can still go on
    // to its shortcut key; an X button returns true and stops here.
    bool OfferMessage(size_t slot, const MSG& msg) override
    {
        if (slot == fvt::kClearClipboardSlot && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            ++m_escapes;
        if (slot == fvt::kBackForwardSlot && msg.message == WM_XBUTTONDOWN) {
            m_xButtons.push_back(GET_XBUTTON_WPARAM(msg.wParam));
            return true;
        }
        return false;
    }

    int m_escapes = 0;
    std::vector<WORD> m_xButtons;
};

// The text field's panel claims the keys of its focused controls.
class CPanelKeys : public CIsInputKey
{
public:
    // IsChild covers children at any depth but not the panel itself, hence the separate
    // comparison.
    bool IsOwnWindow(HWND focus) override { return focus == m_panel || ::IsChild(m_panel, focus); }

    HWND m_panel = nullptr;
};

class FrameMessageFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.Create(nullptr, RECT{50, 50, 450, 350}, L"keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        m_panel = Child(m_frame, L"STATIC", 0, 0, 400, 40, SS_NOTIFY);
        m_edit = Child(m_panel, L"EDIT", 0, 0, 200, 24, WS_TABSTOP);
        m_bar = Child(m_frame, L"STATIC", 0, 40, 400, 24, SS_NOTIFY);
        // The view is an edit control like the field, but it sits directly on the frame and not in
        // the panel. Only the panel's claim makes the same key type in one and run a command in
        // the other.
        m_view = Child(m_frame, L"EDIT", 0, 64, 400, 200, ES_READONLY);
        ACCEL keys[] = {{FVIRTKEY, 'A', kLetterId}, {FVIRTKEY, VK_ESCAPE, kStopId}, {FVIRTKEY, VK_RIGHT, kRightId}};
        m_accel = CreateAcceleratorTableW(keys, 3);
        m_follower.m_top = m_frame;
        m_follower.m_excluded.push_back(m_bar);
        m_panelKeys.m_panel = m_panel;
        m_inputKeys.push_back(&m_panelKeys);
        // The parts hold pointers to members of this fixture and a callback that captures it, so
        // they must not be used after the fixture is gone.
        m_parts.frame = m_frame;
        m_parts.focusFollower = &m_follower;
        m_parts.inputKeys = &m_inputKeys;
        m_parts.userAccel = m_accel;
        m_parts.anyMouseMessage = [this](const MSG&) { ++m_mouseMessages; };
        SetForegroundWindow(m_frame);
        // No modifier is down, whatever the machine's keyboard says.
        BYTE state[256]{};
        SetKeyboardState(state);
        fvt_test::PumpMessages();
    }
    void TearDown() override
    {
        // Destroying the frame also destroys its child windows; the accelerator table belongs to
        // no window and needs its own call.
        m_frame.DestroyWindow();
        DestroyAcceleratorTable(m_accel);
    }

    HWND Child(HWND parent, const wchar_t* className, int x, int y, int cx, int cy, DWORD style)
    {
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent, nullptr,
                               nullptr, nullptr);
    }

    // Calls the filter directly, without a message queue. Nothing is dispatched afterwards, so
    // what a test sees was done by the filter itself.
    bool Filter(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Each message has a point of its own, so every mouse move is a move.
        MSG msg{window, message, wParam, lParam, 0, {++m_x, 0}};
        return fvt::FilterFrameMessage(msg, m_parts, &m_router);
    }

    CKeyFrame m_frame;
    HWND m_panel = nullptr;
    HWND m_edit = nullptr;
    HWND m_bar = nullptr;
    HWND m_view = nullptr;
    HACCEL m_accel = nullptr;
    CFocusFollower m_follower;
    CPanelKeys m_panelKeys;
    std::vector<CIsInputKey*> m_inputKeys;
    fvt::CFrameFilterParts m_parts;
    CRecordingRouter m_router;
    int m_mouseMessages = 0;
    LONG m_x = 0;
};

TEST_F(FrameMessageFilterTest, KeysGoToTheFocusedFieldOrToTheirCommands)
{
    struct Case
    {
        const char* name;
        bool focusInField;
        WPARAM key;
        LPARAM lParam;
        bool consumed;
        std::vector<UINT> commands;
    };
    // 'B' is not in the accelerator table, so it stands for a shortcut that was taken out: not
    // consumed, and no command sent.
    const Case cases[] = {
        {"a shortcut letter types into the field", true, 'A', 0, false, {}},
        {"a shortcut letter runs its command on the view", false, 'A', 0, true, {kLetterId}},
        {"a key the user removed does nothing", false, 'B', 0, false, {}},
        {"Esc runs the stop shortcut", false, VK_ESCAPE, 0, true, {kStopId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame.m_runs.clear();
        SetFocus(c.focusInField ? m_edit : m_view);
        HWND focus = GetFocus();
        // The low word of lParam is the repeat count, here 1; bit 30 stays clear, which makes this
        // a first press.
        EXPECT_EQ(c.consumed, Filter(focus, WM_KEYDOWN, c.key, c.lParam | 1));
        std::vector<UINT> ran;
        for (const auto& run : m_frame.m_runs)
            ran.push_back(run.id);
        EXPECT_EQ(c.commands, ran);
    }
    // The counter is not reset between the cases, so 1 is the total of all four: the Esc case
    // alone adds to it.
    EXPECT_EQ(1, m_router.m_escapes) << "Esc also reaches the clear-clipboard slot";
}

TEST_F(FrameMessageFilterTest, AHeldKeyReachesItsCommandAsARepeat)
{
    SetFocus(m_view);
    EXPECT_TRUE(Filter(m_view, WM_KEYDOWN, VK_RIGHT, 1));
    // Bit 30 says that the key was already down before this message, which is how Windows marks
    // auto-repeat. The two calls differ in that bit alone.
    EXPECT_TRUE(Filter(m_view, WM_KEYDOWN, VK_RIGHT, 1 | (1 << 30)));
    ASSERT_EQ(2u, m_frame.m_runs.size());
    EXPECT_FALSE(m_frame.m_runs[0].repeat);
    EXPECT_TRUE(m_frame.m_runs[1].repeat);
    EXPECT_FALSE(fvt::IsAutoRepeatKeyDown()) << "the context ends with the translation";
}

TEST_F(FrameMessageFilterTest, TheXButtonsAreConsumedBySlot35EvenInAField)
{
    SetFocus(m_edit);
    EXPECT_TRUE(Filter(m_edit, WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), 0));
    // This one is addressed to the view, while the first went to the focused field: the slot gets
    // the X buttons in both places.
    EXPECT_TRUE(Filter(m_view, WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON2, XBUTTON2), 0));
    EXPECT_EQ((std::vector<WORD>{XBUTTON1, XBUTTON2}), m_router.m_xButtons);
    EXPECT_TRUE(m_frame.m_runs.empty());
}

TEST_F(FrameMessageFilterTest, WithoutCommandsInTheSlotsTheMessagesPass)
{
    SetFocus(m_view);
    MSG msg{m_view, WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), 0, 0, {}};
    // A null router must be accepted. The same X button is consumed when the recording router is
    // there, so false here means that nothing else in the filter takes it.
    EXPECT_FALSE(fvt::FilterFrameMessage(msg, m_parts, nullptr));
}

TEST_F(FrameMessageFilterTest, TheFocusFollowsTheMouseExceptIntoTheBarOrWhileSuspended)
{
    SetFocus(m_view);
    Filter(m_bar, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(m_view, GetFocus()) << "the command bar keeps the focus where it was";
    Filter(m_edit, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(m_edit, GetFocus());
    m_follower.Suspend();
    Filter(m_view, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(m_edit, GetFocus());
    m_follower.Resume();
    Filter(m_view, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(m_view, GetFocus());
    // Counts the moves over the bar, the field, the view while suspended, and the view again: 1 +
    // 1 + 1 + 1 = 4. Neither the excluded bar nor the suspension keeps a move from the callback.
    EXPECT_EQ(4, m_mouseMessages) << "the view sees every mouse message";
}

}  // namespace
