#pragma once

#include "atl/AtlWin.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "render/dx/DxDeviceSetup.h"
#include "render/dx/DxInit.h"
#include "uikit/timers/SingleTimer.h"

#include <windows.h>

#include <string>
#include <utility>

namespace dx {

// How the device window asks after its device: TestCooperativeLevel by
// default. Tests put in one that answers lost, then not-reset, since devices
// are never lost under Wine. Null restores the default.
using DeviceStatusFunction = HRESULT (*)(const DeviceHandle& device);
void SetDeviceStatusFunction(DeviceStatusFunction function);
HRESULT GetDeviceStatus(const DeviceHandle& device);
// Present, refused with the status when the device is not ok
// (IDS_D3D_FAILED_PRESENT); it returns once the frame is shown (or after a
// second).
void PresentChecked(const DeviceHandle& device);
// Under Wine the first present after a window's size change still goes to
// the drawing surface of the old size, which shows the new frame cut to the
// old area; a present into the window's first pixel takes that turn.
void HandOverSurface(const DeviceHandle& device);

// Presents the whole back buffer of the size unstretched at the origin of
// the window's client area.
void PresentAt(const DeviceHandle& device, SIZE size, POINT origin);
// Under Wine what a window drew reaches the screen when its thread next finds
// its queue empty; a peek that finds nothing does it now. Windows shows a
// drawing at once; the peek changes nothing there.
void FlushToScreen(HWND window);
// Whether Wine's X11 driver lets a window manager manage the program's
// windows: unless its setting says no.
bool IsManagedByWineX11();

// The error text painted in place of the scene: white on black, centred.
void PaintErrorText(HDC dc, const RECT& client, const std::wstring& text);

using CDeviceWinTraits = ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>;

// A child window that owns a Direct3D 9 device: the device is made by the
// first WM_SIZE with a positive size and reset by later size changes (once a
// shown window's size has rested for timer 10; meanwhile its frame is
// stretched), a lost
// device is retried by timer 9, and a paint that fails shows its error.
// While start-up still makes the Direct3D object the window goes on without
// a device and timer 9 makes it once the object is there. T
// supplies ResetDevice() (create or reset, then follow the size),
// PrepareDevice(SIZE) (reset to a coming size and draw its frame unshown),
// DrawScene() and DeviceWindowBkColor(); a test's T may stand in for
// IsOnWineX11() and IsSizedByWindowManager().
template <class T, class TBase = ATL::CWindowW, class TWinTraits = CDeviceWinTraits>
class CWindowImpl : public ATL::CWindowImpl<T, TBase, TWinTraits>, public CSingleTimerImpl<T, 100, 9>
{
public:
    using CLostTimer = CSingleTimerImpl<T, 100, 9>;

    BEGIN_MSG_MAP(CWindowImpl)
        MESSAGE_HANDLER(WM_DESTROY, OnDeviceWindowDestroy)
        MESSAGE_HANDLER(WM_SIZE, OnDeviceWindowSize)
        MESSAGE_HANDLER(WM_TIMER, OnDeviceLostTimer)
        MESSAGE_HANDLER(WM_PAINT, OnDeviceWindowPaint)
    END_MSG_MAP()

    const DeviceHandle& GetDeviceHandle() const { return m_state.m_device; }
    const CDeviceState& GetDeviceState() const { return m_state; }
    SIZE GetPresentSize() const
    {
        return {static_cast<LONG>(m_state.m_params.BackBufferWidth), static_cast<LONG>(m_state.m_params.BackBufferHeight)};
    }
    bool IsDeviceLost() const { return m_deviceLost; }
    // Whether the device waits for start-up's Direct3D object.
    bool IsAwaitingObject() const { return m_awaitingObject; }
    bool HasPaintedWithDevice() const { return m_paintedWithDevice; }
    bool IsDestroying() const { return m_destroying; }
    // The error of the last failed creation; empty once a device exists.
    const CSimpleErr& GetDeviceError() const { return m_deviceError; }

    // Readies the device for a client size the window is about to take, while
    // the window still shows its last frame: under Wine the first draw after
    // a reset waits a second or more, and done after the change the screen
    // shows the old frame misplaced and stretched meanwhile. The size change
    // that follows then only draws. Nothing without a working device.
    // Origin: where the window's client area will start, in the present one.
    void PrepareClientSize(SIZE size, POINT origin = {})
    {
        const SIZE present = GetPresentSize();
        if (!m_state.m_device || m_deviceLost || m_destroying || size.cx <= 0 || size.cy <= 0 ||
            (present.cx == size.cx && present.cy == size.cy))
            return;
        RECT client{};
        this->GetClientRect(&client);
        CSimpleErr err(0);
        InvokeCapturingError(err, [&] { static_cast<T*>(this)->PrepareDevice(size); });
        m_prepared = err.m_id == 0;
        m_preparedFrom = {client.right, client.bottom};
        // A failed reset leaves the device to the size change's own reset.
        if (!m_prepared)
            m_state.m_params.BackBufferWidth = 0;
        else if (IsShrinkingUnderWindowManager(size, origin))
            ShowShrinkingFrameEarly(size, origin);
    }

    // The change that took a prepared size is over (the window's own paints
    // done): a frame awaiting the exposure of its grown area shows at the
    // next paint, which only that exposure brings.
    void OnPreparedSizeTaken()
    {
        if (!m_awaitingExposure)
            return;
        ::ValidateRect(this->m_hWnd, nullptr);
        m_exposureDue = true;
    }

    // Whether the window is Wine's on X11: a window manager applies a size
    // after the call that set it, a grown window's new area shows once it is
    // exposed, and the first present after a size change goes to the old
    // size's surface. A window of Windows has its size when the call returns.
    bool IsOnWineX11() const
    {
        const HWND top = ::GetAncestor(this->m_hWnd, GA_ROOT);
        return top && ::GetPropW(top, L"__wine_x11_whole_window") != nullptr;
    }

    // Whether a window manager applies the window's size after the call that
    // set it: Wine's X11 driver managing the window.
    bool IsSizedByWindowManager() const { return static_cast<const T*>(this)->IsOnWineX11() && IsManagedByWineX11(); }

    // Tests the lost device and resets it once it can be.
    void RecoverDevice()
    {
        if (!InterpretCooperativeLevel(GetDeviceStatus(m_state.m_device)))
            static_cast<T*>(this)->ResetDevice();
        m_deviceLost = false;
    }

protected:
    CDeviceState m_state;

private:
    LRESULT OnDeviceWindowDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        m_destroying = true;
        this->CLostTimer::StopTimer();
        handled = FALSE;
        return 0;
    }

    LRESULT OnDeviceWindowSize(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        handled = FALSE;
        const int width = static_cast<short>(LOWORD(lParam));
        const int height = static_cast<short>(HIWORD(lParam));
        if (!this->m_hWnd || m_destroying || width <= 0 || height <= 0)
            return 0;
        const SIZE present = GetPresentSize();
        const bool prepared = std::exchange(m_prepared, false);
        if (m_state.m_device && present.cx == width && present.cy == height) {
            if (prepared)
                ShowPreparedFrame(width, height);
            return 0;
        }
        if (IsFollowingSize())
            FollowSize();
        else
            MakeDevice();
        return 0;
    }

    // A shown window with a working device keeps it through a run of size
    // changes (a window edge being dragged): under Wine the first draw after
    // a reset waits a second or more, so a reset per step left the view
    // steps behind with the new area black.
    bool IsFollowingSize() const { return m_state.m_device && !m_deviceLost && this->IsWindowVisible(); }

    // The frame of the present size, stretched over the new client area (as
    // both Windows and Wine present a back buffer of another size), and the
    // reset once the size has rested.
    void FollowSize()
    {
        ::SetTimer(this->m_hWnd, kSizeRestTimerId, kSizeRestMs, nullptr);
        DrawNow();
    }

    void OnSizeRested()
    {
        ::KillTimer(this->m_hWnd, kSizeRestTimerId);
        RECT client{};
        this->GetClientRect(&client);
        const SIZE present = GetPresentSize();
        if (client.right > 0 && client.bottom > 0 && (present.cx != client.right || present.cy != client.bottom))
            MakeDevice();
    }

    bool IsShrinkingUnderWindowManager(SIZE size, POINT origin) const
    {
        return origin.x >= 0 && origin.y >= 0 && origin.x + size.cx <= m_preparedFrom.cx &&
               origin.y + size.cy <= m_preparedFrom.cy && static_cast<const T*>(this)->IsSizedByWindowManager();
    }

    // A window manager shrinks the window a moment after the call, well
    // before the change reaches this window and its frame is drawn; until
    // then the window showed its last frame cut to the new size, the old
    // layout in the restored window. Shown now where the change puts it,
    // the coming frame is what the cut keeps.
    void ShowShrinkingFrameEarly(SIZE size, POINT origin)
    {
        PresentAt(m_state.m_device, size, origin);
        FlushToScreen(this->m_hWnd);
    }

    // Under Wine a frame of a grown size waits for the exposure of the new
    // area (at most kExposureWaitMs); else it is drawn now.
    void ShowPreparedFrame(int width, int height)
    {
        if (!static_cast<T*>(this)->IsOnWineX11()) {
            DrawNow();
            return;
        }
        HandOverSurface(m_state.m_device);
        if (width <= m_preparedFrom.cx && height <= m_preparedFrom.cy) {
            DrawNow();
            return;
        }
        m_awaitingExposure = true;
        m_exposureDue = false;
        ::SetTimer(this->m_hWnd, kExposureTimerId, kExposureWaitMs, nullptr);
    }

    // Ends the wait; true when there was one.
    bool EndExposureWait()
    {
        if (!m_awaitingExposure)
            return false;
        ::KillTimer(this->m_hWnd, kExposureTimerId);
        m_awaitingExposure = false;
        m_exposureDue = false;
        return true;
    }

    // Drawn now: the paint would wait behind every other message.
    void DrawNow()
    {
        this->InvalidateRect(nullptr, FALSE);
        this->UpdateWindow();
    }

    // The window shows at once rather than wait for the object: that making
    // loads the whole graphics stack, longer than the frame takes.
    void MakeDevice()
    {
        m_awaitingObject = !m_state.m_device && CInit::IsObjectPending();
        if (m_awaitingObject) {
            this->CLostTimer::StartTimer(kObjectPollMs);
            return;
        }
        // A failed creation is painted; the next size change retries.
        InvokeCapturingError(m_deviceError, [this] { static_cast<T*>(this)->ResetDevice(); });
        // A reset back buffer holds nothing, and a window edge being dragged
        // (one size change after another) showed the new area undrawn until
        // the drag ended.
        DrawNow();
    }

    void MakeAwaitedDevice()
    {
        if (CInit::IsObjectPending())
            return;
        this->CLostTimer::StopTimer();
        RECT client{};
        this->GetClientRect(&client);
        if (client.right > 0 && client.bottom > 0)
            MakeDevice();
        else
            m_awaitingObject = false;
    }

    LRESULT OnDeviceLostTimer(UINT, WPARAM id, LPARAM, BOOL& handled)
    {
        if (id == kExposureTimerId) {
            if (EndExposureWait() && !m_destroying)
                DrawNow();
            return 0;
        }
        if (id == kSizeRestTimerId) {
            if (!m_destroying)
                OnSizeRested();
            return 0;
        }
        if (id != this->CLostTimer::GetTimerId() || !this->CLostTimer::IsTimerRunning()) {
            handled = FALSE;
            return 0;
        }
        if (m_awaitingObject) {
            MakeAwaitedDevice();
            return 0;
        }
        if (m_deviceLost) {
            const HRESULT hr = GetDeviceStatus(m_state.m_device);
            if (SUCCEEDED(hr) || hr == D3DERR_DEVICENOTRESET)
                this->InvalidateRect(nullptr, TRUE);
        }
        return 0;
    }

    LRESULT OnDeviceWindowPaint(UINT, WPARAM, LPARAM, BOOL&)
    {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(this->m_hWnd, &paint);
        // Until the grown area is exposed the window keeps its last frame.
        if (m_awaitingExposure && !m_exposureDue) {
            ::EndPaint(this->m_hWnd, &paint);
            return 0;
        }
        EndExposureWait();
        RECT client = {};
        this->GetClientRect(&client);
        CSimpleErr err(0);
        if (m_state.m_device) {
            m_paintedWithDevice = true;
            PaintScene(err);
        } else {
            err = m_deviceError;
        }
        if (err.m_id != 0)
            PaintErrorText(dc, client, err.m_text);
        ::EndPaint(this->m_hWnd, &paint);
        return 0;
    }

    void PaintScene(CSimpleErr& err)
    {
        if (m_deviceLost)
            InvokeCapturingError(err, [this] { RecoverDevice(); });
        if (err.m_id != 0)
            return;
        InvokeCapturingError(err, [this] { static_cast<T*>(this)->DrawScene(); });
        if (err.m_hr == D3DERR_DEVICELOST) {
            m_deviceLost = true;
            this->CLostTimer::StartTimer(100);
        }
    }

    static constexpr UINT kObjectPollMs = 10;
    static constexpr UINT_PTR kSizeRestTimerId = 10;
    static constexpr UINT_PTR kExposureTimerId = 11;
    // Longer than a window manager takes to apply a size on a busy machine;
    // a stalled one still gets the frame, cut to the old area.
    static constexpr UINT kExposureWaitMs = 400;
    // Longer than the steps of a drag, short beside a reset's first draw.
    static constexpr UINT kSizeRestMs = 200;

    bool m_paintedWithDevice = false;
    bool m_prepared = false;  // the device holds the coming size's frame
    SIZE m_preparedFrom{};     // the client size when it was prepared
    bool m_awaitingExposure = false;
    bool m_exposureDue = false;  // the next paint is the exposure's
    bool m_awaitingObject = false;
    bool m_deviceLost = false;
    bool m_destroying = false;
    CSimpleErr m_deviceError{0};
};

}  // namespace dx
