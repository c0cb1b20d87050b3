/*
 * Turns a drag in the view into an OLE drag and drop of the selected targets. The first Drag step
 * does the whole job: it adjusts the selection to the picture under the point, asks the listeners
 * which effects they allow, builds the data object and stays in DoDragDrop until the drop or
 * cancel. Errors on the way are captured and shown once, in a message box.
 */
#include "document/TargetList.h"
#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "resources/strings/view.h"
#include "settings/Setting.h"
#include "shell/DropSource.h"
#include "uikit/clipboard_drop/DragImage.h"
#include "uikit/messages/ProgramMsg.h"
#include "view/MainView.h"
#include "view/MainViewDrags.h"

namespace fvt {

namespace {

constexpr DWORD kAllEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// Clears the view's drag-source flag however the drag leaves.
class CDragSourceScope
{
public:
    explicit CDragSourceScope(CMainView& view) : m_view(view) { m_view.SetDragSource(true); }
    ~CDragSourceScope() { m_view.SetDragSource(false); }
    // A copy would clear the flag in its destructor while the drag still runs.
    CDragSourceScope(const CDragSourceScope&) = delete;
    CDragSourceScope& operator=(const CDragSourceScope&) = delete;

private:
    CMainView& m_view;
};

}  // namespace

void CDragMoveImpl::Begin(UINT, POINT, POINT)
{
    m_started = false;
}

void CDragMoveImpl::Drag(UINT keys, POINT, POINT point, bool& end)
{
    if (end || m_started || !GetView().GetSetting().UI.HasEditFlags(EditFlags::CanDragDropEdit))
        return;
    // Set before DoDragDrop, which runs its own message loop: a nested call finds m_started and
    // returns at once. Setting end finishes the press, as the drop consumes the button release.
    m_started = true;
    end = true;
    CSimpleErr err;
    InvokeCapturingError(err, [&] {
        if (!GetView().GetLayout())
            return;
        SelectUnder(keys, point);
        DragSelection(keys, point);
    });
    if (err.m_id != 0)
        GetMsgSink().Show(err.m_text, MB_ICONERROR);
}

void CDragMoveImpl::SelectUnder(UINT keys, POINT point)
{
    int part = HIT_NONE;
    const int index = GetView().GetLayout()->HitTest(point, &part);
    const CTargets& shown = GetView().GetShownTargets();
    // Off a picture, the selection stays as it is and DragSelection drags what is already
    // selected. The index comes from the layout, so it is also checked against the shown targets.
    if (part <= HIT_CELL || index < 0 || static_cast<size_t>(index) >= shown.size())
        return;
    // Shift extends the range only for a drag without the right button.
    if ((keys & MK_SHIFT) && !(keys & MK_RBUTTON)) {
        SelectRangeTo(keys, point);
        return;
    }
    const bool selected = shown[index]->IsSelected();
    SetAnchorAt(keys, point);
    // A selected picture drags the whole selection; Ctrl adds it first.
    if (selected && !(keys & MK_CONTROL))
        return;
    CIndexList current;
    GetSelectedIndices(current);
    // Ctrl adds rather than toggles, so the picture under the point is part of the drag in either
    // mode.
    ApplySelection(current, {static_cast<size_t>(index)}, (keys & MK_CONTROL) ? SelectUnion : SelectReplace);
}

void CDragMoveImpl::DragSelection(UINT keys, POINT point)
{
    CTargets selected;
    GetSelectedTargets(GetView().GetShownTargets(), selected);
    if (selected.empty())
        return;
    DWORD effects = kAllEffects;
    QueryListenerFlags(selected, effects);
    // Only the copy, move and link bits count. With none left the exception ends the drag, and
    // Drag shows its text.
    if ((effects & kAllEffects) == 0)
        throw my::CException(IDS_ITEM_NOT_ALLOWED_DRAG_EDIT);
    ATL::CComPtr<IDataObject> data;
    CreateTargetsDataObject(selected, data);
    ATL::CComPtr<CDropSourceDefaultBase> source;
    CDropSourceDefaultBase::CreateInstance(source);
    source->SetStartMode(keys);
    ATL::CComPtr<IDragSourceHelper> image;
    CreateDragImageFromWindow(image, GetView().m_hWnd, &point, data);
    DWORD effect = DROPEFFECT_NONE;
    // Declared outside the block so that the drag-source flag is already cleared when a failure is
    // raised below.
    HRESULT hr = S_OK;
    {
        CDragSourceScope scope(GetView());
        hr = ::DoDragDrop(data, source, effects & kAllEffects, &effect);
    }
    // A drop and a cancel both answer success codes, so a cancelled drag shows no error.
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_START_DRAG_DROP_OPERATION, hr);
}

}  // namespace fvt
