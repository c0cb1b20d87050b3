/*
 * Drives a subclassed EDIT control with real window messages and checks which keys still reach it
 * after listeners have seen them, and when its cue image is visible. Both tests start from the
 * same fixture, then put listeners or a cue on the control object's public members. Results are
 * read from the window text, from the characters a listener gathered, or from captured pixels.
 */
#include "uikit/controls/EditEx.h"

#include "ControlHost.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using fvt_test::CControlHost;

namespace {

class CKeyListener : public CEventListener
{
public:
    explicit CKeyListener(std::function<void(CEditEx::CKeyEvent&)> onKey) : m_onKey(std::move(onKey)) {}
    void OnEvent(void*, void* argument) override { m_onKey(*static_cast<CEditEx::CKeyEvent*>(argument)); }

private:
    std::function<void(CEditEx::CKeyEvent&)> m_onKey;
};

std::wstring TextOf(HWND window)
{
    wchar_t text[64] = {};
    ::GetWindowTextW(window, text, 64);
    return text;
}

// Members initialise in declaration order, so host exists before AddChild uses it. Destruction
// runs the other way, so ex goes before host.
struct CEditOnHost
{
    CControlHost host;
    HWND edit = host.AddChild(L"EDIT", 0, {10, 10, 110, 34}, 100);
    CEditEx ex;

    CEditOnHost()
    {
        EXPECT_TRUE(ex.SubclassWindow(edit));
        host.Show();
    }
};

}  // namespace

TEST(CEditEx, KeyListenersSwallowKeysButNotTheirCharacters)
{
    CEditOnHost on;
    std::wstring chars;
    // The flag is or-ed, so a key that an earlier listener marked as handled stays handled.
    on.ex.m_keyDownListeners.Add(std::make_shared<CKeyListener>([](CEditEx::CKeyEvent& event) {
        event.handled = event.handled || event.key == VK_DELETE || event.key == VK_RETURN;
    }));
    on.ex.m_charListeners.Add(
        std::make_shared<CKeyListener>([&](CEditEx::CKeyEvent& event) { chars += static_cast<wchar_t>(event.key); }));
    ::SetWindowTextW(on.edit, L"abc");
    ::SetFocus(on.edit);
    ::SendMessageW(on.edit, EM_SETSEL, 0, 0);

    ::SendMessageW(on.edit, WM_KEYDOWN, VK_DELETE, MAKELPARAM(1, 0x153));
    // With the caret at 0, Delete would have left "bc"; the unchanged text shows that the key was
    // held back.
    EXPECT_EQ(TextOf(on.edit), L"abc");
    ::SendMessageW(on.edit, WM_KEYDOWN, VK_END, MAKELPARAM(1, 0x14F));
    ::SendMessageW(on.edit, WM_CHAR, L'd', MAKELPARAM(1, 0x20));
    EXPECT_EQ(TextOf(on.edit), L"abcd") << "keys nobody swallows reach the edit";

    // The loop's translation of the swallowed key-down still yields Enter's character.
    chars.clear();
    ::PostMessageW(on.edit, WM_KEYDOWN, VK_RETURN, MAKELPARAM(1, 0x1C));
    // The key-down is posted, not sent, because a sent message bypasses the loop and its
    // translation, and no WM_CHAR would follow.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !chars.empty(); }));
    EXPECT_EQ(chars, L"\r");
}

TEST(CEditEx, TheCueShowsOnlyWhileEmptyAndUnfocused)
{
    CEditOnHost on;
    auto cue = std::make_shared<CImg>(ImgFormat::RGBA32, 4, 4);
    cue->FillColor(0xFF0000, 255);
    on.ex.m_cue = cue;
    RECT client;
    ::GetClientRect(on.edit, &client);
    // Top of the 4-pixel cue when it is centred vertically: a client height of 24 gives 10. The
    // same margin is used from the left, so (11, 11) lies one pixel inside the cue's corner.
    const int m = (client.bottom - 4) / 2;
    // Wine hands a repainted window to the screen a little later, so each
    // look repaints and waits for the cue to show or to go.
    const auto cueShows = [&](bool shown) {
        fvt_test::PaintNow(on.host.Handle());
        return fvt_test::PollUntil(
            [&] { return (fvt_test::CaptureClient(on.edit).At(m + 1, m + 1) == 0xFF0000u) == shown; },
            std::chrono::seconds(5));
    };

    // A second edit takes the focus, so the first one is unfocused while the host window stays
    // active.
    const HWND other = on.host.AddChild(L"EDIT", 0, {10, 50, 110, 74}, 101);
    ::SetForegroundWindow(on.host.Handle());
    ::SetFocus(other);
    ASSERT_EQ(::GetFocus(), other);
    EXPECT_TRUE(cueShows(true));
    ::SetFocus(on.edit);
    ASSERT_EQ(::GetFocus(), on.edit);
    EXPECT_TRUE(cueShows(false));
    ::SetFocus(other);
    ::SetWindowTextW(on.edit, L"x");
    // The edit is unfocused again here, so the text alone must hide the cue.
    EXPECT_TRUE(cueShows(false));
}
