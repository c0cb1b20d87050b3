/*
 * Supplies the surroundings for command bar tests: a sample menu, a top-level frame that records
 * the messages reaching it, a bar with its caption buttons, and steps that act while a menu is
 * open. The bar keeps a reference to the frame and asks it for the full-screen state, so the frame
 * is created first and must live longer. A menu runs its own message loop and blocks the test, so
 * the steps are driven by a timer which that loop dispatches.
 */
#pragma once

#include "uikit/menus/CaptionButtonBar.h"
#include "uikit/windows/FullScreenManager.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fvt_test {

constexpr UINT kOpen = 1001, kClose = 1002, kRecent = 1003, kCopy = 1011, kPaste = 1012;

// "&File" (Open, Close, Recent >), "&Edit" (Copy, Paste) and "&View" (disabled).
struct CBarMenu
{
    // Built from the innermost menu outwards, because a submenu needs its handle before it can be
    // appended.
    CBarMenu()
    {
        HMENU recent = ::CreatePopupMenu();
        ::AppendMenuW(recent, MF_STRING, kRecent, L"&First");
        HMENU file = ::CreatePopupMenu();
        ::AppendMenuW(file, MF_STRING, kOpen, L"&Open");
        ::AppendMenuW(file, MF_STRING, kClose, L"&Close");
        ::AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"&Recent");
        HMENU edit = ::CreatePopupMenu();
        ::AppendMenuW(edit, MF_STRING, kCopy, L"&Copy");
        ::AppendMenuW(edit, MF_STRING, kPaste, L"&Paste");
        HMENU view = ::CreatePopupMenu();
        ::AppendMenuW(view, MF_STRING, 1021, L"&Zoom");
        menu = ::CreateMenu();
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"&Edit");
        ::AppendMenuW(menu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(view), L"&View");
    }
    // Destroying the bar menu also destroys the submenus attached to it, so their handles are not
    // kept.
    ~CBarMenu() { ::DestroyMenu(menu); }

    HMENU menu = nullptr;
};

// A top-level frame that records what reaches its own procedure.
class CTestFrame
    : public ATL::CWindowImpl<CTestFrame, ATL::CWindowW, ATL::CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0>>,
      public CFullScreenManager<CTestFrame, WM_APP>
{
public:
    // One WM_INITMENUPOPUP: the menu about to open and the position of the item that opens it.
    struct CInit
    {
        HMENU menu;
        int index;
    };

    BEGIN_MSG_MAP(CTestFrame)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
        MESSAGE_HANDLER(WM_SYSKEYDOWN, OnSysKeyDown)
    END_MSG_MAP()

    CTestFrame() { Create(nullptr, RECT{100, 100, 600, 400}, L"Frame"); }
    // A test may have destroyed the window already, in which case the handle is null.
    ~CTestFrame()
    {
        if (m_hWnd)
            DestroyWindow();
    }

    // The window must be visible before it can take activation and focus. Pumping handles the
    // messages this causes before the test goes on.
    void ShowActive()
    {
        ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        ::SetFocus(m_hWnd);
        PumpMessages();
    }

    void OnShowInitial() override {}
    void OnFullScreenChanged(void*) override
    {
        // Counted before the callback, so the callback already sees the new number.
        ++m_fullScreenChanges;
        if (m_onFullScreenChanged)
            m_onFullScreenChanged();
    }

    // Runs on each WM_INITMENUPOPUP after it is recorded, so a test can change the menu before it
    // appears.
    std::function<void(HMENU)> m_onInit;
    // Pairs the rectangle at the moment of the announcement with the coming one, which shows
    // whether the window had moved yet.
    void OnWindowRectComing(const RECT& rect) override
    {
        RECT now{};
        GetWindowRect(&now);
        m_comingRects.push_back({now, rect});
    }

    std::function<void()> m_onFullScreenChanged;
    // The window's rectangle when a switch announced the one it takes.
    std::vector<std::pair<RECT, RECT>> m_comingRects;
    std::vector<CInit> m_inits;
    std::vector<UINT> m_commands;
    std::vector<WPARAM> m_sysCommands;
    int m_sysKeyDowns = 0;
    int m_fullScreenChanges = 0;

private:
    LRESULT OnInitMenuPopup(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        const auto menu = reinterpret_cast<HMENU>(wParam);
        m_inits.push_back({menu, LOWORD(lParam)});
        if (m_onInit)
            m_onInit(menu);
        return 0;
    }
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        m_commands.push_back(LOWORD(wParam));
        return 0;
    }
    // The message counts as handled and stops here, so a recorded system command has no effect on
    // the frame.
    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        m_sysCommands.push_back(wParam);
        return 0;
    }
    LRESULT OnSysKeyDown(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        ++m_sysKeyDowns;
        // Left unhandled so that default processing can still turn Alt keys into WM_SYSCOMMAND.
        handled = FALSE;
        return 0;
    }
};

// The bar as the frame's bar makes it: the caption buttons are created on
// WM_CREATE, the full-screen flag is the frame's.
class CTestBar : public qzr::CCaptionButtonBarImpl<CTestBar>
{
    using CBarBase = qzr::CCaptionButtonBarImpl<CTestBar>;

public:
    BEGIN_MSG_MAP_EX(CTestBar)
        MSG_WM_CREATE(OnCreate)
        CHAIN_COMMAND_BAR_MSG_MAPS(CBarBase)
    END_MSG_MAP()

    explicit CTestBar(CTestFrame& frame) : m_frame(frame) {}

    // Asks the frame every time; this class keeps no copy that could fall out of step.
    bool IsFrameFullScreen() const { return m_frame.IsFullScreen(); }

    const std::shared_ptr<qzr::CPopupMenu>& Popup() const { return m_popupMenu; }
    void SetPopup(std::shared_ptr<qzr::CPopupMenu> popup) { m_popupMenu = std::move(popup); }
    // The slot must be from 0 to kSlotCount - 1, as it is not checked. A slot exists even while
    // its button is not in the shown row.
    const std::shared_ptr<CClientButton>& Slot(int slot) const { return m_captionButtons[slot]; }
    const CClientButtons& Shown() const { return m_clientButtons; }
    HFONT OwnerFont() const { return m_hFont; }
    // Needs a popup to have been set, as the pointer is followed without a check.
    bool IsPopupOpen() const { return m_popupMenu->m_hWnd != nullptr; }

private:
    int OnCreate(CREATESTRUCTW*)
    {
        // An icon's position in this array is its slot number, so the order must match the slot
        // constants.
        static const UINT icons[] = {kMinimizeIcon, kFullScreenIcon, kExitIcon, kPinIcon};
        for (int slot = 0; slot < kSlotCount; ++slot) {
            auto button = std::make_shared<CClientButton>();
            button->m_hWnd = m_hWnd;
            // Only a starting rectangle: the layout replaces it for the buttons it shows.
            button->m_rect = {0, 0, 32, 32};
            button->m_bInvertOnLightText = true;
            button->m_imageId = MAKEINTRESOURCEW(icons[slot]);
            m_captionButtons[slot] = button;
        }
        // Comes after the loop, when all slots hold a button.
        RebuildClientButtons();
        // Lets WM_CREATE go on to the chained maps and the control's own procedure, which still
        // have to see it.
        SetMsgHandled(FALSE);
        return 0;
    }

    CTestFrame& m_frame;
};

// Steps that run inside the menu's own loop, which dispatches timers: on
// each tick the first step runs once its condition holds.
class CMenuSteps
{
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // A timer without a window calls Tick from whichever loop dispatches messages on this thread.
    // Only one object may exist at a time, as Tick finds it through the static pointer.
    CMenuSteps() : m_timer(::SetTimer(nullptr, 0, 20, Tick)) { s_steps = this; }
    ~CMenuSteps()
    {
        ::KillTimer(nullptr, m_timer);
        // A timer message already queued survives KillTimer, and Tick then finds null and returns.
        s_steps = nullptr;
    }
    // A copy would stop the same timer a second time.
    CMenuSteps(const CMenuSteps&) = delete;
    CMenuSteps& operator=(const CMenuSteps&) = delete;

    void Add(Condition when, Action act) { m_steps.push_back({std::move(when), std::move(act)}); }
    // Becomes true when the last step is taken off the queue, just before its action runs.
    bool Done() const { return m_steps.empty(); }

private:
    struct CStep
    {
        Condition when;
        Action act;
    };

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        CMenuSteps* steps = s_steps;
        if (!steps || steps->m_steps.empty() || !steps->m_steps.front().when())
            return;
        // The step is taken out before it runs. Its action may enter another message loop, and a
        // tick there would otherwise run the same step again.
        const Action act = std::move(steps->m_steps.front().act);
        steps->m_steps.pop_front();
        act();
    }

    static inline CMenuSteps* s_steps = nullptr;
    UINT_PTR m_timer;
    std::deque<CStep> m_steps;
};

// Posted, not sent, so the call returns at once and the menu's loop picks the key up. The 1 is the
// repeat count in the low word.
inline void PostKey(HWND window, UINT message, UINT key, LPARAM bits = 0)
{
    ::PostMessageW(window, message, key, 1 | bits);
}

// Bits of a key message's lParam: 29 is set while Alt is down, 30 if the key was down before, and
// 30 with 31 marks a release.
constexpr LPARAM kAltBit = 1 << 29;
constexpr LPARAM kRepeatBit = 1 << 30;
constexpr LPARAM kUpBits = static_cast<LPARAM>(3u << 30);

}  // namespace fvt_test
