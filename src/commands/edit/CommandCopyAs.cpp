/*
 * Puts a picture on the clipboard, either a target's original frame or a rectangle copied from the
 * view's window. ExecImpl finds the view and the target, pauses loading and then calls
 * CopyOriginal or CopyShown. CopyShown works on live window pixels, so it must hide what is
 * unwanted, repaint and copy in that order, then put the view back.
 */
#include "commands/edit/CommandCopyAs.h"

#include "app/FrameCommandHost.h"
#include "commands/edit/CommandCutCopy.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ShownLocation.h"
#include "commands/table/SlotFactory.h"
#include "document/Target.h"
#include "document/TargetList.h"
#include "foundation/ErrorGuard.h"
#include "imaging/Dib.h"
#include "render/layout/Layout.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/view.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "shell/Clipboard.h"
#include "uikit/clipboard_drop/ClipboardUtil.h"
#include "uikit/drawing/DibMemoryDC.h"
#include "view/MainView.h"

#include <optional>
#include <vector>

namespace fvt {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

void FireLayoutChanged()
{
    if (CSettingManager* manager = CSettingManager::Get())
        manager->FireLayoutChanged(nullptr);
}

// The cell of the target as the view shows its image; IDS_NO_LAYOUT when the
// target is not on the page or shows nothing.
RECT GetShownImageRect(const CMainView& view, int index)
{
    const CLayoutPtr& layout = view.GetLayout();
    if (!layout)
        throw my::CException(IDS_NO_LAYOUT);
    // The target may have no cell, an index past the end or an empty slot; all three are refused
    // before the cell is read.
    const int cell = layout->CellIndexFromTarget(index);
    if (cell < 0 || cell >= static_cast<int>(layout->m_cells.size()) || !layout->m_cells[cell])
        throw my::CException(IDS_NO_LAYOUT);
    RECT rect{};
    // Cuts off what a large image has outside its cell: cell (0,0,100,100) and image
    // (-50,20,150,80) give (0,20,100,80). IntersectRect returns zero when the two don't overlap.
    if (!::IntersectRect(&rect, &layout->m_cells[cell]->m_cellRect, &layout->m_cells[cell]->m_imageRect))
        throw my::CException(IDS_NO_LAYOUT);
    return rect;
}

// InvalidateRect alone leaves the painting for later; UpdateWindow has it done before returning,
// so the window's pixels can be copied right after.
void RepaintNow(HWND window)
{
    ::InvalidateRect(window, nullptr, FALSE);
    ::UpdateWindow(window);
}

// Takes the selection marks and the information texts off the view while
// the picture is taken; Restore puts them back as they were.
class CPlainViewState
{
public:
    explicit CPlainViewState(const CTargets& targets) : m_targets(targets)
    {
        // The indices must be saved before the selection is cleared, or Restore would have nothing
        // to select.
        GetSelectedTargetIndices(m_targets, m_selected);
        ClearTargetSelection(m_targets);
        m_showInfo = GetCurrentSetting().Layout.ShowInfo;
        // When the texts are already off, the setting is left alone and no layout change is fired,
        // here or in Restore.
        if (m_showInfo) {
            GetCurrentSetting().Layout.ShowInfo = false;
            FireLayoutChanged();
        }
    }

    // No destructor calls this, so the owner has to call it on the normal way out and on the error
    // path.
    void Restore()
    {
        SetTargetSelection(m_targets, m_selected);
        if (m_showInfo) {
            GetCurrentSetting().Layout.ShowInfo = true;
            FireLayoutChanged();
        }
    }

private:
    // A reference, with the selection kept as indices into it: the list must outlive this object
    // and keep its order until Restore.
    const CTargets& m_targets;
    std::vector<size_t> m_selected;
    bool m_showInfo = false;
};

// The rectangle of the view's window as a 24-bit DIB on the clipboard.
void CopyWindowRect(HWND window, const RECT& rect)
{
    const HDC screen = ::GetDC(window);
    CDibMemoryDC memory;
    const HDC dc = memory.Create(screen, rect, 24);
    // The same left and top serve as source and destination, which relies on Create setting up the
    // memory DC in the window's coordinates.
    const bool copied = dc && ::BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                       screen, rect.left, rect.top, SRCCOPY);
    // Read before ReleaseDC, which could overwrite the error code of the copy.
    const DWORD error = ::GetLastError();
    ::ReleaseDC(window, screen);
    if (!copied || !memory.GetSurface())
        ThrowErrorHr(IDS_FAILED_COPY_BITMAP_DATA, HRESULT_FROM_WIN32(error));
    if (!CopyDibToClipboard(GetCommandFrameWindow(), *memory.GetSurface(), false, kWhite))
        throw my::CException(IDS_FAILED_SET_CLIPBOARD_OLE_DATA);
}

void CopyOriginal(const CMainView& view, int index)
{
    const CTargetPtr& target = view.GetShownTargets()[static_cast<size_t>(index)];
    // Frame 0 only, so an image with several frames is copied as its first one. The shared pointer
    // keeps it alive until SetImage returns.
    const std::shared_ptr<CImg> image = target->GetOriginalFrame(0);
    if (!image)
        ThrowInternalError(L"CTarget::LoadOriginalImg returns NULL !");
    CClipboard::SetImage(GetCommandFrameWindow(), *image, false, kWhite);
}

// The view's picture of the rectangle, with the selection and the
// information texts taken off for a resized copy.
void CopyShown(CMainView& view, const RECT& rect, bool plainView)
{
    // Done before the repaint below, so that the area the bars covered is drawn again.
    if (IFrameCommandHost* frame = IFrameCommandHost::Instance)
        frame->HideAutoHideBars();
    std::optional<CPlainViewState> plain;
    if (plainView)
        plain.emplace(view.GetShownTargets());
    // Repaints even when plain is empty, as for a snapshot; for a resized copy this brings the
    // marks and texts back on the screen.
    const auto restore = [&] {
        if (plain)
            plain->Restore();
        RepaintNow(view.m_hWnd);
    };
    try {
        RepaintNow(view.m_hWnd);
        CopyWindowRect(view.m_hWnd, rect);
    } catch (...) {
        // The view is put back first, then the same exception goes on to the caller.
        restore();
        throw;
    }
    restore();
}

}  // namespace

void CCommandCopyAs::ExecImpl(bool doIt)
{
    // An unknown id does nothing and raises no error, even without a view.
    if (m_id != ID_COPY_AS_ORIGINAL && m_id != ID_COPY_AS_RESIZED && m_id != ID_COPY_AS_SNAPSHOT)
        return;
    CMainView& view = GetCommandView();
    int index = -1;
    // A snapshot takes the whole client area and needs no target, so index stays -1 and is not
    // used.
    if (m_id != ID_COPY_AS_SNAPSHOT) {
        DWORD flags = CMainView::TargetMeant;
        index = view.ResolveCommandTarget(flags);
    }
    // The cell is looked up only in a real run, so a resized copy can pass the dry run and still
    // throw IDS_NO_LAYOUT.
    if (!doIt)
        return;
    // Lives to the end of the function, so loading stays paused through the copy and the
    // restoring.
    const CLoadingPause pause(&view);
    if (m_id == ID_COPY_AS_ORIGINAL) {
        CopyOriginal(view, index);
        return;
    }
    RECT rect{};
    if (m_id == ID_COPY_AS_SNAPSHOT)
        ::GetClientRect(view.m_hWnd, &rect);
    else
        rect = GetShownImageRect(view, index);
    CopyShown(view, rect, m_id == ID_COPY_AS_RESIZED);
}

void RegisterCommandCopyAs(CCommandRegistry& registry)
{
    // The id in the template argument is meant for m_id, which picks the branch in ExecImpl, so
    // both ids on a line must match.
    registry.Slot(kCopyAsOriginalSlot, ID_COPY_AS_ORIGINAL, &MakeSlotCommand<CCommandCopyAs, ID_COPY_AS_ORIGINAL>);
    registry.Slot(kCopyAsResizedSlot, ID_COPY_AS_RESIZED, &MakeSlotCommand<CCommandCopyAs, ID_COPY_AS_RESIZED>);
    registry.Slot(kCopyAsSnapshotSlot, ID_COPY_AS_SNAPSHOT, &MakeSlotCommand<CCommandCopyAs, ID_COPY_AS_SNAPSHOT>);
}

}  // namespace fvt
