/*
 * Tests the window helpers: which keys a control wants for itself, reading and setting window
 * text, collecting related windows, moving focus after the mouse, scroll positions and modifier
 * keys. The key sets are first checked as plain functions and then through an owner that looks at
 * the focused control. Most other tests build small child windows under a hidden or shown parent
 * and check what the helpers report about them. Focus is shared by the whole thread, so these
 * tests set it themselves before relying on it.
 */
#include "uikit/windows/FocusFollower.h"
#include "uikit/windows/InputKey.h"
#include "uikit/windows/WindowUtil.h"

#include "support/HiddenWindow.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>

namespace {

using fvt_test::CHiddenWindow;

constexpr UINT NONE = 0;
constexpr UINT ALT = MODIFIER_ALT;
constexpr UINT CTRL = MODIFIER_CTRL;
constexpr UINT SHIFT = MODIFIER_SHIFT;

// The child carries WS_VISIBLE, yet counts as visible only while its parent is shown. It is
// destroyed along with the parent, so callers need not clean it up. For a child window the menu
// argument carries the control id.
HWND Child(HWND parent, const wchar_t* className, DWORD style = 0, int id = 0)
{
    return ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 24, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// Implements the key interface for a shown top-level window.
class CKeyOwner : public CIsInputKeyImpl<CKeyOwner>
{
public:
    HWND m_hWnd = nullptr;
};

}  // namespace

TEST(KeySets, DecideByKeyAndModifiers)
{
    using Set = bool (*)(UINT, UINT);
    struct Case
    {
        const char* set;
        Set decide;
        UINT key;
        UINT modifiers;
        bool taken;
    };
    // A modifier can decide either way: an edit takes Ctrl+C but leaves Ctrl+Shift+C, and a combo
    // box takes F4 with Ctrl but leaves Alt+F4. The combo box also takes edit keys such as Ctrl+V.
    const Case cases[] = {
        {"edit", IsEditInputKey, 'C', CTRL, true},
        {"edit", IsEditInputKey, 'A', SHIFT, true},
        {"edit", IsEditInputKey, 'A', CTRL, true},
        {"edit", IsEditInputKey, VK_LEFT, ALT, true},
        {"edit", IsEditInputKey, 'C', CTRL | SHIFT, false},
        {"edit", IsEditInputKey, 'B', CTRL, false},
        {"edit", IsEditInputKey, VK_F2, NONE, false},
        {"edit", IsEditInputKey, VK_OEM_PERIOD, NONE, true},
        {"edit", IsEditInputKey, VK_NUMPAD5, SHIFT, true},
        {"edit", IsEditInputKey, VK_DELETE, CTRL, true},
        {"combo", IsComboInputKey, VK_F4, NONE, true},
        {"combo", IsComboInputKey, VK_F4, CTRL, true},
        {"combo", IsComboInputKey, VK_F4, ALT, false},
        {"combo", IsComboInputKey, 'V', CTRL, true},
        {"list", IsListInputKey, VK_SPACE, CTRL, true},
        {"list", IsListInputKey, VK_DOWN, ALT, false},
        {"list", IsListInputKey, VK_ADD, CTRL, true},
        {"list", IsListInputKey, VK_ADD, ALT, false},
        {"list", IsListInputKey, VK_RETURN, NONE, false},
        {"tree", IsTreeInputKey, VK_BACK, ALT, true},
        {"tree", IsTreeInputKey, VK_RETURN, NONE, false},
        {"tree", IsTreeInputKey, 'Q', NONE, true},
        {"menu bar", IsMenuBarInputKey, VK_MENU, NONE, true},
        {"menu bar", IsMenuBarInputKey, VK_ESCAPE, CTRL, true},
        {"menu bar", IsMenuBarInputKey, VK_TAB, NONE, false},
        {"menu bar", IsMenuBarInputKey, 'Q', CTRL, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.decide(c.key, c.modifiers), c.taken) << c.set << " key " << c.key << " modifiers " << c.modifiers;
}

TEST(CIsInputKey, AsksTheFocusedControl)
{
    CHiddenWindow frame;
    ::ShowWindow(frame.Handle(), SW_SHOW);
    ::SetForegroundWindow(frame.Handle());
    CKeyOwner owner;
    owner.m_hWnd = frame.Handle();

    const HWND edit = Child(frame.Handle(), L"EDIT");
    ::SetFocus(edit);
    ASSERT_EQ(::GetFocus(), edit);
    EXPECT_TRUE(owner.IsOwnWindow(edit));
    EXPECT_TRUE(owner.IsInputKey('C', CTRL));
    EXPECT_FALSE(owner.IsInputKey(VK_F4, NONE));

    // In a drop-down combo box the focus sits on the inner edit, not on the combo box itself. F4
    // was refused for the plain edit above, so accepting Ctrl+F4 here shows that the owner
    // recognises the combo box around it.
    const HWND combo = Child(frame.Handle(), L"COMBOBOX", CBS_DROPDOWN);
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetComboBoxInfo(combo, &info));
    ::SetFocus(info.hwndItem);
    ASSERT_EQ(::GetFocus(), info.hwndItem);
    EXPECT_TRUE(owner.IsInputKey(VK_F4, CTRL));
    EXPECT_FALSE(owner.IsInputKey(VK_F4, ALT));

    // A check box wants Space to toggle but leaves Return and letters to others.
    const HWND check = Child(frame.Handle(), L"BUTTON", BS_AUTOCHECKBOX);
    ::SetFocus(check);
    EXPECT_TRUE(owner.IsInputKey(VK_SPACE, CTRL));
    EXPECT_FALSE(owner.IsInputKey(VK_RETURN, NONE));
    EXPECT_FALSE(owner.IsInputKey('A', NONE));

    CHiddenWindow other;
    EXPECT_FALSE(owner.IsOwnWindow(other.Handle()));
    EXPECT_FALSE(owner.IsOwnWindow(nullptr));
}

TEST(WindowText, ReadsAndSetsOnlyWhatChanged)
{
    int setTexts = 0;
    // Adds one for each WM_SETTEXT, and returning false lets the window still store the text,
    // which later calls read back.
    CHiddenWindow window([&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        setTexts += msg == WM_SETTEXT;
        return false;
    });
    const HWND hwnd = window.Handle();
    // Starts non-empty, so the check proves that reading an empty window clears the string.
    std::wstring text = L"x";
    EXPECT_TRUE(GetWindowTextString(Child(hwnd, L"STATIC"), text));
    EXPECT_TRUE(text.empty());

    setTexts = 0;
    EXPECT_TRUE(SetWindowTextString(hwnd, L"  Name \r\n"));
    EXPECT_EQ(setTexts, 1);
    // The same text again sends no message, so the count stays at 1. The comparison is
    // case-sensitive, since changing N to n below does send one.
    EXPECT_TRUE(SetWindowTextString(hwnd, L"  Name \r\n"));
    EXPECT_EQ(setTexts, 1);
    EXPECT_TRUE(SetWindowTextString(hwnd, L"  name \r\n"));
    EXPECT_EQ(setTexts, 2);
    // Passing false sends the text even though it is unchanged.
    EXPECT_TRUE(SetWindowTextString(hwnd, L"  name \r\n", false));
    EXPECT_EQ(setTexts, 3);

    // With true, blanks and line ends are cut from both ends; a text of blanks alone comes back
    // empty.
    GetWindowTextString(hwnd, text, true);
    EXPECT_EQ(text, L"name");
    EXPECT_TRUE(SetWindowTextString(hwnd, L"   "));
    GetWindowTextString(hwnd, text, true);
    EXPECT_TRUE(text.empty());

    const HWND edit = Child(hwnd, L"EDIT");
    std::wstring className;
    EXPECT_TRUE(GetClassNameString(edit, className));
    // The control was created as "EDIT", so the class comparison must ignore case.
    EXPECT_TRUE(IsWindowClass(edit, L"Edit"));
    EXPECT_FALSE(GetClassNameString(nullptr, className));
}

TEST(WindowRelations, SameOrChildAndCollectors)
{
    CHiddenWindow parent;
    const HWND child = Child(parent.Handle(), L"STATIC");
    // Has no WS_VISIBLE style, so showing the parent does not make it visible.
    const HWND hidden = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent.Handle(), nullptr,
                                          nullptr, nullptr);
    EXPECT_TRUE(IsSameOrChildWindow(parent.Handle(), parent.Handle()));
    EXPECT_TRUE(IsSameOrChildWindow(parent.Handle(), child));
    EXPECT_FALSE(IsSameOrChildWindow(child, parent.Handle()));
    // Null matches nothing, not even another null.
    EXPECT_FALSE(IsSameOrChildWindow(nullptr, nullptr));
    EXPECT_FALSE(IsSameOrChildWindow(parent.Handle(), nullptr));

    CWindowCollector collector;
    collector.m_visibleOnly = false;
    EXPECT_TRUE(collector.CollectChildWindows(parent.Handle()));
    EXPECT_EQ(collector.m_windows, (std::vector<HWND>{child, hidden}));
    // The parent itself is hidden, so its children are not visible either.
    collector.m_visibleOnly = true;
    // A collection replaces the earlier one: the two windows found before are gone from the list.
    collector.CollectChildWindows(parent.Handle());
    EXPECT_TRUE(collector.m_windows.empty());
    ::ShowWindow(parent.Handle(), SW_SHOWNA);
    collector.CollectChildWindows(parent.Handle());
    EXPECT_EQ(collector.m_windows, (std::vector<HWND>{child}));
    // The thread may own other top-level windows as well, so the test searches for the parent
    // instead of comparing the whole list.
    collector.CollectThreadWindows(::GetCurrentThreadId());
    EXPECT_NE(std::find(collector.m_windows.begin(), collector.m_windows.end(), parent.Handle()),
              collector.m_windows.end());
}

// A shown frame in the foreground, and a follower that watches it.
class CFocusFollowerTest : public ::testing::Test
{
protected:
    // The follower acts only while the focus lies inside its top window, so the frame is shown and
    // brought forward before a test sets the focus.
    CFocusFollowerTest()
    {
        ::ShowWindow(m_frame.Handle(), SW_SHOW);
        ::SetForegroundWindow(m_frame.Handle());
        m_follower.m_top = m_frame.Handle();
    }

    // Hands the follower a mouse move directly, without the queue. The result tells whether it
    // moved the focus.
    bool MoveOver(HWND target, POINT point)
    {
        MSG msg{target, WM_MOUSEMOVE, 0, 0, 0, point};
        return m_follower.OnMouseMove(msg);
    }

    CHiddenWindow m_frame;
    CFocusFollower m_follower;
};

TEST_F(CFocusFollowerTest, FollowsTheMouseUnlessHeldBack)
{
    const HWND a = Child(m_frame.Handle(), L"EDIT");
    const HWND b = Child(m_frame.Handle(), L"EDIT");
    const HWND excluded = Child(m_frame.Handle(), L"STATIC");
    const HWND inExcluded = Child(excluded, L"EDIT");
    m_follower.m_excluded = {excluded};
    // Each move lands on a point of its own.
    LONG x = 0;
    // A repeated point would be refused for that reason alone and would hide the condition being
    // tested.
    auto moveOver = [&](HWND target) { return MoveOver(target, {++x, 0}); };
    ::SetFocus(a);
    ASSERT_EQ(::GetFocus(), a);

    // Messages other than mouse moves are ignored, even over a window that could take the focus.
    MSG click{b, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(m_follower.OnMouseMove(click));
    EXPECT_FALSE(moveOver(a));  // already there

    ::SetCapture(a);
    EXPECT_FALSE(moveOver(b));
    ::ReleaseCapture();

    // Suspensions are counted: after two of them a single Resume still holds the follower back,
    // and the second one frees it.
    m_follower.Suspend();
    m_follower.Suspend();
    m_follower.Resume();
    EXPECT_FALSE(moveOver(b));
    m_follower.Resume();

    // Excluding a window covers its children too, so neither the static control nor the edit
    // inside it takes the focus.
    EXPECT_FALSE(moveOver(excluded));
    EXPECT_FALSE(moveOver(inExcluded));
    EXPECT_EQ(::GetFocus(), a);

    EXPECT_TRUE(moveOver(b));
    EXPECT_EQ(::GetFocus(), b);

    // Focus in another top-level window is left alone.
    CHiddenWindow other;
    // The focus is on b, in the frame, which is now outside the watched window, so moving over a
    // changes nothing.
    m_follower.m_top = other.Handle();
    EXPECT_FALSE(moveOver(a));
    EXPECT_EQ(::GetFocus(), b);
}

// Windows shifting under a resting pointer bring a move to the same point:
// the focus the keyboard gave stays, as F10's menu bar keeps it while the
// view moves down under the pointer.
TEST_F(CFocusFollowerTest, AMoveThatIsNoMoveLeavesTheFocus)
{
    const HWND view = Child(m_frame.Handle(), L"EDIT");
    const HWND bar = Child(m_frame.Handle(), L"EDIT");
    ::SetFocus(bar);
    // This first move is followed, and its point is what the next move is compared with. Handing
    // the focus back to the bar then stands for the keyboard taking it.
    EXPECT_TRUE(MoveOver(view, {10, 40}));
    ::SetFocus(bar);
    EXPECT_FALSE(MoveOver(view, {10, 40})) << "a move to the same point took the focus";
    EXPECT_EQ(::GetFocus(), bar);
    EXPECT_TRUE(MoveOver(view, {11, 40}));
    EXPECT_EQ(::GetFocus(), view);
}

TEST(GetScrollPosForCode, ComputesFromTheScrollBar)
{
    CHiddenWindow parent;
    const HWND bar = Child(parent.Handle(), L"SCROLLBAR", SBS_HORZ);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // With a page of 10 the furthest place the thumb reaches is 100 - 10 + 1 = 91, so the bar
    // starts at its end.
    info.nMax = 100;
    info.nPage = 10;
    info.nPos = 91;
    ::SetScrollInfo(bar, SB_CTL, &info, FALSE);
    ::SetScrollPos(bar, SB_CTL, 91, FALSE);
    struct Case
    {
        int code;
        bool produced;
        int position;
        bool inRange;
    };
    // The result is not held to the range: a page down gives 91 + 10 = 101 and is reported as out
    // of range. The test is against the plain 0 to 100, without the page, so 92 is still inside
    // and SB_BOTTOM gives 100. Thumb codes, the end of scrolling and unknown codes produce
    // nothing.
    const Case cases[] = {
        {SB_LINEUP, true, 90, true},        {SB_LINEDOWN, true, 92, true},   {SB_PAGEUP, true, 81, true},
        {SB_PAGEDOWN, true, 101, false},    {SB_TOP, true, 0, true},         {SB_BOTTOM, true, 100, true},
        {SB_THUMBPOSITION, false, 0, false}, {SB_ENDSCROLL, false, 0, false}, {SB_THUMBTRACK, false, 0, false},
        {9, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both outputs start with wrong values, so a call that returns true without setting them
        // fails.
        int position = -7;
        bool inRange = !c.inRange;
        EXPECT_EQ(GetScrollPosForCode(bar, c.code, position, &inRange), c.produced);
        if (c.produced) {
            EXPECT_EQ(position, c.position);
            EXPECT_EQ(inRange, c.inRange);
        }
    }
}

TEST(GetModifierKeys, ReadsTheKeyState)
{
    BYTE keys[256] = {};
    // Keeps the real state, which is put back at the end. The check in between does not stop the
    // test on failure, so the state is restored either way.
    ASSERT_TRUE(::GetKeyboardState(keys));
    BYTE held[256];
    std::copy(std::begin(keys), std::end(keys), held);
    // The high bit of an entry means the key is down. Alt is cleared as well, so that a key held
    // during the run cannot add a modifier.
    held[VK_CONTROL] = 0x80;
    held[VK_SHIFT] = 0x80;
    held[VK_MENU] = 0;
    ::SetKeyboardState(held);
    EXPECT_EQ(GetModifierKeys(), UINT(MODIFIER_CTRL | MODIFIER_SHIFT));
    ::SetKeyboardState(keys);
}
