/*
 * Checks how a drop target made of items turns OLE's drag calls into enter, over, leave and drop
 * calls on single items. A toy target maps the x coordinate to an item number and records the
 * calls, so the tests compare whole call sequences. The current item is kept by the toy target,
 * while the base class decides when to change it. Effects start as DROPEFFECT_MOVE, which the toy
 * never sets, so another value proves that the call wrote it.
 */
#include "resources/strings/foundation.h"
#include "uikit/clipboard_drop/DropTarget.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CToyWindow
{
    HWND m_hWnd = nullptr;
};

// Items are x / 100 of the point; a negative x is no item (-2). The calls
// are recorded; entering item 3 throws, item 4 takes the drop.
class CToyDropTarget : public CItemizedDropTargetImpl2<CToyWindow, int>
{
public:
    explicit CToyDropTarget(CToyWindow& window) : CItemizedDropTargetImpl2(window) {}
    // -2 stands for no item; 0 is a real item and must not be taken for none.
    int m_current = -2;
    std::vector<std::wstring> m_calls;

protected:
    int GetCurrentDropItem() const override { return m_current; }
    int DropItemFromPoint(POINTL point) override { return point.x < 0 ? -2 : point.x / 100; }
    void SetCurrentDropItem(int item) override { m_current = item; }
    // The call is recorded before item 3 throws, and the effect is left unset in that case.
    void EnterDropItem(int item, DWORD, POINTL, DWORD& effect) override
    {
        m_calls.push_back(L"enter" + std::to_wstring(item));
        if (item == 3)
            ThrowError(IDS_CAST_ERROR);
        effect = item == 4 ? DROPEFFECT_COPY : DROPEFFECT_LINK;
    }
    void OverDropItem(int item, DWORD, POINTL, DWORD&) override { m_calls.push_back(L"over" + std::to_wstring(item)); }
    void LeaveDropItem(int item) override { m_calls.push_back(L"leave" + std::to_wstring(item)); }
    void DropOnItem(int item, DWORD, POINTL, DWORD&) override { m_calls.push_back(L"drop" + std::to_wstring(item)); }
};

// The window is declared before the target because the target's constructor takes a reference to
// it. Calls go through the IDropTarget interface, as OLE makes them.
class DropTargetTest : public ::testing::Test
{
protected:
    CToyWindow m_window;
    CToyDropTarget m_target{m_window};
    IDropTarget& Ole() { return m_target; }
};

// 150 and 160 both fall on item 1, so the second call only hovers. The drop at 450 lands on item
// 4, which has not been entered: item 1 is left and item 4 entered first, and the effect comes
// from that enter. After the drop no leave follows, but the current item is reset.
TEST_F(DropTargetTest, TheItemUnderThePointIsEnteredHoveredLeftAndDroppedOn)
{
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragEnter(nullptr, 0, {150, 0}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_LINK), effect);
    EXPECT_EQ(S_OK, Ole().DragOver(0, {160, 0}, &effect));
    EXPECT_EQ(S_OK, Ole().Drop(nullptr, 0, {450, 0}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_EQ((std::vector<std::wstring>{L"enter1", L"over1", L"leave1", L"enter4", L"drop4"}), m_target.m_calls);
    EXPECT_EQ(-2, m_target.m_current);
}

// x = 50 is item 0. The drop enters it on its own, so the item can set its effect even when no
// DragEnter came before.
TEST_F(DropTargetTest, ADropWithoutAnEnterOnTheFirstItemIsStillForwarded)
{
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().Drop(nullptr, 0, {50, 0}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_LINK), effect);
    EXPECT_EQ((std::vector<std::wstring>{L"enter0", L"drop0"}), m_target.m_calls);
    EXPECT_EQ(-2, m_target.m_current);
}

TEST_F(DropTargetTest, NoItemTakesNoDropOnEnterOverOrDrop)
{
    // One of the three calls is made in each pass. None of them reaches an item, which the list at
    // the end confirms: it holds just the two calls made after the loop.
    for (int step = 0; step < 3; ++step) {
        DWORD effect = DROPEFFECT_MOVE;
        const HRESULT hr = step == 0   ? Ole().DragEnter(nullptr, 0, {-5, 0}, &effect)
                           : step == 1 ? Ole().DragOver(0, {-5, 0}, &effect)
                                       : Ole().Drop(nullptr, 0, {-5, 0}, &effect);
        EXPECT_EQ(S_OK, hr);
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect) << step;
    }
    // Moving from an item back to no item also leaves it with no effect.
    DWORD effect = DROPEFFECT_MOVE;
    // Moving onto a new item counts as an enter alone; no over is recorded for the same call.
    Ole().DragOver(0, {50, 0}, &effect);
    effect = DROPEFFECT_MOVE;
    Ole().DragOver(0, {-5, 0}, &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_EQ((std::vector<std::wstring>{L"enter0", L"leave0"}), m_target.m_calls);
}

// The exception from item 3 stops inside the target: OLE gets S_OK with DROPEFFECT_NONE, and a
// leave afterwards still works and clears the current item. A null effect pointer is different and
// is answered with E_INVALIDARG.
TEST_F(DropTargetTest, AnErrorEndsAsNoEffectAndOleStillGetsSOk)
{
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragEnter(nullptr, 0, {350, 0}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_EQ(S_OK, Ole().DragLeave());
    EXPECT_EQ(-2, m_target.m_current);
    EXPECT_EQ(E_INVALIDARG, Ole().DragOver(0, {0, 0}, nullptr));
}

TEST_F(DropTargetTest, TheCountNeverDeletesAndOnlyIUnknownAndIDropTargetAnswer)
{
    EXPECT_EQ(1u, Ole().AddRef());
    // The target is a member of the fixture, so a count of 0 must not delete it; the calls below
    // go on using it.
    EXPECT_EQ(0u, Ole().Release());
    void* out = nullptr;
    EXPECT_EQ(S_OK, Ole().QueryInterface(IID_IDropTarget, &out));
    EXPECT_EQ(static_cast<IDropTarget*>(&m_target), out);
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(E_NOINTERFACE, Ole().QueryInterface(IID_IDataObject, &out));
}

}  // namespace
