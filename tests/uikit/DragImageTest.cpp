/*
 * Checks that a drag can be started and cancelled whether or not the shell's drag-image helper
 * could be created, and that flags are reduced to valid drop effects. Each drag runs on a thread
 * of its own, because COM is initialised per thread and the case without it needs a thread that
 * never had it. A drop source that cancels when first asked keeps the drag from waiting for the
 * mouse.
 */
#include "uikit/clipboard_drop/DragImage.h"

#include "shell/SimpleDataObject.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <ole2.h>

#include <thread>

namespace {

// A drop source that ends every drag at once; it lives on the stack of the
// test, so it does not count references.
class CCancellingSource : public IDropSource
{
public:
    // Hands out the pointer without counting, in line with the constant AddRef and Release.
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IDropSource) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDropSource*>(this);
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 1; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(QueryContinueDrag)(BOOL, DWORD) override
    {
        ++asked;
        return DRAGDROP_S_CANCEL;
    }
    STDMETHOD(GiveFeedback)(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

    int asked = 0;
};

// The drag starts as E_FAIL, so a drag that never ran can't pass for a cancelled one.
struct CDragResult
{
    bool hadObject = false;
    HRESULT drag = E_FAIL;
    int asked = 0;
};

// Prepares the image on a thread with or without COM, then drags and
// cancels under OLE as the main view does.
CDragResult DragOnThread(bool comFirst)
{
    CDragResult result;
    // The join comes before the return, so the lambda may write to the local result by reference.
    std::thread([&] {
        if (comFirst)
            ::OleInitialize(nullptr);
        fvt_test::CHiddenWindow window;
        ATL::CComPtr<IDataObject> data;
        CSimpleDataObject::CreateInstance(data);
        ATL::CComPtr<IDragSourceHelper> helper;
        POINT point = {5, 5};
        CreateDragImageFromWindow(helper, window.Handle(), &point, data);
        result.hadObject = helper != nullptr;
        // DoDragDrop needs OLE on its thread, so it is initialised here at the latest. Just one of
        // the two branches runs, which the single OleUninitialize balances.
        if (!comFirst)
            ::OleInitialize(nullptr);
        CCancellingSource source;
        DWORD effect = 0;
        result.drag = ::DoDragDrop(data, &source, DropEffectsFromFlags(7), &effect);
        result.asked = source.asked;
        // Both pointers are released by hand because their destructors would run after
        // OleUninitialize, when COM is already gone from the thread.
        helper.Release();
        data.Release();
        ::OleUninitialize();
    }).join();
    return result;
}

}  // namespace

TEST(DragImage, DropEffectsFromFlags)
{
    // Only the low three bits, copy, move and link, pass: 8 becomes 0, and 0xFFFFFFFD becomes 5.
    struct Case
    {
        DWORD flags, effects;
    } cases[] = {{7, 7}, {2, 2}, {8, 0}, {0, 0}, {1, DROPEFFECT_COPY}, {4, DROPEFFECT_LINK}, {0xFFFFFFFD, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(DropEffectsFromFlags(c.flags), c.effects) << c.flags;
}

TEST(DragImage, TheDragStartsAndEndsWithOrWithoutTheImageObject)
{
    const CDragResult withoutCom = DragOnThread(false);
    EXPECT_FALSE(withoutCom.hadObject);
    EXPECT_EQ(withoutCom.drag, DRAGDROP_S_CANCEL);
    EXPECT_GE(withoutCom.asked, 1);

    const CDragResult withCom = DragOnThread(true);
    EXPECT_TRUE(withCom.hadObject) << "Wine has the object; its drag-image calls answer E_NOTIMPL";
    EXPECT_EQ(withCom.drag, DRAGDROP_S_CANCEL);
    EXPECT_GE(withCom.asked, 1);

    ATL::CComPtr<IDragSourceHelper> helper;
    // A new thread has no COM, so the call has to report failure through its result instead of
    // throwing.
    std::thread([&] { EXPECT_TRUE(FAILED(CreateDragImageFromWindow(helper))); }).join();
}
