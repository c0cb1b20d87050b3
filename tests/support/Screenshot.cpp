/*
 * Copies pixels from the screen or from a window's own device context into a plain array. The
 * public captures differ only in the rectangle and the context they choose; one helper does the
 * copying through a temporary 32-bit bitmap.
 */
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
    // The client rectangle starts at (0, 0), so it is moved to its place on screen: 800 x 600 at
    // (100, 50) becomes (100, 50, 900, 650).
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

// The pixels of a rectangle of the window's device context (the screen's
// for null) at the origin.
CPixels CaptureDc(HWND window, POINT origin, LONG width, LONG height)
{
    CPixels pixels;
    pixels.width = std::max<LONG>(width, 0);
    pixels.height = std::max<LONG>(height, 0);
    pixels.bits.resize(static_cast<size_t>(pixels.width) * pixels.height);

    HDC source = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(source);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = pixels.width;
    // A negative height makes the bitmap's rows run top-down, the order CPixels uses.
    bi.bmiHeader.biHeight = -pixels.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    const BOOL copied =
        ::BitBlt(memory, 0, 0, pixels.width, pixels.height, source, origin.x, origin.y, SRCCOPY);
    ::GdiFlush();
    // The bitmap owns bits, so they are copied out after GdiFlush has finished the drawing and
    // before DeleteObject frees them.
    if (copied)
        memcpy(pixels.bits.data(), bits, pixels.bits.size() * sizeof(uint32_t));
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(window, source);
    // Thrown only now, so that the GDI objects are released on failure too.
    if (!copied)
        throw std::runtime_error("cannot read the pixels back");
    // Clears the unused top byte, so that equal colours compare equal.
    for (auto& px : pixels.bits)
        px &= 0x00FFFFFF;
    return pixels;
}

}  // namespace

CPixels CaptureScreen(const RECT& rect)
{
    return CaptureDc(nullptr, {rect.left, rect.top}, rect.right - rect.left, rect.bottom - rect.top);
}

CPixels CapturePainted(HWND hwnd)
{
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    return CaptureDc(hwnd, {0, 0}, rc.right, rc.bottom);
}

std::wstring ColorText(uint32_t rgb)
{
    // Room for '#', six digits and the terminating null.
    wchar_t text[8];
    swprintf(text, 8, L"#%06X", rgb & 0xFFFFFF);
    return text;
}

}  // namespace fvt_test
