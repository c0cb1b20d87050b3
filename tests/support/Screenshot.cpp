#include "support/Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace fvt_test {

// A window that is gone (its process ended) gives an empty picture.
CPixels CaptureClient(HWND hwnd)
{
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    POINT origin = {0, 0};
    ::ClientToScreen(hwnd, &origin);
    ::OffsetRect(&rc, origin.x, origin.y);
    return CaptureScreen(rc);
}

CPixels CaptureWindow(HWND hwnd)
{
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return CaptureScreen(rc);
}

namespace {

// The pixels of a device context's rectangle at the origin.
CPixels CaptureDc(HDC source, POINT origin, LONG width, LONG height)
{
    CPixels pixels;
    pixels.width = std::max<LONG>(width, 0);
    pixels.height = std::max<LONG>(height, 0);
    pixels.bits.resize(static_cast<size_t>(pixels.width) * pixels.height);

    HDC memory = ::CreateCompatibleDC(source);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = pixels.width;
    bi.bmiHeader.biHeight = -pixels.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    const BOOL copied =
        ::BitBlt(memory, 0, 0, pixels.width, pixels.height, source, origin.x, origin.y, SRCCOPY);
    ::GdiFlush();
    if (copied)
        memcpy(pixels.bits.data(), bits, pixels.bits.size() * sizeof(uint32_t));
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    if (!copied)
        throw std::runtime_error("cannot read the pixels back");
    for (auto& px : pixels.bits)
        px &= 0x00FFFFFF;
    return pixels;
}

}  // namespace

CPixels CaptureScreen(const RECT& rect)
{
    HDC screen = ::GetDC(nullptr);
    try {
        CPixels pixels = CaptureDc(screen, {rect.left, rect.top}, rect.right - rect.left, rect.bottom - rect.top);
        ::ReleaseDC(nullptr, screen);
        return pixels;
    } catch (...) {
        ::ReleaseDC(nullptr, screen);
        throw;
    }
}

CPixels CapturePainted(HWND hwnd)
{
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    HDC dc = ::GetDC(hwnd);
    try {
        CPixels pixels = CaptureDc(dc, {0, 0}, rc.right, rc.bottom);
        ::ReleaseDC(hwnd, dc);
        return pixels;
    } catch (...) {
        ::ReleaseDC(hwnd, dc);
        throw;
    }
}

std::wstring ColorText(uint32_t rgb)
{
    wchar_t text[8];
    swprintf(text, 8, L"#%06X", rgb & 0xFFFFFF);
    return text;
}

}  // namespace fvt_test
