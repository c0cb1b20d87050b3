#pragma once

#include <windows.h>

// A horizontal and a vertical DPI; windows that follow their monitor pass the
// pair of their last WM_DPICHANGED.
struct CDpiPair
{
    int x = 96;
    int y = 96;
};

// The stepped rule for cursor-like sizes: unchanged below 128 DPI, times 1.5
// from 128 DPI and times 2 from 384 DPI; a DPI of 96 or less changes nothing.
int DpiScaleUp(int dpi, int n);
int DpiScaleDown(int dpi, int n);

// GetSystemMetrics of index converted from one DPI to another (unchanged when
// they are equal).
int GetSystemMetricsForDpi(int index, int sourceDpi, int targetDpi);

// The size of the icon's colour bitmap, else of its mask; (0, 0) when neither
// can be read.
SIZE GetIconSize(HICON icon);

// The screen DPI and the arrow cursor size, measured once at start-up and
// kept for the run. One instance, owned by start-up, reachable through
// CDpi::Get while it lives.
class CDpi
{
public:
    CDpi() = default;
    ~CDpi();
    CDpi(const CDpi&) = delete;
    CDpi& operator=(const CDpi&) = delete;

    // Null before Create and after the instance is gone.
    static const CDpi* Get();

    // Makes this the process-wide instance and measures.
    void Create();
    void Measure();

    CDpiPair GetScreenDpi() const { return {m_dpiX, m_dpiY}; }
    // The cursor size at 96 DPI scaled up to the pair with the stepped rule.
    SIZE ScaleSize(CDpiPair dpi) const;

    // Metrics converted from the screen DPI to a target DPI; the size takes
    // index as width and index + 1 as height.
    int GetSystemMetricX(int index, int targetDpi) const;
    int GetSystemMetricY(int index, int targetDpi) const;
    SIZE GetSystemMetricSize(int index, CDpiPair source, CDpiPair target) const;

    // Big and small icons of the program module at the size for the pair (the
    // screen DPI without one); the icons they replace are destroyed.
    void SetWindowIcons(HWND window, UINT iconId, const CDpiPair* dpi = nullptr) const;

    int m_dpiX = 0;
    int m_dpiY = 0;
    SIZE m_cursorSize{};
    SIZE m_cursorSize96{};
};
