#include "render/dx/DxWindow.h"

#include "render/dx/DxEvent.h"
#include "render/dx/DxException.h"
#include "resources/strings/render.h"

namespace dx {

namespace {

DeviceStatusFunction g_deviceStatus = nullptr;

}  // namespace

void SetDeviceStatusFunction(DeviceStatusFunction function)
{
    g_deviceStatus = function;
}

HRESULT GetDeviceStatus(const DeviceHandle& device)
{
    return g_deviceStatus ? g_deviceStatus(device) : TestCooperativeLevel(device);
}

void PresentChecked(const DeviceHandle& device)
{
    const HRESULT status = GetDeviceStatus(device);
    if (FAILED(status))
        throw dx::CException(IDS_D3D_FAILED_PRESENT, status);
    Present(device);
    // A second at most for the device to carry out its queued work: Wine's
    // Direct3D presents on a thread of its own, and a window resized on ours
    // meanwhile (a band over the view) can deadlock the two inside Xlib.
    WaitForEvent(IssueEvent(device), 1000);
}

void HandOverSurface(const DeviceHandle& device)
{
    RECT pixel{0, 0, 1, 1};
    // A failure leaves the next present on the old surface, no worse.
    if (SUCCEEDED(GetDeviceStatus(device)))
        device->Present(nullptr, &pixel, nullptr, nullptr);
    WaitForEvent(IssueEvent(device), 1000);
}

void PresentAt(const DeviceHandle& device, SIZE size, POINT origin)
{
    const RECT source{0, 0, size.cx, size.cy};
    const RECT target{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    // A device that is not ok, or a present that fails, leaves the window its
    // last frame, as without this present; the change's own draw reports it.
    if (SUCCEEDED(GetDeviceStatus(device)))
        (void)device->Present(&source, &target, nullptr, nullptr);
    WaitForEvent(IssueEvent(device), 1000);
}

void FlushToScreen(HWND window)
{
    MSG none;
    ::PeekMessageW(&none, window, WM_CREATE, WM_CREATE, PM_NOREMOVE | PM_NOYIELD);
}

bool IsManagedByWineX11()
{
    wchar_t value[8]{};
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", L"Managed", RRF_RT_REG_SZ, nullptr, value,
                       &bytes) != ERROR_SUCCESS)
        return true;
    // Wine reads the first letter: y, t or 1 for yes.
    return value[0] == L'y' || value[0] == L'Y' || value[0] == L't' || value[0] == L'T' || value[0] == L'1';
}

void PaintErrorText(HDC dc, const RECT& client, const std::wstring& text)
{
    if (::IsRectEmpty(&client))
        return;
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOFULLWIDTHCHARBREAK;
    RECT measured = client;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    RECT placed = client;
    ::OffsetRect(&placed, 0, ((client.bottom - client.top) - (measured.bottom - measured.top)) / 2);
    const COLORREF oldColor = ::SetTextColor(dc, RGB(255, 255, 255));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &placed, format);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColor);
}

}  // namespace dx
