/*
 * Preloaded into Wine's processes by scripts/wine-env.
 *
 * Debian's Wine 8.0 (8.0~repack-4) carries a patch to X11DRV_GetDC that hands
 * every child window's device context the X drawable 0 (the loop that looks
 * for an ancestor with an X window of its own overwrites the top-level's
 * window with the child's none). Children that paint through their
 * top-level's window surface never notice; a window with a pixel format (a
 * Direct3D or OpenGL child, such as the main view) paints straight to X, so
 * every Present is copied to drawable 0 and lost, and the screen keeps
 * whatever was there before.
 *
 * This library stands in front of win32u's NtGdiExtEscape and mends that one
 * case: a "set drawable" escape with drawable 0 for a window whose top-level
 * has an X window gets that window, and the DC rectangle relative to it, as
 * Wine itself computes them. Every other call passes through unchanged, so
 * with a Wine that has no such fault the library does nothing.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <stdint.h>
#include <string.h>

#define WINAPI __attribute__((ms_abi))

typedef void* HANDLE;
typedef uint16_t WCHAR;
typedef struct { int32_t left, top, right, bottom; } RECT;
typedef struct { int32_t x, y; } POINT;

/* Wine's own values (dlls/winex11.drv/x11drv.h, include/ntuser.h). */
enum { kX11DrvEscape = 6789, kSetDrawable = 0, kGaRoot = 2, kCallHwndParamClientToScreen = 0 };
struct set_drawable_escape
{
    int code;
    unsigned long drawable;
    int mode;
    RECT dc_rect;
};
static const WCHAR kWholeWindowProp[] = {'_', '_', 'w', 'i', 'n', 'e', '_', 'x', '1', '1', '_', 'w', 'h', 'o',
                                         'l', 'e', '_', 'w', 'i', 'n', 'd', 'o', 'w', 0};

typedef int(WINAPI* ExtEscapeFn)(HANDLE, WCHAR*, int, int, int, const char*, int, char*);
typedef HANDLE(WINAPI* WindowFromDcFn)(HANDLE);
typedef HANDLE(WINAPI* GetAncestorFn)(HANDLE, unsigned);
typedef HANDLE(WINAPI* GetPropFn)(HANDLE, const WCHAR*);
typedef uintptr_t(WINAPI* CallHwndParamFn)(HANDLE, uintptr_t, unsigned);

/* The few Xlib calls needed, taken from the library Wine already loaded. */
typedef void* (*OpenDisplayFn)(const char*);
typedef unsigned long (*DefaultRootFn)(void*);
typedef int (*TranslateFn)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*);

static struct
{
    ExtEscapeFn extEscape;
    WindowFromDcFn windowFromDc;
    GetAncestorFn getAncestor;
    GetPropFn getProp;
    CallHwndParamFn callHwndParam;
    void* display;
    DefaultRootFn defaultRoot;
    TranslateFn translate;
} g;
static pthread_once_t g_once = PTHREAD_ONCE_INIT;
static pthread_mutex_t g_displayLock = PTHREAD_MUTEX_INITIALIZER;

static int FindWin32u(struct dl_phdr_info* info, size_t size, void* found)
{
    (void)size;
    static const char kName[] = "/win32u.so";
    const char* name = info->dlpi_name;
    const size_t length = name ? strlen(name) : 0;
    if (length >= sizeof(kName) - 1 && strcmp(name + length - (sizeof(kName) - 1), kName) == 0) {
        *(void**)found = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
        return 1;
    }
    return 0;
}

static void Resolve(void)
{
    void* win32u = NULL;
    dl_iterate_phdr(FindWin32u, &win32u);
    if (!win32u)
        return;
    g.windowFromDc = (WindowFromDcFn)dlsym(win32u, "NtUserWindowFromDC");
    g.getAncestor = (GetAncestorFn)dlsym(win32u, "NtUserGetAncestor");
    g.getProp = (GetPropFn)dlsym(win32u, "NtUserGetProp");
    g.callHwndParam = (CallHwndParamFn)dlsym(win32u, "NtUserCallHwndParam");
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11) {
        OpenDisplayFn open = (OpenDisplayFn)dlsym(x11, "XOpenDisplay");
        g.defaultRoot = (DefaultRootFn)dlsym(x11, "XDefaultRootWindow");
        g.translate = (TranslateFn)dlsym(x11, "XTranslateCoordinates");
        if (open && g.defaultRoot && g.translate)
            g.display = open(NULL);
    }
    /* Last, so that a half-resolved table is never used. */
    g.extEscape = (ExtEscapeFn)dlsym(win32u, "NtGdiExtEscape");
}

/* Where the X window's top-left corner is on the screen. */
static int WindowOrigin(unsigned long window, POINT* origin)
{
    unsigned long child = 0;
    pthread_mutex_lock(&g_displayLock);
    const int ok = g.translate(g.display, window, g.defaultRoot(g.display), 0, 0, &origin->x, &origin->y, &child);
    pthread_mutex_unlock(&g_displayLock);
    return ok;
}

/* The escape with the top-level's X window, or 0 when this is not the lost case
 * or it cannot be mended. The faulty code set the DC rectangle relative to the
 * top-level's client area; Wine's own is relative to its X window. */
static int Mend(HANDLE hdc, const struct set_drawable_escape* in, struct set_drawable_escape* out)
{
    if (in->code != kSetDrawable || in->drawable != 0 || !g.windowFromDc || !g.getAncestor || !g.getProp ||
        !g.callHwndParam || !g.display)
        return 0;
    const HANDLE hwnd = g.windowFromDc(hdc);
    const HANDLE top = hwnd ? g.getAncestor(hwnd, kGaRoot) : NULL;
    if (!top || top == hwnd)
        return 0;
    const unsigned long whole = (unsigned long)(uintptr_t)g.getProp(top, kWholeWindowProp);
    POINT client = {0, 0};
    POINT origin = {0, 0};
    if (!whole || !g.callHwndParam(top, (uintptr_t)&client, kCallHwndParamClientToScreen) ||
        !WindowOrigin(whole, &origin))
        return 0;
    *out = *in;
    out->drawable = whole;
    const int dx = client.x - origin.x;
    const int dy = client.y - origin.y;
    out->dc_rect.left += dx;
    out->dc_rect.right += dx;
    out->dc_rect.top += dy;
    out->dc_rect.bottom += dy;
    return 1;
}

WINAPI int NtGdiExtEscape(HANDLE hdc, WCHAR* driver, int driverId, int escape, int inSize, const char* in,
                          int outSize, char* out)
{
    pthread_once(&g_once, Resolve);
    if (!g.extEscape)
        return 0;
    struct set_drawable_escape mended;
    if (escape == kX11DrvEscape && in && inSize >= (int)sizeof(mended) &&
        Mend(hdc, (const struct set_drawable_escape*)in, &mended))
        in = (const char*)&mended;
    return g.extEscape(hdc, driver, driverId, escape, inSize, in, outSize, out);
}
