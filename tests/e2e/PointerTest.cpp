#include "E2eTest.h"

#include "UserInput.h"
#include "support/MessagePump.h"

namespace e2e {

namespace {

// The pointer as another process sees it: the cursor of the thread in
// front, null while the viewer hides it, and whether that thread's show
// count lets it show.
struct CPointer
{
    HCURSOR cursor = nullptr;
    bool showing = false;

    bool IsVisible() const { return cursor && showing; }
};

CPointer PointerNow()
{
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetCursorInfo(&info))
        return {};
    return {info.hCursor, (info.flags & CURSOR_SHOWING) != 0};
}

// Longer than the default two seconds of rest after which the pointer
// hides over the view.
constexpr std::chrono::milliseconds kRestTime{3500};

class Pointer : public E2eTest
{
};

TEST_F(Pointer, OverTheViewItHidesWhenTheMouseRestsAndEveryMoveShowsIt)
{
    CUserSession session({PhotoPath(L"photos")});
    WaitForGrid(session, L"grid");
    ASSERT_TRUE(session.BringToFront());
    CPointer pointer;
    const auto hides = [&] {
        return fvt_test::PollUntil([&] { return !(pointer = PointerNow()).cursor; }, kDeadline);
    };
    const auto shows = [&] { return fvt_test::PollUntil([&] { return (pointer = PointerNow()).IsVisible(); }, kDeadline); };

    // The default settings hide it after two seconds of rest; a move shows
    // it again, with a show count that never drifted below zero.
    MoveMouse(session.ViewPoint(0.5, 0.5));
    ASSERT_TRUE(hides()) << "the resting pointer stays";
    for (const int percent : {30, 70}) {
        MoveMouse(session.ViewPoint(percent / 100.0, 0.5));
        EXPECT_TRUE(shows()) << "the move to " << percent << "% left the pointer hidden: cursor "
                             << static_cast<const void*>(pointer.cursor) << ", showing " << pointer.showing;
        session.Shot(L"moved");
        EXPECT_TRUE(hides()) << "the pointer stays after the move to " << percent << "%";
    }

    // Over the context menu the pointer stays, however long it rests.
    Click(session.ViewPoint(0.5, 0.5), true);
    HWND menu = nullptr;
    ASSERT_TRUE(fvt_test::PollUntil([&] { return (menu = session.WindowOfClass(kPopupMenuClass)) != nullptr; },
                                    kDeadline))
        << "no context menu";
    RECT rect{};
    ::GetWindowRect(menu, &rect);
    MoveMouse({(rect.left + rect.right) / 2, rect.top + 8});
    EXPECT_TRUE(shows()) << "no pointer over the menu";
    EXPECT_FALSE(fvt_test::PollUntil([&] { return !(pointer = PointerNow()).IsVisible(); }, kRestTime))
        << "the pointer vanished over the menu: cursor " << static_cast<const void*>(pointer.cursor);
    EXPECT_TRUE(session.ShotOfDrawn(menu, L"menu", MenuFace()));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(1u, session.Close());
}

}  // namespace

}  // namespace e2e
