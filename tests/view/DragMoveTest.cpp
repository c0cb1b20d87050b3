#include "MouseBed.h"
#include "ViewBed.h"

#include "archive/FileItem.h"
#include "settings/CurrentSetting.h"
#include "shell/ShellDropTarget.h"
#include "uikit/messages/Msg.h"
#include "uikit/messages/ProgramMsg.h"
#include "view/ActionLayout.h"
#include "view/MainViewCtrler.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// An item that allows no drop effect at all.
class CForbiddingItem : public ::CFileItem
{
public:
    explicit CForbiddingItem(const ::CFileItem& item) : ::CFileItem(item) {}
    bool IsArchiveItem() const override { return true; }
    void GetAttributes(SFGAOF& mask) const override { mask = 0; }
};

}  // namespace

// Dragging files out of the view runs a real OLE drag: with no button held
// the drop source drops at once where the cursor is, so the cursor is put
// over a sub-folder of the view itself, whose drop target records instead of
// forwarding to the shell.
class DragMoveTest : public CSharedViewBedTest<DragMoveTest, 30>
{
public:
    static void Prepare(CViewBed&)
    {
        std::filesystem::create_directory(s_folder->m_dir.Path() / L"sub1");
        std::filesystem::create_directory(s_folder->m_dir.Path() / L"sub2");
    }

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
        View().GetDropTarget().SetDropTargetOfItem(GetShellDropTargetOfItem);
        fvt::SetMsgSink(m_previousSink);
        SelectOnly(View(), {});
    }

    // The shown index of the n-th picture (the folders come first).
    size_t Picture(size_t n) const
    {
        size_t folders = 0;
        for (const fvt::CTargetPtr& target : s_bed->m_view.GetShownTargets())
            folders += target->IsFolder() ? 1 : 0;
        return folders + n;
    }
    std::vector<size_t> Pictures(std::vector<size_t> numbers) const
    {
        for (size_t& n : numbers)
            n = Picture(n);
        return numbers;
    }
    // A press on a picture and a move just beyond the drag distance (the
    // drag starts from the picture under the moved point), with the cursor
    // resting over the first sub-folder's cell.
    void DragFrom(size_t picture, UINT modifiers = 0)
    {
        const fvt::CLayout& layout = *View().GetLayout();
        const RECT& folder = layout.m_cells.at(layout.CellIndexFromTarget(0))->m_cellRect;
        POINT drop = {(folder.left + folder.right) / 2, (folder.top + folder.bottom) / 2};
        View().ClientToScreen(&drop);
        ::SetCursorPos(drop.x, drop.y);
        const POINT press = ImageCentre(View(), static_cast<int>(Picture(picture)));
        const POINT moved = {press.x + ::GetSystemMetrics(SM_CXDRAG) + 1, press.y};
        SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON | modifiers, press);
        SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON | modifiers, moved);
        SendMouse(View(), WM_LBUTTONUP, modifiers, moved);
    }

    CSettingRestorer m_restore;
    CRecordingMsg m_msg;
    ::CMsg* m_previousSink = nullptr;
    std::vector<bool> m_forwarded;  // the drag-source flag at each forward
};

TEST_F(DragMoveTest, ARealDragOntoTheViewSeesTheDragSourceFlagAndEndsWithoutAnEffect)
{
    ASSERT_TRUE(View().GetShownTargets().at(0)->IsFolder());
    DragFrom(2);
    EXPECT_EQ(SelectedIndices(View()), Pictures({2})) << "an unselected picture is dragged alone";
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
        size_t from;
        UINT keys;
        std::vector<size_t> after;
    } cases[] = {
        {"unselected", 4, 0, {4}},
        {"selected", 2, 0, {1, 2}},
        {"Ctrl adds", 4, MK_CONTROL, {1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOnly(View(), Pictures({1, 2}));
        SetModifiers(false, (c.keys & MK_CONTROL) != 0);
        DragFrom(c.from, c.keys);
        SetModifiers(false, false);
        EXPECT_EQ(SelectedIndices(View()), Pictures(c.after));
        EXPECT_FALSE(View().IsDragSource());
    }
}

TEST_F(DragMoveTest, WithoutCanDragDropEditThePressDoesNothing)
{
    GetCurrentSetting().UI.EditFlags &= ~fvt::EditFlags::CanDragDropEdit;
    SelectOnly(View(), Pictures({1}));
    DragFrom(3);
    EXPECT_EQ(SelectedIndices(View()), Pictures({1}));
    EXPECT_TRUE(m_forwarded.empty());
    EXPECT_TRUE(m_msg.m_shown.empty());
}

TEST_F(DragMoveTest, ItemsForbiddingEveryEffectShowAMessageAndDragNothing)
{
    const fvt::CTargetPtr& target = View().GetShownTargets().at(Picture(3));
    const std::shared_ptr<::CFileItem> item = target->m_item;
    target->m_item = std::make_shared<CForbiddingItem>(*item);
    DragFrom(3);
    target->m_item = item;
    ASSERT_EQ(m_msg.m_shown.size(), 1u);
    EXPECT_EQ(m_msg.m_shown[0], L"This item cannot be edited by drag and drop");
    EXPECT_EQ(m_msg.m_types[0] & MB_ICONMASK, UINT{MB_ICONERROR});
    EXPECT_TRUE(m_forwarded.empty()) << "no drag ran";
    EXPECT_EQ(SelectedIndices(View()), Pictures({3})) << "the selection made first stays";
    EXPECT_FALSE(View().IsDragSource());
}
