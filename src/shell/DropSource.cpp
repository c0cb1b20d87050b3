/*
 * Supplies the drop source that OLE polls during a drag, and the mapping from mouse button flags
 * to a mode number. SetStartMode records the mode that later key states are compared with, so it
 * has to be called before the drag begins; with the initial 0 the first poll cancels.
 */
#include "shell/DropSource.h"

#include "foundation/ErrorGuard.h"

namespace {

constexpr int kModeLeft = 1;
constexpr int kModeRight = 2;
constexpr int kModeMiddle = 3;
constexpr int kModeSeveral = 4;

}  // namespace

int GetDragMode(DWORD keyState)
{
    const bool left = (keyState & MK_LBUTTON) != 0;
    const bool right = (keyState & MK_RBUTTON) != 0;
    const bool middle = (keyState & MK_MBUTTON) != 0;
    if (int(left) + int(right) + int(middle) >= 2)
        return kModeSeveral;
    if (left)
        return kModeLeft;
    if (right)
        return kModeRight;
    return middle ? kModeMiddle : 0;
}

void CDropSourceDefaultBase::CreateInstance(ATL::CComPtr<CDropSourceDefaultBase>& source)
{
    source.Release();
    ATL::CComObject<CDropSourceDefaultBase>* created = nullptr;
    const HRESULT hr = ATL::CComObject<CDropSourceDefaultBase>::CreateInstance(&created);
    if (FAILED(hr))
        ThrowComCreateError(hr, L"CDropSourceDefaultBase");
    // The object is created with a reference count of zero; this assignment takes the first
    // reference.
    source = created;
}

STDMETHODIMP CDropSourceDefaultBase::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (m_startMode != kModeLeft && m_startMode != kModeRight)
        return DRAGDROP_S_CANCEL;
    const int mode = GetDragMode(keyState);
    if (mode == m_startMode)
        return S_OK;
    // After a left start, releasing the button gives 0 and drops, while pressing the right one as
    // well gives 4 and cancels.
    return mode == 0 ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
}

STDMETHODIMP CDropSourceDefaultBase::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}
