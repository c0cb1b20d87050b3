/*
 * Covers the start of a shell drag and the decision, made while it runs, to go on, drop or cancel.
 * The drop source is tested alone with button and key states; BeginShellDrag is tested on a real
 * file, where it fills the context with the allowed effects, the data object and the drop source.
 * A mock folder then makes the preparation fail at successive stages. The context needs its folder
 * and child set before BeginShellDrag is called.
 */
#include "resources/strings/shell.h"
#include "shell/DropSource.h"
#include "shell/ShellDrag.h"

#include "MockShellFolder.h"
#include "ShellTestSupport.h"
#include "shell/ShellFolder.h"
#include "support/HiddenWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace shell_test;

namespace {

TEST(DropSourceTest, ButtonsAndEscDecideWhetherTheDragGoesOn)
{
    const DWORD left = MK_LBUTTON;
    const DWORD right = MK_RBUTTON;
    const DWORD middle = MK_MBUTTON;
    struct Case
    {
        const char* name;
        DWORD start;
        BOOL esc;
        DWORD keys;
        HRESULT expected;
    } cases[] = {
        {"left held", left, FALSE, left, S_OK},
        {"left released", left, FALSE, 0, DRAGDROP_S_DROP},
        {"left with right added", left, FALSE, left | right, DRAGDROP_S_CANCEL},
        {"left swapped for right", left, FALSE, right, DRAGDROP_S_CANCEL},
        {"left, Esc", left, TRUE, left, DRAGDROP_S_CANCEL},
        {"right held", right, FALSE, right | MK_SHIFT, S_OK},
        {"right released", right, FALSE, 0, DRAGDROP_S_DROP},
        {"right, Esc", right, TRUE, 0, DRAGDROP_S_CANCEL},
        {"middle start", middle, FALSE, middle, DRAGDROP_S_CANCEL},
        {"several at the start", left | right, FALSE, left | right, DRAGDROP_S_CANCEL},
        {"no button at the start", 0, FALSE, 0, DRAGDROP_S_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ATL::CComPtr<CDropSourceDefaultBase> source;
        CDropSourceDefaultBase::CreateInstance(source);
        source->SetStartMode(c.start);
        EXPECT_EQ(c.expected, source->QueryContinueDrag(c.esc, c.keys));
        EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_COPY));
    }
    // Modifier keys alone give mode 0, as no button is down. Two buttons give 4 and not a mode of
    // either one.
    EXPECT_EQ(0, GetDragMode(MK_SHIFT | MK_CONTROL));
    EXPECT_EQ(3, GetDragMode(MK_MBUTTON));
    EXPECT_EQ(4, GetDragMode(MK_RBUTTON | MK_MBUTTON));
}

class ShellDragTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::wstring file = m_dir.WriteFile(L"photo.jpg", "jpg");
        m_list = ListOf(file);
        LPCITEMIDLIST child = nullptr;
        // Splits the full list into the parent folder and the child relative to it, the pair that
        // BeginShellDrag works on.
        BindToParentOrThrow(m_list, m_context.m_folder, &child);
        m_context.m_child = child;
    }

    static bool HasDropFiles(IDataObject* data)
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // Compares with S_OK because QueryGetData may answer with another success code, such as
        // S_FALSE, for a format it does not have. A null object counts as having no files.
        return data && data->QueryGetData(&format) == S_OK;
    }

    // Members are destroyed in reverse order, so the context releases its shell objects before the
    // directory goes.
    fvt_test::CTempDir m_dir;
    CItemIDList m_list;
    CShellDragContext m_context;
    fvt_test::CHiddenWindow m_window;
};

TEST_F(ShellDragTest, AFileGivesItsEffectsAndTheShellsDataObject)
{
    BeginShellDrag(m_context, m_window.Handle(), POINT{5, 5}, MK_RBUTTON);
    EXPECT_NE(0u, m_context.m_allowedEffects & DROPEFFECT_COPY);
    // Bits other than copy, move and link must have been masked out, since shell attributes hold
    // many flags that are not drop effects.
    EXPECT_EQ(0u, m_context.m_allowedEffects & ~DWORD(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK));
    EXPECT_TRUE(HasDropFiles(m_context.m_dataObject));
    ASSERT_TRUE(m_context.m_dropSource);
    // Started with the right button: releasing it drops.
    EXPECT_EQ(S_OK, m_context.m_dropSource->QueryContinueDrag(FALSE, MK_RBUTTON));
    EXPECT_EQ(DRAGDROP_S_DROP, m_context.m_dropSource->QueryContinueDrag(FALSE, 0));

    EXPECT_EQ(m_context.m_allowedEffects, GetItemDropEffects(m_context.m_folder, m_context.m_child));
    ATL::CComPtr<IDataObject> data;
    GetItemDataObject(m_context.m_folder, m_context.m_child, data);
    EXPECT_TRUE(HasDropFiles(data));
}

TEST_F(ShellDragTest, WorksWithOrWithoutTheShellsDragImage)
{
    BeginShellDrag(m_context, m_window.Handle(), POINT{0, 0}, MK_LBUTTON);
    // Whether the shell supplies an image depends on the system, so the test asks only that both
    // starts agree, the second one without a window.
    const bool hadImage = m_context.m_dragImage != nullptr;
    // The drag image is optional: a second start over a released one works alike.
    m_context.m_dragImage.Release();
    m_context.m_dataObject.Release();
    BeginShellDrag(m_context, nullptr, POINT{0, 0}, MK_LBUTTON);
    EXPECT_EQ(hadImage, m_context.m_dragImage != nullptr);
    EXPECT_TRUE(HasDropFiles(m_context.m_dataObject));
}

TEST(ShellDragFailureTest, AnItemWithoutEffectsOrDataObjectIsRefused)
{
    CMockShellFolder folder;
    // The three items fail one stage later each time: "missing" has no attributes to read,
    // "locked" has attributes but none that permits a drop effect, and "open" may be copied but
    // yields no data object.
    folder.AddChild(L"locked", SFGAO_FILESYSTEM);
    folder.AddChild(L"open", SFGAO_CANCOPY);
    CShellDragContext context;
    context.m_folder = &folder;
    context.m_child = MakeNamedItem(L"missing");
    EXPECT_EQ(IDS_FAILED_GET_SHELL_ITEM_ATTRIBUTES,
              ThrownId([&] { BeginShellDrag(context, nullptr, POINT{}, MK_LBUTTON); }));
    context.m_child = MakeNamedItem(L"locked");
    EXPECT_EQ(IDS_NO_AVAILABLE_DROP_EFFECT, ThrownId([&] { BeginShellDrag(context, nullptr, POINT{}, MK_LBUTTON); }));
    context.m_child = MakeNamedItem(L"open");
    // The mock offers no data object.
    EXPECT_EQ(IDS_FAILED_CREATE_DATA_OBJECT, ThrownId([&] { BeginShellDrag(context, nullptr, POINT{}, MK_LBUTTON); }));
    // The effects are stored before the data object is requested, so they remain after that
    // failure.
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), context.m_allowedEffects);
    // The folder lives on the stack, so the context gives up its reference before the folder goes.
    context.m_folder.Release();
}

}  // namespace
