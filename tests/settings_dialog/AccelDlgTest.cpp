/*
 * Runs the shortcut editor as a modal dialog and checks what it shows and which record it leaves
 * behind. DoModal blocks, so a test queues its steps with the driver first; they run while the
 * dialog is up, copy its state into locals and close it, and most expectations follow once DoModal
 * has returned. Typed keys go to a separate capture window that the editor opens. The last test
 * runs that window alone, with a thread timer to drive it and a window hook to watch it close.
 */
#include "settings_dialog/AccelDlg.h"

#include "settings_dialog/AccelTypeDlg.h"
#include "settings_dialog/KeyInput.h"
#include "settings_dialog/SheetTesting.h"
#include "support/DialogFit.h"
#include "support/HiddenWindow.h"
#include "support/TimerSteps.h"

#include <gtest/gtest.h>

#include <imm.h>

#include <memory>
#include <string>
#include <vector>

using namespace fvt_test;

namespace {

constexpr WORD kOpen = 100;
constexpr WORD kZoomIn = 200;
constexpr WORD kZoomOut = 300;
// The tests compare flags exactly, so an expected combination is these two bits plus its
// modifiers. FVIRTKEY says that the key is a virtual-key code and not a character.
constexpr BYTE kNewFlags = FVIRTKEY | FNOINVERT;

// The key stays 0, as a command has only an id, texts and an index here. The key comes from the
// editor or from a loaded entry.
CAccelPtr AccelCommand(WORD cmd, const wchar_t* path, const wchar_t* description, UINT64 index)
{
    auto command = std::make_shared<CAccel>(kNewFlags, 0, cmd);
    command->m_menuPath = path;
    command->m_description = description;
    command->m_index = index;
    return command;
}

CAccels Commands()
{
    CAccels commands;
    commands.push_back(AccelCommand(kOpen, L"File > Open...", L"Opens a file", 0));
    commands.push_back(AccelCommand(kZoomIn, L"View > Zoom in", L"Zooms in", 1));
    commands.push_back(AccelCommand(kZoomOut, L"View > Zoom out", L"Zooms out", 2));
    return commands;
}

// Ctrl+O runs Open; stored without FNOINVERT, as older files have it.
CAccels Loaded()
{
    CAccels loaded;
    loaded.push_back(std::make_shared<CAccel>(FVIRTKEY | FCONTROL, 'O', kOpen));
    return loaded;
}

// A copy of the editor's controls, taken inside a step because the window is gone when DoModal
// returns.
struct CEditorState
{
    std::wstring key;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool ok = false;
    std::wstring current;
};

CEditorState EditorStateOf(HWND editor)
{
    // The values fill CEditorState by position, so their order must stay that of its fields; three
    // neighbouring bools would swap without a compile error.
    return {WindowText(::GetDlgItem(editor, IDC_SHORTCUT_KEY)), IsChecked(editor, IDC_SHORTCUT_CTRL),
            IsChecked(editor, IDC_SHORTCUT_ALT), IsChecked(editor, IDC_SHORTCUT_SHIFT), IsEnabled(editor, IDOK),
            WindowText(::GetDlgItem(editor, IDC_SHORTCUT_CURRENT_FUNCTION))};
}

class AccelEditor : public testing::Test, protected CSheetBed
{
protected:
    // Members are built in the order they are declared, so both lists must stand before m_dlg,
    // whose constructor takes them.
    CAccels m_commands = Commands();
    CAccels m_loaded = Loaded();
    CAccelDlg m_dlg{m_commands, m_loaded};
};

}  // namespace

TEST_F(AccelEditor, TakesTheKeysAsTheyArePressed)
{
    struct Case
    {
        // The list does not own its keys. Initialising the array with braces keeps them alive as
        // long as cases itself.
        std::initializer_list<WORD> keys;
        WORD key;
        BYTE flags;
        CEditorState state;
    };
    // 0x3A has no name in the key table.
    const Case cases[] = {
        {{VK_CONTROL, VK_SHIFT, VK_F5}, VK_F5, kNewFlags | FCONTROL | FSHIFT, {L"F5", true, false, true, true, L"None"}},
        {{VK_ESCAPE}, VK_ESCAPE, kNewFlags, {L"Escape", false, false, false, true, L"None"}},
        {{VK_MENU, VK_F4}, VK_F4, kNewFlags | FALT, {L"F4", false, true, false, true, L"None"}},
        {{VK_CONTROL, 'O'}, 'O', kNewFlags | FCONTROL, {L"O", true, false, false, true, L"File > Open..."}},
        {{0x3A}, 0x3A, kNewFlags, {L"", false, false, false, false, L"None"}},
    };
    // Each case gets its own driver and dialog, so no key, flag or queued step carries over from
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CDialogDriver driver;
        CAccelDlg dlg(m_commands, m_loaded);
        bool switchedOff = false;
        CEditorState state;
        driver.Then(kEditorCaption, [](HWND editor) {
            PickComboText(editor, IDC_SHORTCUT_FUNCTION, L"View > Zoom in");
            Press(editor, IDC_SHORTCUT_INPUT_BY_TYPING);
        });
        driver.Then(kEditorCaption, [&](HWND) {
            const HWND capture = FindKeyCapture();
            // A fatal assertion returns only from the function it stands in, here the step, so the
            // checks after DoModal still run.
            ASSERT_NE(capture, nullptr);
            ASSERT_TRUE(ActivateForInput(capture));
            const HIMC context = ::ImmGetContext(capture);
            // A null context means that no input method is attached to the capture window, which
            // could otherwise take the keys for its own composition.
            switchedOff = context == nullptr;
            ::ImmReleaseContext(capture, context);
            PressKeys(c.keys);
        });
        driver.Then(kEditorCaption, [&](HWND editor) {
            // The capture has closed by itself after the first key that is no modifier. In the F5
            // case Ctrl and Shift come first and do not end it, so all three keys land in one
            // record.
            EXPECT_EQ(FindKeyCapture(), nullptr);
            state = EditorStateOf(editor);
            // OK is disabled for a key without a name, so the 0x3A case has to leave through
            // Cancel.
            Press(editor, state.ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(nullptr), c.state.ok ? IDOK : IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_TRUE(switchedOff);
        EXPECT_EQ(state.key, c.state.key);
        EXPECT_EQ(state.ctrl, c.state.ctrl);
        EXPECT_EQ(state.alt, c.state.alt);
        EXPECT_EQ(state.shift, c.state.shift);
        EXPECT_EQ(state.ok, c.state.ok);
        EXPECT_EQ(state.current, c.state.current);
        // Checked after Cancel as well: the 0x3A case ends with IDCANCEL, yet the record holds key
        // 0x3A. The editor writes into m_accel while it is open, not only at OK.
        EXPECT_EQ(dlg.m_accel.key, c.key);
        EXPECT_EQ(dlg.m_accel.fVirt, c.flags);
        EXPECT_EQ(dlg.m_accel.cmd, kZoomIn);
        EXPECT_EQ(dlg.m_accel.m_menuPath, L"View > Zoom in");
    }
}

TEST_F(AccelEditor, AClickCancelsTheCaptureAndKeepsTheKey)
{
    // Starts from Ctrl+O with the flags FVIRTKEY | FCONTROL, so a change of key or flags by the
    // cancelled capture would show at the end.
    m_dlg.m_accel = *m_loaded.front();
    bool active = false;
    CEditorState state;
    m_driver.Then(kEditorCaption, [](HWND editor) { Press(editor, IDC_SHORTCUT_INPUT_BY_TYPING); });
    m_driver.Then(kEditorCaption, [&](HWND) {
        const HWND capture = FindKeyCapture();
        ASSERT_NE(capture, nullptr);
        active = ActivateForInput(capture);
        // The capture is up and waiting at this point; the click ends it without a key.
        ClickInto(capture);
    });
    m_driver.Then(kEditorCaption, [&](HWND editor) {
        EXPECT_EQ(FindKeyCapture(), nullptr);
        state = EditorStateOf(editor);
        Press(editor, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(nullptr), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(active);
    EXPECT_EQ(state.key, L"O");
    EXPECT_TRUE(state.ctrl);
    EXPECT_EQ(m_dlg.m_accel.key, 'O');
    // FNOINVERT is still absent: neither the cancelled capture nor OK adds it to a record whose
    // key was not changed.
    EXPECT_EQ(m_dlg.m_accel.fVirt, FVIRTKEY | FCONTROL);
}

TEST_F(AccelEditor, NeedsAFunctionAndAKeyAndNamesTheFunctionTheKeyRuns)
{
    // Four snapshots in order: at opening, with a function but no key, with Ctrl+O, and with
    // Ctrl+Shift+O.
    std::vector<CEditorState> states;
    std::wstring description;
    m_driver.Then(kEditorCaption, [&](HWND editor) {
        EXPECT_TRUE(FitsWorkArea(editor));
        states.push_back(EditorStateOf(editor));
        PickComboText(editor, IDC_SHORTCUT_FUNCTION, L"View > Zoom out");
        description = WindowText(::GetDlgItem(editor, IDC_SHORTCUT_DESCRIPTION));
        states.push_back(EditorStateOf(editor));
        Click(editor, IDC_SHORTCUT_CTRL);
        PickComboText(editor, IDC_SHORTCUT_KEY, L"O");
    });
    // The key list commits after its own notification.
    m_driver.Then(kEditorCaption, [&](HWND editor) {
        // This must be a step of its own. Read at the end of the step before, the state would not
        // yet hold the picked key.
        states.push_back(EditorStateOf(editor));
        Click(editor, IDC_SHORTCUT_SHIFT);
        states.push_back(EditorStateOf(editor));
        Press(editor, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(nullptr), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // Fatal, because the lines below index the vector and a step that did not run would leave it
    // shorter.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_FALSE(states[0].ok);
    EXPECT_EQ(states[0].current, L"None");
    EXPECT_EQ(description, L"Zooms out");
    // A function alone is not enough for OK; it becomes available in the next snapshot, once the
    // key is there too.
    EXPECT_FALSE(states[1].ok);
    EXPECT_TRUE(states[2].ok);
    // Stored without FNOINVERT, Ctrl+O is still the same combination.
    EXPECT_EQ(states[2].current, L"File > Open...");
    // Shift makes it a different combination, which no loaded entry uses, so the function shown
    // goes back to None.
    EXPECT_EQ(states[3].current, L"None");
    EXPECT_EQ(m_dlg.m_accel.cmd, kZoomOut);
    EXPECT_EQ(m_dlg.m_accel.m_description, L"Zooms out");
    EXPECT_EQ(m_dlg.m_accel.fVirt, kNewFlags | FCONTROL | FSHIFT);
    EXPECT_EQ(m_dlg.m_accel.key, 'O');
}

TEST_F(AccelEditor, ShowsTheRecordItEdits)
{
    m_dlg.m_accel = *m_loaded.front();
    // Assign brings the command's id and texts but leaves key and modifiers alone: the command's
    // own key is 0, and the editor still shows Ctrl+O below.
    m_dlg.m_accel.Assign(*m_commands.front());
    CEditorState state;
    std::wstring function;
    std::wstring description;
    m_driver.Then(kEditorCaption, [&](HWND editor) {
        state = EditorStateOf(editor);
        function = WindowText(::GetDlgItem(editor, IDC_SHORTCUT_FUNCTION));
        description = WindowText(::GetDlgItem(editor, IDC_SHORTCUT_DESCRIPTION));
        Press(editor, IDCANCEL);
    });
    EXPECT_EQ(m_dlg.DoModal(nullptr), IDCANCEL);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(function, L"File > Open...");
    EXPECT_EQ(description, L"Opens a file");
    EXPECT_EQ(state.key, L"O");
    EXPECT_TRUE(state.ctrl);
    EXPECT_FALSE(state.alt);
    EXPECT_TRUE(state.ok);
    EXPECT_EQ(state.current, L"File > Open...");
}

namespace {

// What a WH_CALLWNDPROCRET hook saw of the capture window's WM_DESTROY.
struct CDestroySeen
{
    HWND window = nullptr;
    bool hadContext = false;
};
// Global because a hook procedure gets no pointer of the caller's. The timer step stores the
// window before the hook has to recognise it.
CDestroySeen g_destroySeen;

// This kind of hook is called after the window procedure has handled the message, so it sees
// whether the capture window restored its input context during WM_DESTROY.
LRESULT CALLBACK AfterWindowProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* seen = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // The code is tested first, since lParam may be read as a CWPRETSTRUCT only for HC_ACTION.
    if (code == HC_ACTION && seen->message == WM_DESTROY && seen->hwnd == g_destroySeen.window) {
        const HIMC context = ::ImmGetContext(seen->hwnd);
        g_destroySeen.hadContext = context != nullptr;
        ::ImmReleaseContext(seen->hwnd, context);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST(AccelCapture, AForeignQuitCancelsAndIsPostedAgainAndTheInputMethodComesBack)
{
    CHiddenWindow owner;
    const HWND window = owner.Handle();
    {
        const HIMC context = ::ImmGetContext(window);
        // Without a context on an ordinary window, a null context on the capture window would
        // prove nothing, so the test is skipped.
        const bool ownerHasContext = context != nullptr;
        ::ImmReleaseContext(window, context);
        if (!ownerHasContext)
            GTEST_SKIP() << "no input context for windows in this Wine";
    }
    CAccelTypeDlg capture;
    bool ownerDisabled = false;
    bool switchedOff = false;
    TimerSteps().push_back([&] {
        // Stored before the quit is posted, because the window is destroyed while DoModal unwinds
        // and its handle is needed afterwards.
        g_destroySeen.window = capture.m_hWnd;
        ownerDisabled = !::IsWindowEnabled(window);
        const HIMC context = ::ImmGetContext(capture.m_hWnd);
        switchedOff = context == nullptr;
        ::ImmReleaseContext(capture.m_hWnd, context);
        ::PostQuitMessage(7);
    });
    // A timer without a window belongs to the thread, and its callback runs from the message loop
    // inside DoModal. It has to be set before that call blocks.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, RunTimerStep);
    const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterWindowProc, nullptr, ::GetCurrentThreadId());
    const INT_PTR result = capture.DoModal(window);
    ::UnhookWindowsHookEx(hook);
    ::KillTimer(nullptr, timer);
    MSG quit{};
    // Takes the quit message out of the queue, both to prove that the dialog posted it again and
    // to keep it from ending a later message loop.
    const bool quitPending = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(::IsWindowEnabled(window));
    EXPECT_TRUE(switchedOff);
    EXPECT_TRUE(g_destroySeen.hadContext);
    ASSERT_TRUE(quitPending);
    // The exit code given to PostQuitMessage has survived being taken and posted again.
    EXPECT_EQ(quit.wParam, 7u);
    EXPECT_FALSE(::IsWindow(g_destroySeen.window));
}
