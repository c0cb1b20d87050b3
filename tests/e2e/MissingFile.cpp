#include "MissingFile.h"

#include "Colours.h"
#include "E2eTest.h"
#include "UserInput.h"
#include "support/MessagePump.h"

#include <algorithm>

namespace e2e {

namespace {

// The dialog keeps a margin of its font's height beside its text; glyphs
// may reach a little past the width the text measures, never that far.
constexpr LONG kLeastMargin = 4;

// The dialog's client area on the screen.
RECT ClientOnScreen(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// The rightmost column of the picture holding the ink, -1 for none.
LONG InkRight(const fvt_test::CPixels& pixels, uint32_t ink)
{
    LONG right = -1;
    for (LONG y = 0; y < pixels.height; ++y) {
        for (LONG x = pixels.width - 1; x > right; --x) {
            if (IsNear(pixels.At(x, y), ink))
                right = x;
        }
    }
    return right;
}

}  // namespace

void CheckMissingFileMessage(CUserSession& session)
{
    const HWND dialog = session.Process().WaitForDialog(kErrorCaption, kDeadline);
    ASSERT_NE(nullptr, dialog) << "no error named the missing file";
    ASSERT_TRUE(session.ShotOfDrawn(dialog, L"missing file", DialogFace()));
    const fvt_test::CPixels client = fvt_test::CaptureScreen(ClientOnScreen(dialog));
    const LONG right = InkRight(client, DialogFace().ink);
    ASSERT_GE(right, 0) << "the dialog shows no text";
    EXPECT_GE(client.width - 1 - right, kLeastMargin)
        << "the text reaches column " << right << " of the dialog's " << client.width;
    ::SetForegroundWindow(dialog);
    PressKey(VK_RETURN);
    EXPECT_TRUE(fvt_test::PollUntil([dialog] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); },
                                    kDeadline))
        << "Enter did not close the message";
}

}  // namespace e2e
