/*
 * Checks a set of window-less buttons: row layout, hover with mouse capture, clicks, hit testing,
 * merging, icon choice and the hot look. Most input is handed straight to the set's message
 * function, so no real mouse is needed. Where the window's own messages matter, a host forwards
 * them to the set or paints it on WM_PAINT, and the result is read from the buttons' state or from
 * a screenshot.
 */
#include "uikit/controls/ClientButton.h"

#include "ControlHost.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <uxtheme.h>

using fvt_test::CControlHost;

namespace {

class CCountingListener : public CEventListener
{
public:
    void OnEvent(void*, void*) override { ++count; }
    int count = 0;
};

// The button starts without an image. A null host is enough where a test only computes rectangles.
std::shared_ptr<CClientButton> MakeButton(HWND host, RECT rect = {})
{
    auto button = std::make_shared<CClientButton>();
    button->m_hWnd = host;
    button->m_rect = rect;
    return button;
}

// Bypasses the message queue and the host's procedure. The key flags are 0, and the optional
// handled tells whether the set consumed the message.
LRESULT Send(CClientButtons& buttons, HWND host, UINT message, int x, int y, BOOL* handled = nullptr)
{
    LRESULT result = 0;
    const BOOL done = buttons.ProcessWindowMessage(host, message, 0, MAKELPARAM(x, y), result, 0);
    if (handled)
        *handled = done;
    return result;
}

std::vector<RECT> Rects(const CClientButtons& buttons)
{
    std::vector<RECT> rects;
    for (const auto& button : buttons)
        rects.push_back(button->m_rect);
    return rects;
}

std::string RectsText(const std::vector<RECT>& rects)
{
    std::string text;
    for (const RECT& r : rects)
        text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
                + std::to_string(r.bottom) + ")";
    return text;
}

}  // namespace

// Alignment 0 is the near edge, 1 the far edge and 2 the centre. Three buttons of 23 take 69, so
// the far edge of 200 starts them at 131. With a gap of 2 each button starts 25 after the one
// before.
TEST(CClientButtons, LayoutAlignsTheRow)
{
    struct Case
    {
        int horizontal, vertical;
        RECT rect;
        int gap;
        const char* expected;
    } cases[] = {
        {1, 0, {0, 0, 200, 21}, 0, "(131,0,154,21)(154,0,177,21)(177,0,200,21)"},
        {0, 1, {10, 0, 200, 30}, 2, "(10,9,33,30)(35,9,58,30)(60,9,83,30)"},
        // 73 wide in 78: the odd remainder of 5 starts 2 in.
        {2, 2, {0, 0, 78, 26}, 2, "(2,2,25,23)(27,2,50,23)(52,2,75,23)"},
    };
    for (const Case& c : cases) {
        CClientButtons buttons;
        for (int i = 0; i < 3; ++i)
            buttons.push_back(MakeButton(nullptr));
        buttons.Layout(c.horizontal, c.vertical, c.rect, {23, 21}, c.gap);
        EXPECT_EQ(RectsText(Rects(buttons)), c.expected) << c.horizontal << "," << c.vertical;
    }
    // Centring 5 in 10 leaves 5, halved down to 2. An alignment that is none of the three falls
    // back to the start, here 3.
    EXPECT_EQ(AlignExtent(2, 0, 10, 5), 2);
    EXPECT_EQ(AlignExtent(7, 3, 10, 5), 3);
}

TEST(CClientButtons, HoverMovesFromOneButtonToTheNextAndAPressClicksOnce)
{
    // Declared before the host, whose handler refers to it, so it outlives the window.
    CClientButtons buttons;
    // Send does not pass through here. This forwarding brings the set the messages the system
    // sends to the window itself, such as the loss of capture at the end of the test.
    CControlHost host([&](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return buttons.ProcessWindowMessage(nullptr, msg, wParam, lParam, result, 0) != FALSE;
    });
    host.Show();
    buttons.push_back(MakeButton(host.Handle(), {10, 10, 30, 30}));
    buttons.push_back(MakeButton(host.Handle(), {30, 10, 50, 30}));
    auto listener = std::make_shared<CCountingListener>();
    buttons[1]->m_clickListeners.Add(listener);

    Send(buttons, host.Handle(), WM_MOUSEMOVE, 15, 15);
    EXPECT_TRUE(buttons[0]->m_bHot);
    // The capture keeps mouse moves coming once the pointer is outside the window, so the set can
    // notice that it left.
    EXPECT_EQ(::GetCapture(), host.Handle());
    Send(buttons, host.Handle(), WM_MOUSEMOVE, 35, 15);
    EXPECT_FALSE(buttons[0]->m_bHot);
    EXPECT_TRUE(buttons[1]->m_bHot);
    EXPECT_EQ(::GetCapture(), host.Handle());

    BOOL handled = FALSE;
    // The click fires on the press: no button-up message is sent, yet the listener has counted
    // one.
    Send(buttons, host.Handle(), WM_LBUTTONDOWN, 35, 15, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(listener->count, 1);
    // x = 70 is right of both buttons, so the press is left for others to handle and nobody is
    // notified.
    Send(buttons, host.Handle(), WM_LBUTTONDOWN, 70, 15, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(listener->count, 1);

    // Leaving all buttons ends the hover and gives the capture back; moving between two buttons
    // kept it.
    Send(buttons, host.Handle(), WM_MOUSEMOVE, 80, 80);
    EXPECT_FALSE(buttons[1]->m_bHot);
    EXPECT_EQ(::GetCapture(), nullptr);

    // Another window taking the capture ends the hover.
    Send(buttons, host.Handle(), WM_MOUSEMOVE, 15, 15);
    CControlHost other;
    ::SetCapture(other.Handle());
    EXPECT_FALSE(buttons[0]->m_bHot);
    EXPECT_FALSE(buttons[0]->m_bCaptured);
    ::ReleaseCapture();
}

TEST(CClientButtons, EmptyRectanglesAreNeverHotDrawnOrHit)
{
    CControlHost host;
    CClientButtons buttons;
    // One rectangle has no width, the next no height. The third overlaps both, so it must win at
    // (10, 10) although it comes last in the set.
    buttons.push_back(MakeButton(host.Handle(), {10, 10, 10, 30}));
    buttons.push_back(MakeButton(host.Handle(), {5, 5, 40, 5}));
    buttons.push_back(MakeButton(host.Handle(), {0, 0, 40, 40}));
    auto image = std::make_shared<Gdiplus::Bitmap>(4, 4, PixelFormat32bppARGB);
    // With an image set, the empty rectangle alone makes the button undrawable. The next check is
    // the reverse: a good rectangle without an image.
    buttons[0]->SetImage(image);
    EXPECT_FALSE(buttons[0]->IsDrawable());
    EXPECT_TRUE(MakeButton(nullptr, {0, 0, 1, 1})->IsDrawable() == false);

    EXPECT_EQ(buttons.HitTest({10, 10}), 2);
    EXPECT_EQ(buttons.HitTest({50, 50}), -1);
    Send(buttons, host.Handle(), WM_MOUSEMOVE, 10, 10);
    EXPECT_FALSE(buttons[0]->m_bHot);
    EXPECT_FALSE(buttons[1]->m_bHot);
    EXPECT_TRUE(buttons[2]->m_bHot);
    ::ReleaseCapture();
}

// Merge returns whether a rectangle or the number of buttons changed. Equal sets, two empty ones
// included, report false.
TEST(CClientButtons, MergeTakesTheOtherRectanglesAndLength)
{
    struct Case
    {
        std::vector<RECT> mine, theirs;
        bool invalidated;
    } cases[] = {
        {{{0, 0, 5, 5}}, {{0, 0, 5, 5}}, false},
        {{{0, 0, 5, 5}}, {{5, 0, 10, 5}}, true},
        {{{0, 0, 5, 5}, {5, 0, 10, 5}}, {{0, 0, 5, 5}}, true},
        {{{0, 0, 5, 5}}, {{0, 0, 5, 5}, {5, 0, 10, 5}}, true},
        {{}, {}, false},
    };
    CControlHost host;
    for (const Case& c : cases) {
        CClientButtons mine, theirs;
        for (const RECT& r : c.mine)
            mine.push_back(MakeButton(host.Handle(), r));
        for (const RECT& r : c.theirs)
            theirs.push_back(MakeButton(host.Handle(), r));
        // Remembers the button object, as Merge is to move the rectangle into it and not to
        // replace it.
        const auto kept = mine.empty() ? nullptr : mine[0];
        EXPECT_EQ(mine.Merge(theirs, true), c.invalidated) << RectsText(c.mine) << " <- " << RectsText(c.theirs);
        EXPECT_EQ(RectsText(Rects(mine)), RectsText(c.theirs));
        if (kept) {
            EXPECT_EQ(mine[0], kept) << "the own button stays where both sets have one";
        }
    }
}

TEST(CClientButtons, UpdateImagePicksTheBestIconSizeAndKeepsTheOldOnFailure)
{
    auto button = MakeButton(nullptr, {0, 0, 40, 40});
    button->m_imageId = L"FOUR_SIZES";
    // The two sizes act as a fraction of the button's rectangle: 1/1 of 40 takes the 32 pixel
    // icon, and 3/2 further down makes 60, which takes the 48 pixel one.
    button->UpdateImage({1, 1}, {1, 1}, true);
    ASSERT_TRUE(button->m_image);
    EXPECT_EQ(button->m_image->GetWidth(), 32u);
    const auto first = button->m_image;
    button->UpdateImage({1, 1}, {1, 1}, true);
    EXPECT_EQ(button->m_image, first) << "the same size is not loaded again";
    button->UpdateImage({3, 3}, {2, 2}, true);
    EXPECT_EQ(button->m_image->GetWidth(), 48u);

    // Nothing loads under this id, and the failed load must leave the present image in place.
    button->m_imageId = MAKEINTRESOURCEW(64999);
    const auto kept = button->m_image;
    button->UpdateImage({1, 1}, {2, 2}, false);
    EXPECT_EQ(button->m_image, kept);
}

namespace {

// A host that paints its buttons; theme or not decides the hot look.
struct CPaintedButton
{
    // Declared before the host, whose paint handler draws it.
    CClientButtons buttons;
    CControlHost host{[this](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_PAINT)
            return false;
        // BeginPaint and EndPaint validate the window; without them WM_PAINT would keep coming.
        // The white fill gives the pixels outside the button a known colour.
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(host.Handle(), &paint);
        RECT client;
        ::GetClientRect(host.Handle(), &client);
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        buttons.Draw(dc);
        ::EndPaint(host.Handle(), &paint);
        result = 0;
        return true;
    }};

    explicit CPaintedButton(bool themed)
    {
        // Removed before the button is made and the window shown, so a themed look is never
        // painted first.
        if (!themed)
            ::SetWindowTheme(host.Handle(), L" ", L" ");
        auto button = MakeButton(host.Handle(), {10, 10, 40, 30});
        button->LoadImage(MAKEINTRESOURCEW(64700), L"IMAGE");
        button->SetInvertOnLightText(true);
        buttons.push_back(button);
        host.Show();
        // Sets the hot state directly, so neither a mouse position nor a move message is involved.
        buttons[0]->SetHot(true);
    }
};

}  // namespace

// (25, 20) is the middle of the button and lies in the red image, which inverts to cyan. (11, 11)
// is in the button but outside the image and shows the fill, and (5, 5) is outside the button.
TEST(CClientButton, HotWithoutAThemeFillsTheHighlightAndInvertsTheImage)
{
    CPaintedButton painted(false);
    ASSERT_TRUE(painted.buttons[0]->m_image);
    const auto pixels = fvt_test::ShotWhen(painted.host.Handle(), painted.host.Handle(),
                                           [](const fvt_test::CPixels& p) { return p.At(25, 20) == 0x00FFFFu; });
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_PIXEL(pixels, 11, 11, (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight));
    EXPECT_PIXEL(pixels, 25, 20, 0x00FFFF) << "red inverted";
    EXPECT_PIXEL(pixels, 5, 5, 0xFFFFFF);
    EXPECT_FALSE(painted.buttons[0]->m_theme);
}

TEST(CClientButton, HotWithAThemeKeepsTheImage)
{
    CPaintedButton painted(true);
    const auto pixels = fvt_test::ShotWhen(painted.host.Handle(), painted.host.Handle(),
                                           [](const fvt_test::CPixels& p) { return p.At(25, 20) == 0xFF0000u; });
    ASSERT_TRUE(painted.buttons[0]->m_theme) << "Wine's theme is active";
    EXPECT_PIXEL(pixels, 25, 20, 0xFF0000);
    // The image is 8 x 6, centred in 30 x 20: (21, 17) to (29, 23).
    EXPECT_PIXEL(pixels, 21, 17, 0xFF0000);
    // One pixel up and left of the image's corner, which pins down its position.
    EXPECT_NE(pixels.At(20, 16), 0xFF0000u);
}
