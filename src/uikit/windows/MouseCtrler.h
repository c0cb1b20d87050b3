#pragma once

#include <windows.h>

#include <functional>

// One press of a mouse button, from the press to the release, turned into
// what a window needs: a click, a long push or a drag with its steps. Keys are
// the MK_ flags of the mouse messages; points are client pixels. Every
// handler answers whether it handled the message.
class CMouseCtrler
{
public:
    virtual ~CMouseCtrler() = default;

    virtual bool OnTick(DWORD time, POINT point);
    virtual bool OnMouseMove(UINT keys, POINT point);
    virtual bool OnLButtonDown(UINT keys, POINT point);
    virtual bool OnLButtonUp(UINT keys, POINT point);
    virtual bool OnRButtonDown(UINT keys, POINT point);
    virtual bool OnRButtonUp(UINT keys, POINT point);
    virtual bool OnLButtonDblClk(UINT keys, POINT point);
    virtual bool OnRButtonDblClk(UINT keys, POINT point);
    // capture: the window that gets the capture.
    virtual bool OnCaptureChanged(HWND capture, UINT keys, POINT point);
    virtual bool OnMouseWheel(UINT keys, int delta, POINT point);
    virtual bool OnKeyDown(UINT virtualKey);
    virtual bool OnKeyUp(UINT virtualKey);
};

// Adds the hover (the cursor over the window with no press) and the content
// moving under a press.
class CDragCtrler : public CMouseCtrler
{
public:
    virtual bool OnHover(UINT keys, POINT point);
    // The content under the cursor moved by delta pixels during a press.
    virtual bool Scroll(POINT delta);
};

// A press tracked with the mouse captured by the window.
class CDragImplCtrler : public CDragCtrler
{
public:
    enum Option
    {
        kShiftSteps = 1,  // a change of the Shift key is a step
        kCtrlSteps = 2,   // a change of the Ctrl key is a step
        kTickSteps = 4,   // every frame tick is a step
    };

    CDragImplCtrler(HWND window, int options);

    bool OnTick(DWORD time, POINT point) override;
    bool OnMouseMove(UINT keys, POINT point) override;
    bool OnLButtonDown(UINT keys, POINT point) override;
    bool OnLButtonUp(UINT keys, POINT point) override;
    bool OnRButtonDown(UINT keys, POINT point) override;
    bool OnRButtonUp(UINT keys, POINT point) override;
    bool OnCaptureChanged(HWND capture, UINT keys, POINT point) override;
    bool OnKeyDown(UINT virtualKey) override;
    bool OnKeyUp(UINT virtualKey) override;
    bool OnHover(UINT keys, POINT point) override;

    HWND GetWindow() const { return m_window; }
    bool IsDragging() const { return m_dragging; }
    // The press was made with the left button.
    bool IsLeftPress() const { return m_left; }
    UINT GetPressKeys() const { return m_pressKeys; }
    UINT GetLastKeys() const { return m_lastKeys; }
    POINT GetPressPoint() const { return m_pressPoint; }

protected:
    // Here: a press may begin, a hover never does.
    virtual bool CanBeginLeft(UINT keys, POINT point, bool hover);
    virtual bool CanBeginRight(UINT keys, POINT point);
    virtual bool Step(UINT keys, POINT point, bool end);

    // The content moved by delta under the press.
    void MovePressPoint(POINT delta);

private:
    // The press begins: the window holds the mouse until it ends.
    bool Capture(bool left, UINT keys);
    bool KeyStep(UINT virtualKey, bool skipUnchanged);
    bool EndPress(UINT keys, POINT point);

    HWND m_window;
    bool m_dragging = false;
    int m_options;
    bool m_left = false;
    UINT m_pressKeys = 0;
    UINT m_lastKeys = 0;
    POINT m_pressPoint{};
};

// Tells a click from a long push (the button held for the system's
// double-click time) from a drag (a move beyond the system's drag rectangle),
// runs the drag steps and scrolls when the cursor pushes against the edge.
class CDragLongPushCtrler : public CDragImplCtrler
{
public:
    // The millisecond tick count; tests and the views drive their own.
    using TickClock = std::function<DWORD()>;

    CDragLongPushCtrler(HWND window, int options, TickClock clock = {});

    bool Scroll(POINT delta) override;

    // The tick count of the press.
    DWORD GetPressTick() const { return m_pressTick; }
    // The drag phase is on.
    bool IsStarted() const { return m_started; }

protected:
    bool CanBeginLeft(UINT keys, POINT point, bool hover) override;
    bool CanBeginRight(UINT keys, POINT point) override;
    bool Step(UINT keys, POINT point, bool end) override;

    // The drag phase begins (hover false), or hover feedback (hover true).
    virtual bool OnDragStart(UINT keys, POINT point, bool hover);
    virtual bool OnRightDragStart(UINT keys, POINT point);
    // One step of the drag phase; end with the release or the capture lost.
    virtual bool OnDrag(UINT keys, POINT point, bool end);
    // The cursor is pushed beyond the edge zone by overshoot; answers the
    // distance the content scrolled.
    virtual POINT AutoScroll(UINT keys, POINT point, POINT overshoot);
    // Asked on every step while the button is held long enough without a
    // drag; true begins the drag phase.
    virtual bool OnLongPush(UINT keys, POINT point, bool end);
    virtual bool OnClick(UINT keys, POINT point);

    DWORD Now() const;

private:
    bool BeginPress();
    bool WaitStep(UINT keys, POINT point, bool end, bool& result);
    bool DragStep(UINT keys, POINT point, bool end, bool moved, UINT previousKeys);
    POINT EdgeOvershoot(POINT point) const;

    TickClock m_clock;
    DWORD m_pressTick = 0;
    POINT m_lastPoint{};
    POINT m_lastMove{};
    bool m_started = false;
    bool m_scrollStep = false;
    int m_edgeMargin = 8;
    bool m_busy = false;
    bool m_reentered = false;
};
