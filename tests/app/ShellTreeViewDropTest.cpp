/*
 * Plays the part of OLE towards the tree's drop target: it calls DragEnter, DragOver, Drop and
 * DragLeave with screen points over chosen items. In most tests the shell's drop target for an
 * item is replaced by one recorder, which notes the calls and key states, while the fixture notes
 * which item was asked for. From these lists a test reads the order of the calls, and
 * ExpectNothingHeld then checks that highlight, item target and drag data are gone. One test uses
 * the shell's own target, and another checks registration and reference counts.
 */
#include "ShellTreeFixture.h"

#include "shell/ShellFolder.h"
#include "support/DropTesting.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace fvt_test;

namespace {

// The tree over a listed folder, its items' shell targets replaced by one
// recording target; the names of the entered items are kept.
class ShellTreeViewDropTest : public ShellTreeViewTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in. The wrapper stops this SetUp too,
        // before it uses a tree that was not built.
        ASSERT_NO_FATAL_FAILURE(ShellTreeViewTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
        // As in the side panel, the open folder is selected: Wine ignores the
        // removal of the drop highlight (TVGN_DROPHILITE of null) while no
        // item is selected.
        m_tree.SelectItem(m_root);
        m_data = MakeFileDropData({m_dir / L"a.txt"});
        // Runs whenever the tree asks for an item's target, so m_entered gets one name per request
        // and not one per drag call.
        Target().SetDropTargetOfItem([this](HWND, const CItemIDListHandle& item) {
            std::wstring path;
            EXPECT_HRESULT_SUCCEEDED(GetPathFromIDList(item, path));
            m_entered.push_back(std::filesystem::path(path).filename().wstring());
            return ATL::CComPtr<IDropTarget>(&m_recorder);
        });
    }

    CShellTreeViewDropTarget<CShellTreeView>& Target() { return m_tree.GetDropTarget(); }
    // The same object seen through the COM interface, as OLE calls it.
    IDropTarget& Ole() { return Target(); }

    // The screen point in the middle of an item's label.
    POINTL ItemPoint(const std::wstring& name)
    {
        const HTREEITEM item = Child(m_root, name);
        EXPECT_NE(nullptr, item) << name;
        RECT rect{};
        // TRUE asks for the rectangle of the label text only, so the middle lies on the label and
        // not on the empty part of the row.
        EXPECT_TRUE(m_tree.GetItemRect(item, &rect, TRUE));
        POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(m_tree.m_hWnd, &point);
        // IDropTarget takes screen coordinates, hence the conversion from client coordinates just
        // before.
        return {point.x, point.y};
    }
    // Below the last item.
    POINTL EmptyPoint()
    {
        RECT client{};
        m_tree.GetClientRect(&client);
        // The root and its three children fill only the top of the 220 pixel high window, so a
        // point two pixels above the bottom hits no item.
        POINT point = {client.right / 2, client.bottom - 2};
        ::ClientToScreen(m_tree.m_hWnd, &point);
        return {point.x, point.y};
    }
    std::wstring Highlighted()
    {
        const HTREEITEM item = m_tree.GetDropHilightItem();
        return item ? ItemText(m_tree.m_hWnd, item) : std::wstring();
    }
    void ExpectNothingHeld()
    {
        EXPECT_EQ(nullptr, m_tree.GetDropHilightItem());
        // The recorder is a member of the fixture and is not freed by its last Release; a count
        // other than zero shows a reference that was kept.
        EXPECT_EQ(0u, m_recorder.m_refs);
        EXPECT_FALSE(Target().HasItemDropTarget());
        EXPECT_EQ(nullptr, Target().GetDragData());
    }

    ATL::CComPtr<IDataObject> m_data;
    CRecordingDropTarget m_recorder;
    std::vector<std::wstring> m_entered;
};

TEST_F(ShellTreeViewDropTest, TheHighlightFollowsAndTheOldTargetIsLeftBeforeTheNewIsEntered)
{
    // The effect goes in as what the source allows and comes back as the answer, so it is set
    // again before the next call. Going in as MOVE and coming back as COPY shows that the
    // recorder's answer was passed on.
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragEnter(m_data, MK_LBUTTON, ItemPoint(L"b"), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_EQ(L"b", Highlighted());
    EXPECT_EQ(m_data.p, Target().GetDragData());

    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragOver(MK_LBUTTON | MK_CONTROL, ItemPoint(L"b"), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragOver(MK_LBUTTON | MK_SHIFT, ItemPoint(L"empty"), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_EQ(L"empty", Highlighted());
    // Three calls but two names: the DragOver on the same item uses the target it already has.
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"empty"}), m_entered);
    EXPECT_EQ((std::vector<std::wstring>{L"enter", L"over", L"leave", L"enter"}), m_recorder.m_calls);
    // The key state reaches the item's target unchanged.
    EXPECT_EQ((std::vector<DWORD>{MK_LBUTTON, MK_LBUTTON | MK_CONTROL, MK_LBUTTON | MK_SHIFT}), m_recorder.m_keys);

    // Empty space takes no drop, on the way there, over it and released there.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        effect = DROPEFFECT_MOVE;
        // Step 0 leaves the item, step 1 moves on with no target held, and step 2 releases the
        // button over empty space.
        EXPECT_EQ(S_OK, step < 2 ? Ole().DragOver(MK_LBUTTON, EmptyPoint(), &effect)
                                 : Ole().Drop(m_data, 0, EmptyPoint(), &effect));
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
        EXPECT_EQ(L"", Highlighted());
    }
    // Just one "leave" was added in the three steps, and no "drop" reached the recorder.
    EXPECT_EQ((std::vector<std::wstring>{L"enter", L"over", L"leave", L"enter", L"leave"}), m_recorder.m_calls);
    ExpectNothingHeld();
}

TEST_F(ShellTreeViewDropTest, ADropOnAnotherItemLeavesEntersAndDropsThere)
{
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, Ole().DragEnter(m_data, MK_RBUTTON, ItemPoint(L"b"), &effect));
    effect = DROPEFFECT_MOVE | DROPEFFECT_LINK;
    // The drop comes on another item without a DragOver in between, so Drop itself has to switch
    // targets: it leaves "b", enters "a.txt" and drops there.
    EXPECT_EQ(S_OK, Ole().Drop(m_data, MK_RBUTTON, ItemPoint(L"a.txt"), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"a.txt"}), m_entered);
    EXPECT_EQ((std::vector<std::wstring>{L"enter", L"leave", L"enter", L"drop"}), m_recorder.m_calls);
    EXPECT_EQ((std::vector<DWORD>{MK_RBUTTON, MK_RBUTTON, MK_RBUTTON}), m_recorder.m_keys);
    ExpectNothingHeld();

    // Leaving from an item lets its target go as well.
    EXPECT_EQ(S_OK, Ole().DragEnter(m_data, 0, ItemPoint(L"b"), &effect));
    EXPECT_EQ(S_OK, Ole().DragLeave());
    EXPECT_EQ(L"leave", m_recorder.m_calls.back());
    ExpectNothingHeld();
}

TEST_F(ShellTreeViewDropTest, AnItemWithoutAShellTargetTakesNoDrop)
{
    // An empty pointer stands for an item that the shell offers no target for.
    Target().SetDropTargetOfItem([](HWND, const CItemIDListHandle&) { return ATL::CComPtr<IDropTarget>(); });
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, Ole().DragEnter(m_data, 0, ItemPoint(L"a.txt"), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    // The highlight follows the mouse even where the answer is "no drop".
    EXPECT_EQ(L"a.txt", Highlighted());
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, Ole().Drop(m_data, 0, ItemPoint(L"a.txt"), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    ExpectNothingHeld();
}

TEST_F(ShellTreeViewDropTest, EnteringARealFolderItemGetsAnEffectFromTheShell)
{
    Target().SetDropTargetOfItem(GetShellDropTargetOfItem);
    const ATL::CComPtr<IDataObject> data = ShellDataObjectOf(m_dir / L"a.txt");
    ASSERT_TRUE(data);
    // Ctrl asks for a copy: Wine's folder answers no effect to a plain drag.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(S_OK, Ole().DragEnter(data, MK_CONTROL, ItemPoint(L"b"), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_TRUE(Target().HasItemDropTarget());
    // Leaving instead of dropping keeps the shell from really copying the file.
    EXPECT_EQ(S_OK, Ole().DragLeave());
    ExpectNothingHeld();
}

TEST_F(ShellTreeViewDropTest, OleHoldsTheTargetFromCreationToDestruction)
{
    EXPECT_TRUE(Target().IsDropTargetRegistered());
    // OLE's references go with the revocation at WM_DESTROY.
    EXPECT_GT(Ole().AddRef(), 1u);
    Ole().Release();
    m_tree.DestroyWindow();
    EXPECT_FALSE(Target().IsDropTargetRegistered());
    // Exactly 1 is the test's own reference, so the count had gone back to zero. The object can
    // still be called because it belongs to the tree, which outlives its window.
    EXPECT_EQ(1u, Ole().AddRef());
    Ole().Release();
}

}  // namespace
