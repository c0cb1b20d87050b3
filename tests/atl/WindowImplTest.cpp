/*
 * Tests the window base class and its message map macros with real windows. Small window classes
 * log, count or return telling values, so each test can see which map entry a message reached and
 * whether it went on to the next map or to the default procedure. The later tests cover lifetime:
 * subclassing and superclassing system controls, objects that go before their window or delete
 * themselves with it, exceptions thrown in handlers, and refused creation. Handled flags steer
 * much of this: an entry that leaves a message unhandled lets the search continue.
 */
#include "atl/AtlCrack.h"
#include "atl/AtlWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ATL::CWindowImpl;
using ATL::CWindowW;

constexpr UINT WM_PLAIN = WM_APP + 1;
constexpr UINT WM_CHAINED = WM_APP + 2;
constexpr UINT WM_ALT = WM_APP + 3;
// Has no entry in any map, so it shows what happens to a message that nobody takes.
constexpr UINT WM_NOBODY = WM_APP + 4;
constexpr WORD ID_FIRST = 100;
constexpr WORD ID_LAST = 109;
constexpr UINT NM_TEST = 5;

// Writes down which part of a window saw which message.
using Log = std::vector<std::wstring>;

// A mix-in with its own cracked map and an alternate map.
class CPart
{
public:
    // Keeps a reference, so the log has to outlive the object; the tests declare the log first.
    explicit CPart(Log& log) : m_log(log) {}

    BEGIN_MSG_MAP_EX(CPart)
        MSG_WM_DESTROY(OnDestroy)
        MSG_WM_TIMER(OnTimer)
        MESSAGE_HANDLER(WM_CHAINED, OnChained)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_ALT, OnAlt)
    END_MSG_MAP()

private:
    void OnDestroy()
    {
        m_log.push_back(L"part destroy");
        // A cracked handler counts as having handled its message unless it clears the flag, which
        // here lets WM_DESTROY go on.
        SetMsgHandled(FALSE);
    }
    void OnTimer(UINT_PTR id) { m_log.push_back(L"part timer " + std::to_wstring(id)); }
    // The alternate handler below returns 3 and this one 2, so the result alone tells which map
    // answered.
    LRESULT OnChained(UINT, WPARAM, LPARAM, BOOL&) { return 2; }
    LRESULT OnAlt(UINT, WPARAM, LPARAM, BOOL&) { return 3; }

    Log& m_log;
};

// A member with its own map, chained to by member.
class CMember : public ATL::CMessageMap
{
public:
    BEGIN_MSG_MAP(CMember)
        MESSAGE_RANGE_HANDLER(WM_APP + 10, WM_APP + 19, OnRange)
    END_MSG_MAP()

private:
    // Returns the offset from WM_APP, so WM_APP + 13 answers 13 and proves that the right message
    // arrived.
    LRESULT OnRange(UINT message, WPARAM, LPARAM, BOOL&) { return message - WM_APP; }
};

// Looks through its own entries first, then the main map of CPart, its alternate map 1, and last
// the map of m_member. The first entry that handles a message ends the search, so the order of the
// entries is part of what the tests check.
class CTestWindow : public CWindowImpl<CTestWindow, CWindowW, ATL::CWinTraits<WS_POPUP, 0>>, public CPart
{
public:
    // Both parts write to the same log, which is what makes their relative order visible.
    explicit CTestWindow(Log& log) : CPart(log), m_log(log) {}

    BEGIN_MSG_MAP_EX(CTestWindow)
        MSG_WM_CREATE(OnCreate)
        MSG_WM_DESTROY(OnDestroy)
        MSG_WM_TIMER(OnTimer)
        MESSAGE_HANDLER(WM_PLAIN, OnPlain)
        COMMAND_ID_HANDLER(ID_FIRST, OnFirst)
        COMMAND_RANGE_HANDLER(ID_FIRST, ID_LAST, OnRange)
        NOTIFY_HANDLER(7, NM_TEST, OnClick)
        CHAIN_MSG_MAP(CPart)
        CHAIN_MSG_MAP_ALT(CPart, 1)
        CHAIN_MSG_MAP_MEMBER(m_member)
    END_MSG_MAP()

    void OnFinalMessage(HWND window) override { m_finalWindow = window; }

    // Set by OnFinalMessage, so a test can still compare the handle after m_hWnd has been cleared.
    HWND m_finalWindow = nullptr;
    // When TRUE, OnFirst leaves its command unhandled and the range entry after it gets a turn.
    BOOL m_passFirst = FALSE;

private:
    int OnCreate(CREATESTRUCTW*)
    {
        m_log.push_back(L"create");
        return 0;
    }
    void OnDestroy()
    {
        m_log.push_back(L"window destroy");
        // Without this the search would stop here and the mix-in would never see WM_DESTROY.
        SetMsgHandled(FALSE);
    }
    void OnTimer(UINT_PTR id)
    {
        // Timer 2 belongs to the mix-in.
        if (id == 2) {
            // Returning without logging is not enough: the flag has to be cleared for the message
            // to reach the mix-in's timer handler.
            SetMsgHandled(FALSE);
            return;
        }
        m_log.push_back(L"window timer " + std::to_wstring(id));
    }
    LRESULT OnPlain(UINT, WPARAM wParam, LPARAM, BOOL&) { return static_cast<LRESULT>(wParam) * 10; }
    LRESULT OnFirst(WORD, WORD, HWND, BOOL& handled)
    {
        m_log.push_back(L"first");
        // With m_passFirst FALSE the command stops here; with TRUE it falls to the range entry,
        // which covers ID_FIRST as well.
        handled = !m_passFirst;
        return 0;
    }
    LRESULT OnRange(WORD, WORD id, HWND, BOOL&)
    {
        m_log.push_back(L"range " + std::to_wstring(id));
        return 0;
    }
    LRESULT OnClick(int id, NMHDR*, BOOL&) { return id + 1000; }

    Log& m_log;
    CMember m_member;
};

TEST(WindowImplTest, MessagesReachTheirHandlerThroughPlainChainedAndAlternateMaps)
{
    Log log;
    CTestWindow window(log);
    ASSERT_NE(nullptr, window.Create(nullptr));
    EXPECT_EQ(Log{L"create"}, log);

    // Each result is unique to one route: 5 * 10 = 50 from the window's own map, 2 and 3 from the
    // mix-in's two maps, 13 from the member.
    EXPECT_EQ(50, window.SendMessage(WM_PLAIN, 5));
    EXPECT_EQ(2, window.SendMessage(WM_CHAINED));
    EXPECT_EQ(3, window.SendMessage(WM_ALT));
    EXPECT_EQ(13, window.SendMessage(WM_APP + 13));
    // No map takes this message, so the default window procedure answers with 0.
    EXPECT_EQ(0, window.SendMessage(WM_NOBODY));

    NMHDR header{window.m_hWnd, 7, static_cast<UINT>(NM_TEST)};
    EXPECT_EQ(1007, window.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header)));
    // The entry matches both the control id and the code. With id 7 the answer is 7 + 1000; id 8
    // with the same code finds no handler.
    header.idFrom = 8;
    EXPECT_EQ(0, window.SendMessage(WM_NOTIFY, 8, reinterpret_cast<LPARAM>(&header)));
    window.DestroyWindow();
}

TEST(WindowImplTest, ABareHandlerThatLeavesACommandUnhandledPassesItOn)
{
    Log log;
    CTestWindow window(log);
    ASSERT_NE(nullptr, window.Create(nullptr));
    // Drops the "create" entry, so the comparison covers the commands only.
    log.clear();

    window.SendMessage(WM_COMMAND, ID_FIRST);
    window.m_passFirst = TRUE;
    window.SendMessage(WM_COMMAND, ID_FIRST);
    window.SendMessage(WM_COMMAND, ID_LAST);
    window.SendMessage(WM_COMMAND, ID_LAST + 1);
    // The first command stops at OnFirst, the second is seen by both handlers, 109 is the last id
    // inside the range, and 110 leaves no trace.
    EXPECT_EQ((Log{L"first", L"first", L"range 100", L"range 109"}), log);
    window.DestroyWindow();
}

TEST(WindowImplTest, AnUnhandledCrackedMessageFallsThroughToTheNextMap)
{
    Log log;
    CTestWindow window(log);
    ASSERT_NE(nullptr, window.Create(nullptr));
    log.clear();

    window.SendMessage(WM_TIMER, 1);
    window.SendMessage(WM_TIMER, 2);
    EXPECT_EQ((Log{L"window timer 1", L"part timer 2"}), log);

    log.clear();
    const HWND handle = window.m_hWnd;
    // Destroys the window behind the object's back, so the object can learn of it only through the
    // messages. The handle was copied first because m_hWnd becomes null.
    ASSERT_TRUE(::DestroyWindow(handle));
    EXPECT_EQ((Log{L"window destroy", L"part destroy"}), log);
    EXPECT_EQ(handle, window.m_finalWindow);
    EXPECT_EQ(nullptr, window.m_hWnd);
}

// Sets its handled flag while a nested message runs, to show the outer one keeps its own.
class CNestingWindow : public CWindowImpl<CNestingWindow, CWindowW, ATL::CWinTraits<WS_POPUP, 0>>
{
public:
    BEGIN_MSG_MAP_EX(CNestingWindow)
        MSG_WM_TIMER(OnTimer)
    END_MSG_MAP()

    bool m_outerStillHandled = false;

private:
    void OnTimer(UINT_PTR id)
    {
        if (id == 1) {
            // The nested timer 2 goes through the same object and clears the flag. If the flag
            // were not saved and restored around it, timer 1 would read the nested value on the
            // next line.
            SendMessage(WM_TIMER, 2);
            m_outerStillHandled = IsMsgHandled() != FALSE;
            return;
        }
        SetMsgHandled(FALSE);
    }
};

TEST(WindowImplTest, TheHandledFlagIsRestoredAfterANestedMessage)
{
    CNestingWindow window;
    ASSERT_NE(nullptr, window.Create(nullptr));
    window.SendMessage(WM_TIMER, 1);
    EXPECT_TRUE(window.m_outerStillHandled);
    window.DestroyWindow();
}

// Counts the characters an edit control receives and swallows digits.
class CNoDigitsEdit : public CWindowImpl<CNoDigitsEdit>
{
public:
    BEGIN_MSG_MAP(CNoDigitsEdit)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
    END_MSG_MAP()

    int m_chars = 0;

private:
    LRESULT OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        ++m_chars;
        // A digit is marked handled and never reaches the edit control; other characters go on to
        // its original procedure.
        handled = wParam >= L'0' && wParam <= L'9';
        return 0;
    }
};

std::wstring TextOf(HWND window)
{
    wchar_t text[64] = {};
    ::GetWindowTextW(window, text, 64);
    return text;
}

TEST(WindowImplTest, ASubclassedSystemControlStillWorks)
{
    const HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    // Read before subclassing, to compare with the procedure in place after the wrapper has gone.
    const auto original = ::GetWindowLongPtrW(edit, GWLP_WNDPROC);
    {
        CNoDigitsEdit wrapper;
        ASSERT_TRUE(wrapper.SubclassWindow(edit));
        for (const wchar_t c : std::wstring(L"a1b2"))
            ::SendMessageW(edit, WM_CHAR, c, 1);
        // All four characters pass the wrapper, but 1 and 2 stop there, so the text is "ab" and
        // the count 4.
        EXPECT_EQ(L"ab", TextOf(edit));
        EXPECT_EQ(4, wrapper.m_chars);
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"set"));
        EXPECT_EQ(L"set", TextOf(edit));
    }
    // The wrapper went first: the edit has its own procedure back and still works.
    EXPECT_EQ(original, ::GetWindowLongPtrW(edit, GWLP_WNDPROC));
    ::SendMessageW(edit, EM_SETSEL, 3, 3);
    ::SendMessageW(edit, WM_CHAR, L'7', 1);
    // The digit now gets in, which shows that the wrapper's filter no longer runs.
    EXPECT_EQ(L"set7", TextOf(edit));
    ::DestroyWindow(edit);
}

TEST(WindowImplTest, AnObjectThatGoesUnderAnotherSubclassLeavesAForwarder)
{
    const HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    // On the heap, so that it can go while the subclass above it is still in place.
    auto* lower = new CNoDigitsEdit;
    CNoDigitsEdit upper;
    ASSERT_TRUE(lower->SubclassWindow(edit));
    // The order matters: the upper object stores the lower one's procedure as the next to call, so
    // that procedure must stay callable after the lower object is deleted.
    ASSERT_TRUE(upper.SubclassWindow(edit));
    EXPECT_EQ(nullptr, lower->UnsubclassWindow());  // not on top: refused without force
    delete lower;  // must not leave the upper procedure calling a freed object

    ::SendMessageW(edit, WM_CHAR, L'x', 1);
    ::SendMessageW(edit, WM_CHAR, L'5', 1);
    // The x passes through what is left of the lower subclass to the edit control, while the upper
    // one swallows the 5 after counting it.
    EXPECT_EQ(L"x", TextOf(edit));
    EXPECT_EQ(2, upper.m_chars);
    ::DestroyWindow(edit);
    EXPECT_EQ(nullptr, upper.m_hWnd);
}

// A superclass of the system's edit class: its own messages first, then the edit's.
class CUpperEdit : public CWindowImpl<CUpperEdit, CWindowW, ATL::CWinTraits<WS_POPUP, 0>>
{
public:
    // Takes over the EDIT class under a new name. The null name asks for a generated one, which
    // the test recognises by its "ATL:" prefix.
    DECLARE_WND_SUPERCLASS(nullptr, L"EDIT")

    BEGIN_MSG_MAP(CUpperEdit)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
    END_MSG_MAP()

private:
    LRESULT OnChar(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // Hands the changed character to the edit class's own procedure. Clearing the handled flag
        // instead would pass on the original lower-case one.
        return DefWindowProc(message, static_cast<WPARAM>(::towupper(static_cast<wint_t>(wParam))), lParam);
    }
};

TEST(WindowImplTest, ASuperclassOfASystemClassKeepsItsBehaviour)
{
    CUpperEdit edit;
    ASSERT_NE(nullptr, edit.Create(nullptr, RECT{0, 0, 100, 20}, L"go"));
    wchar_t className[64] = {};
    ::GetClassNameW(edit, className, 64);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(0, std::wstring(className).rfind(L"ATL:", 0)) << className;
    ::SendMessageW(edit, EM_SETSEL, 2, 2);
    ::SendMessageW(edit, WM_CHAR, L'x', 1);
    // The caret was set behind "go", and the x sent there arrives as a capital.
    EXPECT_EQ(L"goX", TextOf(edit));
    edit.DestroyWindow();
}

// Counts how many of its windows saw their last message.
class CCountingWindow : public CWindowImpl<CCountingWindow, CWindowW, ATL::CWinTraits<WS_POPUP, 0>>
{
public:
    // The counter belongs to the test, so it can still be read after the window object has gone.
    explicit CCountingWindow(int& messagesAfterDeath) : m_messagesAfterDeath(messagesAfterDeath) {}
    // Runs before the base class destructor. A message that still reached OnAny after this point
    // would be counted.
    ~CCountingWindow() override { m_alive = false; }

    BEGIN_MSG_MAP(CCountingWindow)
        MESSAGE_RANGE_HANDLER(0, 0xFFFF, OnAny)
    END_MSG_MAP()

private:
    LRESULT OnAny(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (!m_alive)
            ++m_messagesAfterDeath;
        // The handler only watches: leaving each message unhandled keeps the default processing
        // that creating a window depends on.
        handled = FALSE;
        return 0;
    }

    bool m_alive = true;
    int& m_messagesAfterDeath;
};

TEST(WindowImplTest, AnObjectThatGoesFirstDestroysItsWindow)
{
    int messagesAfterDeath = 0;
    HWND handle = nullptr;
    {
        CCountingWindow window(messagesAfterDeath);
        handle = window.Create(nullptr);
        ASSERT_NE(nullptr, handle);
    }
    // The test never calls DestroyWindow, so the window can only have gone with its object.
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(0, messagesAfterDeath);
}

// Throws from a handler; the exception must stop at the window procedure.
class CThrowingWindow : public CWindowImpl<CThrowingWindow, CWindowW, ATL::CWinTraits<WS_POPUP, 0>>
{
public:
    BEGIN_MSG_MAP(CThrowingWindow)
        MESSAGE_HANDLER(WM_PLAIN, OnPlain)
    END_MSG_MAP()

private:
    // Needs no return value, since AtlThrow leaves by an exception.
    LRESULT OnPlain(UINT, WPARAM, LPARAM, BOOL&) { ATL::AtlThrow(E_ACCESSDENIED); }
};

// A global, because the handler is a plain function and gets no context through which to reach the
// test.
HRESULT g_caught = S_OK;

HRESULT RecordCaught(std::exception_ptr caught) noexcept
{
    g_caught = ATL::AtlHResultFromException(caught);
    return g_caught;
}

TEST(WindowImplTest, AnExceptionFromAHandlerGoesToTheCaughtExceptionHandler)
{
    CThrowingWindow window;
    ASSERT_NE(nullptr, window.Create(nullptr));
    const auto previous = ATL::AtlSetCaughtExceptionHandler(&RecordCaught);
    g_caught = S_OK;
    // The exception ends inside the window procedure and the sender gets 0; the error code goes to
    // the handler alone.
    EXPECT_EQ(0, window.SendMessage(WM_PLAIN));
    // Restored before the remaining checks, so a failure there cannot leave the recording handler
    // in place for later tests.
    ATL::AtlSetCaughtExceptionHandler(previous);
    EXPECT_EQ(E_ACCESSDENIED, g_caught);
    window.DestroyWindow();
}

// A child that answers reflected notifications, under a parent that reflects them.
class CReflectedChild : public CWindowImpl<CReflectedChild>
{
public:
    // A reflected message arrives under its OCM_ number, apart from the child's own WM_COMMAND.
    // The default entry passes the reflected messages not taken here to default processing.
    BEGIN_MSG_MAP(CReflectedChild)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflectedCommand)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    // The high word holds the notification code, so a code of 41 comes back as 42, a result that
    // only this handler gives.
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL&) { return HIWORD(wParam) + 1; }
};

class CReflectingParent : public CWindowImpl<CReflectingParent, CWindowW, ATL::CWinTraits<WS_POPUP, 0>>
{
public:
    BEGIN_MSG_MAP(CReflectingParent)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()
};

TEST(WindowImplTest, AParentReflectsNotificationsToTheChildTheyCameFrom)
{
    CReflectingParent parent;
    ASSERT_NE(nullptr, parent.Create(nullptr, RECT{0, 0, 200, 100}));
    CReflectedChild child;
    ASSERT_NE(nullptr, child.Create(parent, RECT{0, 0, 50, 20}, nullptr, 0, 0, 5u));
    // The parent finds the child by the window handle in lParam, which is why the same command
    // with a zero lParam answers 0.
    EXPECT_EQ(42, parent.SendMessage(WM_COMMAND, MAKEWPARAM(5, 41), reinterpret_cast<LPARAM>(child.m_hWnd)));
    // A command from no child is not reflected.
    EXPECT_EQ(0, parent.SendMessage(WM_COMMAND, MAKEWPARAM(5, 41), 0));
    parent.DestroyWindow();
    // Destroying the parent also destroys the child window, and the child's object has to notice
    // that and drop its handle.
    EXPECT_EQ(nullptr, child.m_hWnd);
}

TEST(WindowImplTest, AnAutomaticClassIsRegisteredOncePerWindowClass)
{
    Log log;
    CTestWindow first(log);
    CTestWindow second(log);
    ASSERT_NE(nullptr, first.Create(nullptr));
    ASSERT_NE(nullptr, second.Create(nullptr));
    // Equal atoms show that the second creation used the class registered by the first.
    EXPECT_EQ(::GetClassLongPtrW(first, GCW_ATOM), ::GetClassLongPtrW(second, GCW_ATOM));
    EXPECT_EQ(static_cast<LONG_PTR>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS), ::GetClassLongPtrW(first, GCL_STYLE));
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP), first.GetStyle() & (WS_POPUP | WS_CHILD));
    first.DestroyWindow();
    second.DestroyWindow();
}

}  // namespace

namespace {

// Refuses its creation once, then deletes itself with its window.
class CSelfDeletingWindow
    : public ATL::CWindowImpl<CSelfDeletingWindow, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, 0>>
{
public:
    // The flag lives outside the object, because after the deletion nothing inside it may be read.
    explicit CSelfDeletingWindow(bool& deleted) : m_deleted(deleted) {}
    ~CSelfDeletingWindow() override { m_deleted = true; }

    BEGIN_MSG_MAP_EX(CSelfDeletingWindow)
        MSG_WM_CREATE(OnCreate)
    END_MSG_MAP()

    void OnFinalMessage(HWND) override
    {
        // A refused creation also ends in a final message. Deleting the object then would pull it
        // away from the caller, who still holds it and may try again.
        if (m_created)
            delete this;
    }

    bool m_refuse = true;

private:
    int OnCreate(CREATESTRUCTW*)
    {
        m_created = !m_refuse;
        // Answering WM_CREATE with -1 makes Windows destroy the new window and the creation call
        // return null.
        return m_refuse ? -1 : 0;
    }

    bool& m_deleted;
    bool m_created = false;
};

TEST(WindowImplTest, ARefusedCreationLeavesTheObjectReadyForAnother)
{
    bool deleted = false;
    // Must come from new, as the object deletes itself once a created window goes. After
    // DestroyWindow the pointer is no longer valid.
    auto* window = new CSelfDeletingWindow(deleted);
    EXPECT_EQ(nullptr, window->Create(nullptr));
    EXPECT_EQ(nullptr, window->m_hWnd);
    EXPECT_FALSE(deleted);

    // The same object is used again, so the failed attempt must have left neither a handle nor
    // other state that blocks a second Create.
    window->m_refuse = false;
    const HWND handle = window->Create(nullptr);
    ASSERT_NE(nullptr, handle);
    ::DestroyWindow(handle);
    EXPECT_TRUE(deleted);
}

}  // namespace
