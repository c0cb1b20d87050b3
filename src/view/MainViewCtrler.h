#pragma once

#include <windows.h>

#include <memory>

namespace fvt {

class CAction;
class CMainView;

// Receives the main view's mouse, wheel and key messages. The drag
// controllers that turn them into work come later; until then every message
// is left to the view and nothing asks for a repaint.
class CMainViewCtrler
{
public:
    // The view owns the controller and outlives it.
    explicit CMainViewCtrler(CMainView& view) : m_view(view) {}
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

    CMainView& GetView() const { return m_view; }

private:
    CMainView& m_view;
};

}  // namespace fvt
