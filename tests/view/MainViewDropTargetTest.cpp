/*
 * Calls the view's drop target through IDropTarget, as OLE does during a drag, and checks the
 * effect it answers, the cell it highlights and what it forwards. A screen point leads to a folder
 * cell or to empty space, that to an item, and the item to a drop target from a replaceable
 * function. Here the function hands out a recorder, except in the last test, which uses the shell.
 * After a leave or a drop the view must hold nothing: no highlight, no data object and no inner
 * target.
 */
#include "ViewBed.h"

#include "ListTestSupport.h"
#include "archive/FileItem.h"
#include "shell/ShellFolder.h"
#include "support/DropTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace view_test;
using fvt_test::CRecordingDropTarget;

namespace {

class MainViewDropTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both folders must exist before Open lists the directory, or FolderIndex finds no cell
        // for them.
        std::filesystem::create_directory(m_folder.m_dir.Path() / L"sub1");
        std::filesystem::create_directory(m_folder.m_dir.Path() / L"sub2");
        m_data = fvt_test::MakeFileDropData({m_folder.m_dir / L"img00.png"});
        // Runs when the view wants a drop target for an item. It notes the last part of the item's
        // path, so m_entered gives the entered folders in order.
        Target().SetDropTargetOfItem([this](HWND, const CItemIDListHandle& item) {
            std::wstring path;
            EXPECT_HRESULT_SUCCEEDED(GetPathFromIDList(item, path));
            m_entered.push_back(std::filesystem::path(path).filename().wstring());
            return ATL::CComPtr<IDropTarget>(&m_recorder);
        });
    }

    fvt::CMainViewDropTargetImpl<fvt::CMainView>& Target() { return m_bed.m_view.GetDropTarget(); }
    IDropTarget& Ole() { return Target(); }

    // Waits until the view has settled and has a layout, which FolderIndex and CellPoint both
    // need.
    void Open()
    {
        m_bed.Open(m_folder.m_dir.Path().wstring());
        ASSERT_TRUE(m_bed.Settle());
        ASSERT_TRUE(m_bed.m_view.GetLayout());
    }
    // The shown index of a folder target, or -1.
    int FolderIndex(const std::wstring& name) const
    {
        // The result counts shown targets, not layout cells; CellPoint does the conversion between
        // the two.
        const fvt::CTargets& shown = m_bed.m_view.GetShownTargets();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i]->IsFolder() && shown[i]->m_item && m_bed.m_view.GetLayout()) {
                std::wstring path;
                if (SUCCEEDED(GetPathFromIDList(shown[i]->m_item->GetIDList(), path)) &&
                    std::filesystem::path(path).filename() == name)
                    return static_cast<int>(i);
            }
        return -1;
    }
    // The screen point at the centre of the cell of a shown index.
    POINTL CellPoint(int index) const
    {
        const fvt::CLayoutPtr& layout = m_bed.m_view.GetLayout();
        const RECT& r = layout->m_cells.at(layout->CellIndexFromTarget(index))->m_cellRect;
        // Cell rectangles are in client coordinates while a drag reports screen points, hence the
        // conversion after the centre is taken: left 100 and right 180 give x = 140.
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(m_bed.m_view.m_hWnd, &p);
        return {p.x, p.y};
    }
    // The bottom right pixel of the bed's area. It counts as empty space only because the short
    // list leaves that corner without a cell.
    POINTL EmptyPoint() const
    {
        POINT p = {CViewBed::kWidth - 1, CViewBed::kHeight - 1};
        ::ClientToScreen(m_bed.m_view.m_hWnd, &p);
        return {p.x, p.y};
    }
    bool Highlighted(int index) const
    {
        return (m_bed.m_view.GetShownTargets().at(index)->m_flags & fvt::CTarget::kDropTargetFlag) != 0;
    }
    size_t HighlightCount() const
    {
        size_t count = 0;
        for (const auto& target : m_bed.m_view.GetShownTargets())
            count += (target->m_flags & fvt::CTarget::kDropTargetFlag) != 0;
        return count;
    }
    // The state to be found after each finished drag. The recorder's count must be back at zero,
    // since a reference left over would mean the view still holds the inner target.
    void ExpectNothingHeld()
    {
        EXPECT_EQ(0u, HighlightCount());
        EXPECT_EQ(0u, m_recorder.m_refs);
        EXPECT_FALSE(Target().HasShellDropTarget());
        EXPECT_EQ(nullptr, Target().GetDragData());
        EXPECT_EQ(fvt::CMainViewDropTarget::kNoLayout, Target().GetCurrentItem());
    }

    CViewBed m_bed;
    CColourFolder m_folder{3};
    ATL::CComPtr<IDataObject> m_data;
    // A plain member handed out as a COM pointer. It is destroyed before m_bed, which is declared
    // earlier, so the view must have released it by then.
    CRecordingDropTarget m_recorder;
    std::vector<std::wstring> m_entered;
};

TEST_F(MainViewDropTargetTest, AFolderCellIsHighlightedAndEnteredEmptySpaceEntersTheOpenFolder)
{
    Open();
    const int sub1 = FolderIndex(L"sub1");
    ASSERT_GE(sub1, 0);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragEnter(m_data, 0, CellPoint(sub1), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_TRUE(Highlighted(sub1));
    EXPECT_EQ(1u, HighlightCount());
    // The effect is passed in and out. Setting it to a move again makes sure that the copy checked
    // below was written by this call.
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragOver(0, EmptyPoint(), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_EQ(0u, HighlightCount());
    const std::wstring folderName = m_folder.m_dir.Path().filename().wstring();
    EXPECT_EQ((std::vector<std::wstring>{L"sub1", folderName}), m_entered);
    // One DragOver that changes the item reaches the inner targets as two calls: the old one is
    // left before the new one is entered.
    EXPECT_EQ((std::vector<std::wstring>{L"enter", L"leave", L"enter"}), m_recorder.m_calls);
    EXPECT_EQ(S_OK, Ole().DragLeave());
    ExpectNothingHeld();
}

TEST_F(MainViewDropTargetTest, ADropOnAFolderForwardsItAndLeavesNothingHighlighted)
{
    Open();
    const int sub2 = FolderIndex(L"sub2");
    ASSERT_GE(sub2, 0);
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragEnter(m_data, 0, EmptyPoint(), &effect));
    effect = DROPEFFECT_MOVE;
    // The drop lands on another item than the one entered, with no DragOver between. Drop itself
    // has to leave the open folder and enter sub2 before it forwards.
    EXPECT_EQ(S_OK, Ole().Drop(m_data, 0, CellPoint(sub2), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_EQ((std::vector<std::wstring>{L"enter", L"leave", L"enter", L"drop"}), m_recorder.m_calls);
    // No DragLeave follows a drop, so Drop must do the clearing itself.
    ExpectNothingHeld();
}

TEST_F(MainViewDropTargetTest, TheViewsOwnDragGivesNoEffectOverItsSelectionOrPlainlyBackIntoItsFolder)
{
    Open();
    const int sub1 = FolderIndex(L"sub1");
    ASSERT_GE(sub1, 0);
    // Puts sub1 into the selection, so that its cell counts as part of what is being dragged.
    m_bed.m_view.GetShownTargets()[sub1]->m_selectNo = 0;
    m_bed.m_view.SetDragSource(true);
    struct Case
    {
        bool overFolder;
        DWORD keys;
        DWORD expected;
    };
    // Over the selection there is no effect. Over empty space a plain drag would put the files
    // back where they are and gets none either, while Ctrl or the right button lets the folder's
    // answer, a copy, through.
    for (const Case& c : {Case{true, 0, DROPEFFECT_NONE}, Case{false, 0, DROPEFFECT_NONE},
                          Case{false, MK_CONTROL, DROPEFFECT_COPY}, Case{false, MK_RBUTTON, DROPEFFECT_COPY}}) {
        DWORD effect = DROPEFFECT_MOVE;
        EXPECT_EQ(S_OK, Ole().DragEnter(m_data, c.keys, c.overFolder ? CellPoint(sub1) : EmptyPoint(), &effect));
        EXPECT_EQ(c.expected, effect) << c.overFolder << " " << c.keys;
        EXPECT_EQ(S_OK, Ole().DragLeave());
        ExpectNothingHeld();
    }
    m_bed.m_view.SetDragSource(false);
}

// Open is not called, so there is no layout to look a point up in. The calls still succeed, but
// with no effect and without asking for an inner target.
TEST_F(MainViewDropTargetTest, WithoutALayoutEnterOverAndDropGiveNoEffect)
{
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragEnter(m_data, 0, EmptyPoint(), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragOver(0, EmptyPoint(), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().Drop(m_data, 0, EmptyPoint(), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_TRUE(m_recorder.m_calls.empty());
    ExpectNothingHeld();
}

TEST_F(MainViewDropTargetTest, WithNothingOpenNoCellAndNoSpaceTakesADrop)
{
    Open();
    // The same list again without a navigation record: the cells stay, nothing is open.
    {
        doc_test::CListRegistry registry;
        fvt::CDocChangeEvent event;
        event.m_flags = fvt::DocChangeEventFlags::Update;
        m_bed.m_doc.SetTargets(doc_test::ListNow(m_folder.m_dir.Path().wstring()), event);
    }
    ASSERT_TRUE(m_bed.Settle());
    ASSERT_TRUE(m_bed.m_view.GetLayout());
    ASSERT_FALSE(m_bed.m_view.GetCurrentNavi());
    // Looked up after the list was replaced, since an index belongs to the targets shown at that
    // moment.
    const int sub1 = FolderIndex(L"sub1");
    ASSERT_GE(sub1, 0);
    for (const POINTL point : {CellPoint(sub1), EmptyPoint()}) {
        DWORD effect = DROPEFFECT_COPY;
        // Ctrl and an allowed copy are used because they get an effect when a folder is open; the
        // refusal thus comes from nothing being open, even over the cell of sub1.
        EXPECT_EQ(S_OK, Ole().DragEnter(m_data, MK_CONTROL, point, &effect));
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
        effect = DROPEFFECT_COPY;
        EXPECT_EQ(S_OK, Ole().Drop(m_data, MK_CONTROL, point, &effect));
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
        ExpectNothingHeld();
    }
    EXPECT_TRUE(m_entered.empty());
    EXPECT_TRUE(m_recorder.m_calls.empty());
}

TEST_F(MainViewDropTargetTest, TheObjectAnswersItsInterfacesAndOleHoldsItFromCreationToDestruction)
{
    IUnknown* unknown = nullptr;
    ASSERT_EQ(S_OK, Ole().QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    // A successful QueryInterface adds a reference, which has to be given back or the counts below
    // would be off by one.
    unknown->Release();
    void* other = nullptr;
    EXPECT_EQ(E_NOINTERFACE, Ole().QueryInterface(IID_IDataObject, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(E_POINTER, Ole().QueryInterface(IID_IDropTarget, nullptr));

    // OLE holds it from the view's creation; the revocation at WM_DESTROY lets go.
    EXPECT_TRUE(Target().IsDropTargetRegistered());
    // AddRef returns the new count, so more than 1 shows a holder besides this test. After the
    // window is destroyed the same call gives exactly 1.
    EXPECT_GT(Ole().AddRef(), 1u);
    Ole().Release();
    m_bed.m_view.DestroyWindow();
    EXPECT_FALSE(Target().IsDropTargetRegistered());
    EXPECT_EQ(1u, Ole().AddRef());
    Ole().Release();
}

TEST_F(MainViewDropTargetTest, EnteringARealFolderCellGetsAnEffectFromTheShell)
{
    // Replaces the function from SetUp, so the recorder takes no part and the folder's real drop
    // target answers.
    Target().SetDropTargetOfItem(GetShellDropTargetOfItem);
    Open();
    const int sub1 = FolderIndex(L"sub1");
    ASSERT_GE(sub1, 0);
    const ATL::CComPtr<IDataObject> data = fvt_test::ShellDataObjectOf(m_folder.m_dir / L"img00.png");
    ASSERT_TRUE(data);
    // Ctrl asks for a copy: Wine's folder answers no effect to a plain drag.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(S_OK, Ole().DragEnter(data, MK_CONTROL, CellPoint(sub1), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_TRUE(Target().HasShellDropTarget());
    EXPECT_EQ(S_OK, Ole().DragLeave());
    ExpectNothingHeld();
}

}  // namespace
