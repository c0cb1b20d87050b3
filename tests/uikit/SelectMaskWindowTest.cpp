/*
 * Tests the translucent selection band drawn over an owner window. The band is given in the
 * owner's client coordinates, clipped to the client area and placed on the screen; its frame is
 * left out on sides where the clipping cut it. Window tests compare screen rectangles, visibility
 * and styles, while the table test calls the frame and paint functions directly and checks the
 * result pixel by pixel.
 */
#include "uikit/popups/SelectMaskWindow.h"

#include "imaging/Dib.h"
#include "RectText.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fvt_test::CHiddenWindow;

// A RECT is laid out as two POINTs, so both corners are mapped in one call; a null target window
// means screen coordinates.
RECT OwnerClientOnScreen(HWND owner)
{
    RECT client{};
    ::GetClientRect(owner, &client);
    ::MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

using fvt_test::RectText;

TEST(SelectMaskWindowTest, WindowIsTheBandClippedToTheOwnerOnScreen)
{
    CHiddenWindow owner({}, {100, 100, 420, 340});
    std::shared_ptr<CSelectMaskWindow> overlay;
    CSelectMaskWindow::CreateOverlay(overlay, owner.Handle());
    ASSERT_TRUE(overlay && overlay->m_hWnd);
    const CSelectMaskWindow* first = overlay.get();
    // A second call with a live overlay keeps the existing object and its window.
    CSelectMaskWindow::CreateOverlay(overlay, owner.Handle());
    EXPECT_EQ(overlay.get(), first);
    EXPECT_FALSE(::IsWindowVisible(*overlay));
    EXPECT_EQ(::GetWindow(*overlay, GW_OWNER), owner.Handle());

    const RECT client = OwnerClientOnScreen(owner.Handle());
    const int width = client.right - client.left;
    overlay->SetRect({10, 20, 50, 60});
    EXPECT_EQ(RectText(WindowRect(*overlay)), RectText({client.left + 10, client.top + 20, client.left + 50, client.top + 60}));
    // Runs 30 pixels past the left and 5 past the right. Both sides are cut, so the frame has no
    // thickness there and keeps 1 at the top and bottom.
    overlay->SetRect({-30, 20, width + 5, 60});
    EXPECT_EQ(RectText(WindowRect(*overlay)), RectText({client.left, client.top + 20, client.right, client.top + 60}));
    EXPECT_EQ(RectText(overlay->GetFrame()), RectText({0, 1, 0, 1}));
}

// Wine can hang moving a layered window to a zero size: an empty band hides
// the window instead, which keeps its last place.
TEST(SelectMaskWindowTest, AnEmptyBandHidesTheWindowUntilTheBandHasAnArea)
{
    CHiddenWindow owner({}, {100, 100, 420, 340});
    std::shared_ptr<CSelectMaskWindow> overlay;
    CSelectMaskWindow::CreateOverlay(overlay, owner.Handle());
    const RECT client = OwnerClientOnScreen(owner.Handle());
    const RECT placed = {client.left + 10, client.top + 20, client.left + 50, client.top + 60};
    overlay->SetRect({10, 20, 50, 60});
    overlay->Show(true);
    EXPECT_TRUE(::IsWindowVisible(*overlay));

    // The first band has an area but lies wholly outside the client area, so clipping leaves
    // nothing; the others have no width or no height.
    const RECT empties[] = {{-80, -60, -10, -5}, {30, 30, 30, 70}, {30, 30, 70, 30}};
    for (const RECT& empty : empties) {
        SCOPED_TRACE(RectText(empty));
        overlay->SetRect(empty);
        EXPECT_FALSE(::IsWindowVisible(*overlay));
        EXPECT_EQ(RectText(WindowRect(*overlay)), RectText(placed));
    }
    // The earlier Show(true) still holds, so a band with an area brings the window back without
    // another call.
    overlay->SetRect({10, 20, 50, 60});
    EXPECT_TRUE(::IsWindowVisible(*overlay));

    overlay->Show(false);
    overlay->SetRect({20, 20, 60, 60});
    EXPECT_FALSE(::IsWindowVisible(*overlay)) << "a hidden band stays hidden when it moves";
}

// One selection with its clipped size and frame. The frame's members are thicknesses per side, not
// coordinates.
struct AlphaFrameCase
{
    const char* name;
    RECT selection;
    int width, height;  // of the clipped band
    RECT frame;
};

// Owner client area (0, 0, 100, 100), frame width 1.
const AlphaFrameCase kAlphaFrameCases[] = {
    {"inside", {10, 10, 16, 15}, 6, 5, {1, 1, 1, 1}},
    {"cut at the left", {-4, 10, 6, 15}, 6, 5, {0, 1, 1, 1}},
    {"cut at both sides", {-4, 10, 104, 15}, 100, 5, {0, 1, 0, 1}},
    {"one pixel wide", {10, 10, 11, 15}, 1, 5, {1, 1, 1, 1}},
};

TEST(SelectMaskWindowTest, AlphaFrameTable)
{
    const COLORREF color = RGB(0x40, 0x80, 0xC0);
    for (const AlphaFrameCase& c : kAlphaFrameCases) {
        SCOPED_TRACE(c.name);
        const RECT frame = CalcSelectMaskFrame(c.selection, {0, 0, 100, 100}, 1);
        EXPECT_EQ(RectText(frame), RectText(c.frame));
        CDibSection dib;
        ASSERT_TRUE(dib.Create32(c.width, c.height));
        PaintSelectMask(dib, color, 63, 127, frame);
        // A band one pixel wide has frames of 1 + 1 = 2, which leaves no interior, so all its
        // pixels take the frame's alpha. The 6 by 5 band keeps 4 by 3 interior pixels at 63 and
        // the other 18 are at 127.
        const bool hasInterior = frame.left + frame.right < c.width && frame.top + frame.bottom < c.height;
        ptrdiff_t step = 0;
        // GetTopRow also sets step, the signed distance in bytes to the next row down, so the loop
        // does not depend on how the rows are stored.
        const BYTE* row = dib.GetTopRow(step);
        for (int y = 0; y < c.height; ++y, row += step) {
            for (int x = 0; x < c.width; ++x) {
                const bool inside = hasInterior && x >= frame.left && x < c.width - frame.right && y >= frame.top &&
                                    y < c.height - frame.bottom;
                const BYTE alpha = inside ? 63 : 127;
                const BYTE* pixel = row + x * 4;
                ASSERT_EQ(pixel[3], alpha) << x << "," << y;
                // Pixels are stored as blue, green, red, alpha, with the colours already
                // multiplied by alpha and rounded down: red 0x40 at alpha 127 is 64 * 127 / 255 =
                // 31.
                ASSERT_EQ(pixel[2], 0x40 * alpha / 255) << x << "," << y;
                ASSERT_EQ(pixel[1], 0x80 * alpha / 255) << x << "," << y;
                ASSERT_EQ(pixel[0], 0xC0 * alpha / 255) << x << "," << y;
            }
        }
    }
}

TEST(SelectMaskWindowTest, ShowingTakesNeitherActivationNorTheMouse)
{
    CHiddenWindow owner({}, {100, 100, 420, 340});
    // The owner must be visible and in front, or the hit test below could find some other window.
    owner.ShowOnTop();
    ::SetActiveWindow(owner.Handle());
    // Read back instead of assumed, because the system may refuse the activation; what counts is
    // that showing the band does not change it.
    const HWND active = ::GetActiveWindow();
    std::shared_ptr<CSelectMaskWindow> overlay;
    CSelectMaskWindow::CreateOverlay(overlay, owner.Handle());
    overlay->SetRect({10, 10, 200, 150});
    overlay->Show(true);
    // Handles waiting messages first, so that a late change of activation would be seen by the
    // checks.
    fvt_test::PumpMessages();
    EXPECT_TRUE(::IsWindowVisible(*overlay));
    EXPECT_EQ(::GetActiveWindow(), active);

    const RECT rect = WindowRect(*overlay);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // Layered and transparent together make the window invisible to hit
    // testing; Wine follows that, so the window below is found.
    EXPECT_EQ(::WindowFromPoint(centre), owner.Handle());
    const LONG_PTR exStyle = ::GetWindowLongPtrW(*overlay, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW),
              WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW);
    overlay->Show(false);
    EXPECT_FALSE(::IsWindowVisible(*overlay));
}

}  // namespace
