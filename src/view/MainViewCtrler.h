#pragma once

#include "foundation/EventListener.h"
#include "view/MainViewCtrlerImpl.h"

#include <windows.h>

#include <climits>
#include <functional>
#include <memory>

class CDragLongPushCtrler;

namespace fvt {

class CAction;
class CDragCtrlerBase;
class CMainView;

// Receives the main view's mouse, wheel and key messages. A press goes to a
// drag controller chosen for the point, which owns it until the release;
// the wheel becomes the layout action the modifiers and the zoom state pick;
// a hover asks a controller made for the point which cursor to show.
class CMainViewCtrler : public CMainViewCtrlerImpl
{
public:
    // The view owns the controller and outlives it; built after the view's
    // listener lists.
    explicit CMainViewCtrler(CMainView& view);
    CMainViewCtrler(const CMainViewCtrler&) = delete;
    CMainViewCtrler& operator=(const CMainViewCtrler&) = delete;

    bool OnMouseMove(UINT keys, POINT point);
    bool OnLButtonDown(UINT keys, POINT point);
    bool OnLButtonUp(UINT keys, POINT point);
    bool OnLButtonDblClk(UINT keys, POINT point);
    bool OnRButtonDown(UINT keys, POINT point);
    bool OnRButtonUp(UINT keys, POINT point);
    bool OnRButtonDblClk(UINT keys, POINT point);
    bool OnCaptureChanged(HWND capture, UINT keys, POINT point);
    // point: screen coordinates; delta already scaled by the wheel sense.
    bool OnMouseWheel(UINT keys, int delta, POINT point);
    bool OnKeyDown(UINT virtualKey);
    bool OnKeyUp(UINT virtualKey);
    // From the frame tick: true when the view must be repainted.
    bool Update(DWORD now, POINT point);
    void OnActionStepped(const std::shared_ptr<CAction>& action);

    // The controller for a press or a hover at the point, with its
    // mouse-action record; empty without a layout.
    std::shared_ptr<CDragCtrlerBase> SelectDragCtrler(UINT keys, POINT point);
    bool UpdateHover(UINT keys, POINT point, bool force);

    // The controller of the press being tracked; empty without one.
    const std::shared_ptr<CDragLongPushCtrler>& GetActiveDragCtrler() const { return m_drag; }

private:
    using PressHandler = bool (CDragLongPushCtrler::*)(UINT, POINT);

    bool BeginPress(UINT keys, POINT point, PressHandler handler);
    // Drops the press when the release or capture handler answers true.
    bool EndPress(const std::function<bool(CDragLongPushCtrler&)>& handler);
    // The cursor follows content that moved under a still pointer.
    void OnContentMoved(void* sender, void* argument);
    void RefreshHover(bool force);

    std::shared_ptr<CDragLongPushCtrler> m_drag;
    UINT m_hoverKeys = 0;
    POINT m_hoverPoint = {INT_MAX, INT_MAX};  // the first hover always counts
    std::shared_ptr<CEventListener> m_contentListener;
};

}  // namespace fvt
