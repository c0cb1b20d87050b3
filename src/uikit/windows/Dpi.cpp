/*
 * Converts sizes between DPI values in two ways, by steps for cursor-like sizes and in proportion
 * for system metrics, and loads window icons at converted sizes. Create publishes the instance
 * through g_dpi and measures the screen; the metric and icon methods then convert from the
 * measured DPI, so they need that call first. The destructor withdraws the pointer.
 */
#include "uikit/windows/Dpi.h"

#include "atl/AtlModule.h"

namespace {

const CDpi* g_dpi = nullptr;

// 0 below 128 DPI, 1 up to 383 DPI, 2 from 384 DPI.
int HalfSteps(int dpi)
{
    // MulDiv rounds to the nearest integer: 128 DPI gives 64 / 128 = 0.5, so 1, while 127 gives 62
    // / 127, so 0. The quotient stays below 2, so the result never exceeds 2.
    return MulDiv(dpi - 96, 2, dpi);
}

int ConvertMetric(int value, int sourceDpi, int targetDpi)
{
    return sourceDpi == targetDpi ? value : MulDiv(value, targetDpi, sourceDpi);
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

void SetIcon(HWND window, UINT iconId, WPARAM kind, int width, int height)
{
    const auto icon = static_cast<HICON>(
        LoadImageW(ATL::_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
    // WM_SETICON returns the icon the window held before, and that one is destroyed below. So the
    // window must not carry a shared icon set elsewhere. A failed load passes null, which takes
    // the window's icon away.
    const auto previous = reinterpret_cast<HICON>(SendMessageW(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon)));
    if (previous)
        DestroyIcon(previous);
}

}  // namespace

int DpiScaleUp(int dpi, int n)
{
    // At 144 DPI HalfSteps is 1, so 32 becomes 32 * 3 / 2 = 48.
    return dpi > 96 ? MulDiv(n, HalfSteps(dpi) + 2, 2) : n;
}

int DpiScaleDown(int dpi, int n)
{
    return dpi > 96 ? MulDiv(n, 2, HalfSteps(dpi) + 2) : n;
}

int GetSystemMetricsForDpi(int index, int sourceDpi, int targetDpi)
{
    return ConvertMetric(GetSystemMetrics(index), sourceDpi, targetDpi);
}

SIZE GetIconSize(HICON icon)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return {0, 0};
    const SIZE size = BitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask);
    // GetIconInfo creates both bitmaps for the caller, so they are deleted here, after the size
    // was read.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return size;
}

CDpi::~CDpi()
{
    // Destroying an instance that was not the last one created leaves the published pointer alone.
    if (g_dpi == this)
        g_dpi = nullptr;
}

const CDpi* CDpi::Get()
{
    return g_dpi;
}

void CDpi::Create()
{
    g_dpi = this;
    m_dpiX = m_dpiY = 0;
    m_cursorSize = m_cursorSize96 = {0, 0};
    Measure();
}

void CDpi::Measure()
{
    const HDC dc = GetWindowDC(nullptr);
    m_dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    m_dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // A shared system cursor: never destroyed.
    if (const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW)) {
        m_cursorSize = GetIconSize(arrow);
        // The inverse step brings the measured cursor back to its size at 96 DPI: 48 pixels at 144
        // DPI give 48 * 2 / 3 = 32. ScaleSize starts from this value.
        m_cursorSize96 = {DpiScaleDown(m_dpiX, m_cursorSize.cx), DpiScaleDown(m_dpiY, m_cursorSize.cy)};
    } else {
        m_cursorSize96 = {32, 32};
        m_cursorSize = {DpiScaleUp(m_dpiX, 32), DpiScaleUp(m_dpiY, 32)};
    }
    ReleaseDC(nullptr, dc);
}

SIZE CDpi::ScaleSize(CDpiPair dpi) const
{
    return {DpiScaleUp(dpi.x, m_cursorSize96.cx), DpiScaleUp(dpi.y, m_cursorSize96.cy)};
}

int CDpi::GetSystemMetricX(int index, int targetDpi) const
{
    return GetSystemMetricsForDpi(index, m_dpiX, targetDpi);
}

int CDpi::GetSystemMetricY(int index, int targetDpi) const
{
    return GetSystemMetricsForDpi(index, m_dpiY, targetDpi);
}

SIZE CDpi::GetSystemMetricSize(int index, CDpiPair source, CDpiPair target) const
{
    return {GetSystemMetricsForDpi(index, source.x, target.x), GetSystemMetricsForDpi(index + 1, source.y, target.y)};
}

void CDpi::SetWindowIcons(HWND window, UINT iconId, const CDpiPair* dpi) const
{
    const CDpiPair target = dpi ? *dpi : GetScreenDpi();
    SetIcon(window, iconId, ICON_BIG, GetSystemMetricX(SM_CXICON, target.x), GetSystemMetricY(SM_CYICON, target.y));
    SetIcon(window, iconId, ICON_SMALL, GetSystemMetricX(SM_CXSMICON, target.x),
            GetSystemMetricY(SM_CYSMICON, target.y));
}
