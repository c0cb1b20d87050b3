#include "MouseBed.h"
#include "ViewBed.h"

#include "settings/CurrentSetting.h"
#include "uikit/Msg.h"
#include "uikit/ProgramMsg.h"
#include "view/ActionLayout.h"
#include "view/MainViewCtrler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace view_test;

namespace {

// Records what a move drag shows instead of a message box.
class CRecordingMsg : public ::CMsg
{
public:
    int Show(const std::wstring& text, UINT type) override
    {
        m_shown.push_back(text);
        m_types.push_back(type);
        return IDOK;
    }
    std::vector<std::wstring> m_shown;
    std::vector<UINT> m_types;
};

}  // namespace

// Dragging files out of the view runs a real OLE drag: with no button held
// the drop source drops at once where the cursor is, so the cursor is put
// over a picture of the view itself, whose drop target records instead of
// forwarding to the shell.
class DragMoveTest : public CSharedViewBedTest<DragMoveTest, 30>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Bed().Settle());
        View().PushAction(fvt::CActionRows::CreateForLayout(*View().GetLayout(), 4, nullptr), true);
        ASSERT_TRUE(Bed().Settle());
        auto& ui = GetCurrentSetting().UI;
        ui.LAction.Drag = DragAction::Move;
        ui.EditFlags |= fvt::EditFlags::CanDragDropEdit;
        SelectOnly(View(), {});
        m_previousSink = fvt::SetMsgSink(&m_msg);
        View().GetDropTarget().SetDropTargetOfItem([this](HWND, const CItemIDListHandle&) {
            m_forwarded.push_back(View().IsDragSource());
            return ATL::CComPtr<IDropTarget>();
        });
    }
    void TearDown() override
    {
        View().GetDropTarget().SetDropTargetOfItem(fvt::GetShellDropTargetOfItem);
        fvt::SetMsgSink(m_previousSink);
        SelectOnly(View(), {});
    }

    // A press on the picture from and a move beyond the drag distance, with
    // the cursor resting over the picture onto.
    void DragFromOnto(int from, int onto, UINT modifiers = 0)
    {
        POINT drop = ImageCentre(View(), onto);
        View().ClientToScreen(&drop);
        ::SetCursorPos(drop.x, drop.y);
        const POINT press = ImageCentre(View(), from);
        SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON | modifiers, press);
        SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON | modifiers, {press.x + 30, press.y});
        SendMouse(View(), WM_LBUTTONUP, modifiers, {press.x + 30, press.y});
    }

    CSettingRestorer m_restore;
    CRecordingMsg m_msg;
    ::CMsg* m_previousSink = nullptr;
    std::vector<bool> m_forwarded;  // the drag-source flag at each forward
};

TEST_F(DragMoveTest, ARealDragOntoTheViewSeesTheDragSourceFlagAndEndsWithoutAnEffect)
{
    DragFromOnto(2, 6);
    EXPECT_EQ(SelectedIndices(View()), std::vector<size_t>{2}) << "an unselected picture is dragged alone";
    ASSERT_FALSE(m_forwarded.empty()) << "the drop reached the view's own target";
    for (const bool flag : m_forwarded)
        EXPECT_TRUE(flag);
    EXPECT_FALSE(View().IsDragSource());
    EXPECT_TRUE(m_msg.m_shown.empty());
    EXPECT_EQ(View().GetCtrler().GetActiveDragCtrler(), nullptr);
}

TEST_F(DragMoveTest, ASelectedPictureDragsTheWholeSelectionAndCtrlAddsFirst)
{
    const struct {
        const char* name;
        int from;
        UINT keys;
        std::vector<size_t> after;
    } cases[] = {
        {"unselected", 4, 0, {4}},
        {"selected", 2, 0, {1, 2}},
        {"Ctrl adds", 4, MK_CONTROL, {1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOnly(View(), {1, 2});
        SetModifiers(false, (c.keys & MK_CONTROL) != 0);
        DragFromOnto(c.from, 7, c.keys);
        SetModifiers(false, false);
        EXPECT_EQ(SelectedIndices(View()), c.after);
        EXPECT_FALSE(View().IsDragSource());
    }
}

TEST_F(DragMoveTest, WithoutCanDragDropEditThePressDoesNothing)
{
    GetCurrentSetting().UI.EditFlags &= ~fvt::EditFlags::CanDragDropEdit;
    SelectOnly(View(), {1});
    DragFromOnto(3, 6);
    EXPECT_EQ(SelectedIndices(View()), std::vector<size_t>{1});
    EXPECT_TRUE(m_forwarded.empty());
    EXPECT_TRUE(m_msg.m_shown.empty());
}
