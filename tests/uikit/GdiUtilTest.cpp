/*
 * Checks drawing, clipboard and theme helpers mostly by their results in memory: the tests draw,
 * copy or render, then compare 32-bit pixels. Covered are DIB surfaces addressed in the target's
 * coordinates, clipboard transfer of images and text, image lists built from resources or from the
 * theme, the theme handle's lifetime, and name lists. GDI batches its drawing, so a test that sets
 * pixels through a DC calls GdiFlush before it reads the bits directly. Clipboard and check box
 * tests need a window of their own, and the picture test needs the imaging factory.
 */
#include "resources/strings/foundation.h"
#include "uikit/clipboard_drop/ClipboardUtil.h"
#include "uikit/clipboard_drop/NameList.h"
#include "uikit/drawing/DibMemoryDC.h"
#include "uikit/drawing/ImageListUtil.h"
#include "uikit/drawing/Theme.h"

#include "imaging/Dib.h"
#include "imaging/WicFactory.h"
#include "support/HiddenWindow.h"
#include "support/ThrownId.h"

#include "RectText.h"

#include <gtest/gtest.h>

#include <uxtheme.h>
#include <vssym32.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using fvt_test::CHiddenWindow;

// Works for 32-bit DIBs whichever way their rows are stored: it starts at the top row and moves by
// a signed step, which is negative for bottom-up bits. On little-endian Windows the blue, green,
// red, alpha bytes read as 0xAARRGGBB. Coordinates are not checked, so they must lie inside the
// DIB.
UINT32 PixelAt(const CDib& dib, int x, int y)
{
    ptrdiff_t step = 0;
    const BYTE* row = dib.GetTopRow(step) + step * y;
    UINT32 value;
    std::memcpy(&value, row + 4 * x, 4);
    return value;
}

// Pairs GetDC with ReleaseDC even when a failed assertion leaves the test early.
struct CScreenDC
{
    CScreenDC() : dc(::GetDC(nullptr)) {}
    ~CScreenDC() { ::ReleaseDC(nullptr, dc); }
    HDC dc;
};

// A 2 x 1 32-bit DIB: a transparent red pixel, then an opaque green one.
void MakeTwoPixels(CDib& dib, DWORD headerSize)
{
    // A failed assertion here returns from this helper only, and the calling test goes on with an
    // unfinished DIB.
    ASSERT_TRUE(dib.Create(headerSize, 2, 1, 32, 0, BI_RGB, 0));
    ASSERT_TRUE(dib.CreateBits());
    const UINT32 pixels[2] = {0x00FF0000, 0xFF00FF00};
    // One row of two 4-byte pixels needs no padding, so a plain 8-byte copy fills the bitmap.
    std::memcpy(dib.GetBits(), pixels, sizeof(pixels));
}

// The clipboard's data of a format: its header size and first two pixels.
struct CClipboardDib
{
    DWORD headerSize = 0;
    UINT32 pixels[2] = {};
};

// A clipboard that cannot be opened or lacks the format gives a zeroed result, so callers see the
// failure as a header size of 0.
CClipboardDib ReadDib(HWND owner, UINT format)
{
    CClipboardDib read;
    if (!::OpenClipboard(owner))
        return read;
    // The handle still belongs to the clipboard: it is locked and unlocked but not freed, and the
    // data has to be copied out before the clipboard is closed.
    if (const HANDLE data = ::GetClipboardData(format)) {
        const auto* header = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(data));
        read.headerSize = header->biSize;
        // The offset skips the header together with the colour masks or table that may follow it.
        // The 8 bytes are two 32-bit pixels, so the data must hold at least that much.
        std::memcpy(read.pixels, reinterpret_cast<const BYTE*>(header) + GetDibBitsOffset(*header), 8);
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return read;
}

}  // namespace

TEST(CDibMemoryDC, DrawsInTargetCoordinates)
{
    CScreenDC screen;
    CDibMemoryDC surface;
    // The surface is 200 x 100, but its DC is addressed in the target's coordinates: (100, 50)
    // lands on surface pixel (0, 0) and (299, 149) on (199, 99), the last one, as right and bottom
    // are exclusive.
    const HDC dc = surface.Create(screen.dc, {100, 50, 300, 150}, 32);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(surface.GetSurface(), nullptr);
    EXPECT_EQ(surface.GetSurface()->GetWidth(), 200);
    EXPECT_EQ(surface.GetSurface()->GetHeight(), 100);
    surface.ClearBits();
    ::SetPixel(dc, 100, 50, RGB(255, 0, 0));
    ::SetPixel(dc, 299, 149, RGB(0, 0, 255));
    ::GdiFlush();
    // The top byte is masked off because GDI's drawing calls do not maintain alpha.
    EXPECT_EQ(PixelAt(*surface.GetSurface(), 0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PixelAt(*surface.GetSurface(), 199, 99) & 0xFFFFFF, 0x0000FFu);

    // The rectangle starts before the surface and ends beyond it, so the fill has to be clipped to
    // the bits.
    surface.FillRect32(0x11223344, {0, 0, 1000, 1000});
    // Minus the origin (100, 50) this is (10, 10) to (20, 20) on the surface. The four pixels
    // checked sit on both sides of its corners: 10 and 19 are cleared, 9 and 20 are not.
    surface.ClearRect({110, 60, 120, 70});
    EXPECT_EQ(PixelAt(*surface.GetSurface(), 9, 9), 0x11223344u);
    EXPECT_EQ(PixelAt(*surface.GetSurface(), 10, 10), 0u);
    EXPECT_EQ(PixelAt(*surface.GetSurface(), 19, 19), 0u);
    EXPECT_EQ(PixelAt(*surface.GetSurface(), 20, 20), 0x11223344u);

    surface.GetColorProfile();  // either none or one that stays
    if (const auto profile = surface.GetColorProfile()) {
        EXPECT_EQ(surface.GetColorProfile(), profile);
    }
}

TEST(CDibMemoryDC, PrepareReusesALargeEnoughSurface)
{
    struct Case
    {
        RECT rect;
        // S_FALSE means the old rectangle already covered the request and nothing moved; S_OK
        // means the surface was moved or made anew.
        HRESULT hr;
        const wchar_t* covered;
        bool sameSurface;
    };
    // The old surface is 100 x 80. A request of 60 x 50 at (50, 40) fits, so the surface moves
    // there and covers its full size, up to (150, 120). A width of 120 does not fit, so the last
    // row gets a new surface.
    const Case cases[] = {
        {{0, 0, 100, 80}, S_FALSE, L"(0,0,100,80)", true},
        {{50, 40, 110, 90}, S_OK, L"(50,40,150,120)", true},  // right of and below the old one
        {{-10, -5, 80, 60}, S_OK, L"(-10,-5,90,75)", true},
        {{0, 0, 120, 80}, S_OK, L"(0,0,120,80)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fvt_test::RectText(c.rect));
        CScreenDC screen;
        CDibMemoryDC surface;
        ASSERT_NE(surface.Create(screen.dc, {0, 0, 100, 80}, 32), nullptr);
        // Holding this pointer keeps the old surface alive, so a new one cannot turn up at the
        // same address and pass for it.
        const auto before = surface.GetSurface();
        EXPECT_EQ(surface.Prepare(screen.dc, c.rect, 32), c.hr);
        EXPECT_EQ(fvt_test::RectText(surface.GetRect()), c.covered);
        EXPECT_EQ(surface.GetSurface() == before, c.sameSurface);
        // The whole covered rectangle reaches the whole surface.
        surface.ClearBits();
        surface.FillRect32(0xFFFFFFFF, surface.GetRect());
        const CDib& dib = *surface.GetSurface();
        // A DIB's height is negative when its rows are stored top-down, hence the abs.
        EXPECT_EQ(PixelAt(dib, dib.GetWidth() - 1, std::abs(dib.GetHeight()) - 1), 0xFFFFFFFFu);
        ::SetPixel(surface.GetDC(), c.rect.left, c.rect.top, RGB(0, 0, 0));
        ::GdiFlush();
        // In these rows the covered area starts at the requested corner, so that corner must be
        // surface pixel (0, 0) after a move as well.
        EXPECT_EQ(PixelAt(dib, 0, 0) & 0xFFFFFF, 0u);
    }
}

TEST(CDibMemoryDC, AttachesASharedSurface)
{
    auto section = std::make_shared<CDibSection>();
    ASSERT_TRUE(section->CreateInfoHeader(10, 10, 32, 0, BI_RGB));
    ASSERT_TRUE(section->CreateBits());
    CScreenDC screen;
    CDibMemoryDC surface;
    ASSERT_NE(surface.Create(screen.dc, {0, 0, 4, 4}, 32), nullptr);
    // Takes the place of the 4 x 4 surface. The covered area is the origin plus the section's
    // size: (5, 6) to (15, 16). The section is shared, not copied, so drawing through the DC shows
    // up in it.
    surface.Attach(section, {5, 6});
    EXPECT_EQ(fvt_test::RectText(surface.GetRect()), L"(5,6,15,16)");
    section->ClearBits();
    ::SetPixel(surface.GetDC(), 5, 6, RGB(0, 255, 0));
    ::GdiFlush();
    EXPECT_EQ(PixelAt(*section, 0, 0) & 0xFFFFFF, 0x00FF00u);
}

TEST(CDibMemoryDC, CreateLikeTakesTheHeadersShape)
{
    CDib palette;
    ASSERT_TRUE(palette.Create(sizeof(BITMAPINFOHEADER), 1, 1, 8, 4, BI_RGB, 0));
    // In a DIB with a plain BITMAPINFOHEADER and BI_RGB the colour table follows the header
    // directly.
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(palette.GetHeader()) + sizeof(BITMAPINFOHEADER));
    // RGBQUAD starts with blue, so 20 is the green value looked for in the new surface.
    table[2] = RGBQUAD{10, 20, 30, 0};
    CScreenDC screen;
    CDibMemoryDC surface;
    // Depth and colour table come from the header, but the size comes from the rectangle: 8 x 2,
    // not the header's 1 x 1.
    ASSERT_NE(surface.CreateLike(screen.dc, {0, 0, 8, 2}, *palette.GetHeader()), nullptr);
    const CDib& same = *surface.GetSurface();
    EXPECT_EQ(same.GetHeader()->biBitCount, 8);
    EXPECT_EQ(same.GetWidth(), 8);
    ASSERT_EQ(same.GetColorCount(), 4u);
    EXPECT_EQ(same.GetColorTable()[2].rgbGreen, 20);

    // An explicit depth wins over the header's, and at 32 bits there is no colour table to carry
    // over.
    ASSERT_NE(surface.CreateLike(screen.dc, {0, 0, 8, 2}, *palette.GetHeader(), 32), nullptr);
    EXPECT_EQ(surface.GetSurface()->GetHeader()->biBitCount, 32);
    EXPECT_EQ(surface.GetSurface()->GetColorCount(), 0u);
}

TEST(Clipboard, DibsRoundTripInTheirOwnFormat)
{
    CHiddenWindow owner;
    struct Case
    {
        DWORD headerSize;
        UINT format;
    };
    // The header size decides the clipboard format: a plain header goes out as CF_DIB, a V5 header
    // as CF_DIBV5.
    for (const Case c : {Case{sizeof(BITMAPINFOHEADER), CF_DIB}, Case{sizeof(BITMAPV5HEADER), CF_DIBV5}}) {
        SCOPED_TRACE(c.headerSize);
        CDib dib;
        MakeTwoPixels(dib, c.headerSize);
        ASSERT_TRUE(CopyDibToClipboard(owner.Handle(), dib, true, RGB(0, 0, 255)));
        const CClipboardDib read = ReadDib(owner.Handle(), c.format);
        EXPECT_EQ(read.headerSize, c.headerSize);
        // With an alpha of 0 nothing of the red is left, so the background shows through, now
        // opaque. The green pixel has alpha 255 and hides the background entirely.
        EXPECT_EQ(read.pixels[0], 0xFF0000FFu);  // laid over blue
        EXPECT_EQ(read.pixels[1], 0xFF00FF00u);
        EXPECT_EQ(PixelAt(dib, 0, 0), 0x00FF0000u);  // the source stays

        ASSERT_TRUE(CopyDibToClipboard(owner.Handle(), dib, false, 0));
        // Without the background the pixel is copied as it is, alpha included.
        EXPECT_EQ(ReadDib(owner.Handle(), c.format).pixels[0], 0x00FF0000u);
    }
    CDib v4;
    MakeTwoPixels(v4, sizeof(BITMAPV4HEADER));
    // A V4 header matches neither of the two formats, and a DIB without bits has nothing to copy;
    // both are refused.
    EXPECT_FALSE(CopyDibToClipboard(owner.Handle(), v4, false, 0));
    CDib empty;
    EXPECT_FALSE(CopyDibToClipboard(owner.Handle(), empty, false, 0));
}

TEST(Clipboard, TextRoundTripsAndAHeldClipboardIsRefused)
{
    CHiddenWindow owner;
    // The length of 11 counts 6 letters, the null and 4 more letters. Clipboard text ends at its
    // first null, so the tail does not come back.
    ASSERT_TRUE(SetClipboardText(owner.Handle(), std::wstring(L"Fotiva\0tail", 11)));
    std::wstring text = L"old";
    ASSERT_TRUE(GetClipboardText(owner.Handle(), text));
    EXPECT_EQ(text, L"Fotiva");

    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool release = false;
    // A second thread keeps the clipboard open, which makes OpenClipboard fail on this one. The
    // thread that opened it must also close it, so the holder waits for the release flag instead
    // of ending.
    std::thread holder([&] {
        const bool opened = ::OpenClipboard(nullptr) != FALSE;
        std::unique_lock<std::mutex> lock(mutex);
        // Set even if opening failed; otherwise the main thread would wait forever.
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        if (opened)
            ::CloseClipboard();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    CDib dib;
    MakeTwoPixels(dib, sizeof(BITMAPINFOHEADER));
    EXPECT_FALSE(CopyDibToClipboard(owner.Handle(), dib, false, 0));
    EXPECT_FALSE(SetClipboardText(owner.Handle(), L"x"));
    EXPECT_FALSE(GetClipboardText(owner.Handle(), text));
    // A failed read empties the string rather than leaving the "Fotiva" from before.
    EXPECT_TRUE(text.empty());
    {
        // Changing the flag under the mutex keeps the holder from missing it between testing its
        // condition and going to sleep. The join then comes before the locals it refers to
        // disappear.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    holder.join();
}

// The imaging factory that start-up creates, for the pictures.
struct CWicFactory
{
    CWicFactory() { wic::CreateImagingFactory(); }
    ~CWicFactory() { wic::ReleaseImagingFactory(); }
};

TEST(ImageLists, FromBitmapsAndPictures)
{
    const CWicFactory factory;
    struct Case
    {
        const char* name;
        // A callable, so the list is created inside the loop, after the factory exists and under
        // that case's trace name.
        std::function<HIMAGELIST()> make;
        bool alpha;
    };
    const Case cases[] = {
        {"24-bit", [] { return CreateImageListFromBitmap(L"STRIP24", 4, RGB(255, 0, 255)); }, false},
        {"32-bit", [] { return CreateImageListFromBitmap(L"STRIP32", 4, RGB(255, 0, 255)); }, true},
        {"PNG", [] { return CreateImageListFromImage(L"STRIP", L"IMAGE", 4, 1); }, true},
    };
    EXPECT_EQ(GetBitmapResourceBitCount(L"STRIP24"), 24);
    EXPECT_TRUE(IsBitmapResource32(L"STRIP32"));
    EXPECT_EQ(GetBitmapResourceBitCount(L"NOPE"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HIMAGELIST list = c.make();
        ASSERT_NE(list, nullptr);
        // The pictures are strips cut every 4 pixels, so two images mean a strip 8 pixels wide.
        EXPECT_EQ(::ImageList_GetImageCount(list), 2);
        const auto first = RenderImageListImage(list, 0);
        const auto second = RenderImageListImage(list, 1);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->GetWidth(), 4);
        EXPECT_EQ(PixelAt(*first, 0, 0) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(PixelAt(*first, 3, 3) & 0xFFFFFF, 0x0000FFu);
        // The 24-bit strip gets here through its mask colour and the others through alpha, yet the
        // rendered pixel must be 0 either way.
        EXPECT_EQ(PixelAt(*second, 0, 0), 0u);  // masked or transparent
        EXPECT_EQ(PixelAt(*second, 1, 0) & 0xFFFFFF, 0x00FF00u);
        // The 24-bit source has no alpha channel, so opaque alpha is expected of the other two
        // only.
        if (c.alpha) {
            EXPECT_EQ(PixelAt(*second, 1, 0) >> 24, 0xFFu);
        }
        ::ImageList_Destroy(list);
    }
    // The two loaders fail differently: a missing picture throws an error with a string id, while
    // a missing bitmap gives a null list.
    EXPECT_EQ(fvt_test::ThrownId([] { CreateImageListFromImage(L"NOPE", L"IMAGE", 4, 1); }), IDS_RESOURCE_DATA_MISSING);
    EXPECT_EQ(CreateImageListFromBitmap(L"NOPE", 4, 0), nullptr);
}

TEST(ImageLists, CheckBoxesNeedATheme)
{
    CHiddenWindow window;
    const HIMAGELIST list = CreateCheckBoxImageList(window.Handle(), 5, 16, 16, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(::ImageList_GetImageCount(list), 5);
    const auto unchecked = RenderImageListImage(list, 0);
    const auto checked = RenderImageListImage(list, 1);
    const auto fourth = RenderImageListImage(list, 3);
    ASSERT_TRUE(unchecked && checked && fourth);
    bool drawn = false;
    bool differ = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            drawn = drawn || PixelAt(*unchecked, x, y) != 0;
            differ = differ || PixelAt(*unchecked, x, y) != PixelAt(*checked, x, y);
            // Index 3 exists because five images were asked for, but nothing is drawn in it and it
            // must stay fully transparent.
            EXPECT_EQ(PixelAt(*fourth, x, y), 0u) << x << ", " << y;
        }
    }
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(differ);
    ::ImageList_Destroy(list);

    ::SetWindowTheme(window.Handle(), L" ", L" ");
    // Blank theme names switch visual styles off for this window, and the function then returns
    // null instead of drawing classic boxes.
    EXPECT_EQ(CreateCheckBoxImageList(window.Handle(), 3, 16, 16, 1), nullptr);
}

TEST(CTheme, HoldsOneHandle)
{
    CTheme theme;
    EXPECT_EQ(theme.Close(), S_FALSE);
    LOGFONTW font{};
    EXPECT_EQ(theme.GetSysFont(TMT_MSGBOXFONT, font), S_FALSE);
    // With no theme open, the calls answer S_FALSE before the null DC could matter.
    EXPECT_EQ(theme.DrawBackground(nullptr, 1, 1, {0, 0, 1, 1}, nullptr), S_FALSE);
    CHiddenWindow window;
    ASSERT_EQ(theme.Open(window.Handle(), L"Button"), S_OK);
    EXPECT_NE(theme.GetHandle(), nullptr);
    // Opening again replaces the handle. A single Close is then enough to leave none behind.
    ASSERT_EQ(theme.Open(window.Handle(), L"Button"), S_OK);
    EXPECT_EQ(theme.Close(), S_OK);
    EXPECT_EQ(theme.GetHandle(), nullptr);
}

TEST(NameLists, PathsAndExtensions)
{
    const CNameList extensions = {L"jpg", L"png"};
    EXPECT_TRUE(HasExtensionIn(extensions, L"C:\\a\\B.JPG"));
    // The dot belongs to the folder name, so this path has no extension.
    EXPECT_FALSE(HasExtensionIn(extensions, L"C:\\a.b\\c"));
    // Extensions are compared whole, without regard to case: "JPG" matches "jpg", but "jpeg" does
    // not.
    EXPECT_FALSE(HasExtensionIn(extensions, L"C:\\a\\b.jpeg"));
    EXPECT_FALSE(HasExtensionIn(extensions, L""));

    const CNameList folders = {L"D:\\y", L"C:\\x\\"};
    // Paths match regardless of case and of one trailing backslash on either side. Just one is
    // dropped, so a doubled backslash does not match.
    EXPECT_TRUE(ListContainsString(folders, L"c:\\X"));
    EXPECT_TRUE(ListContainsString({L"C:\\x"}, L"c:\\X\\"));
    EXPECT_FALSE(ListContainsString({L"C:\\x"}, L"c:\\X\\\\"));
    EXPECT_EQ(FindPathString(folders, L"C:\\X"), folders.begin() + 1);
    // The range ends before the matching entry, so the result is the range's end, meaning not
    // found. It happens to equal the iterator that meant found on the line above, so callers must
    // compare with the end they passed.
    EXPECT_EQ(FindPathString(folders.begin(), folders.begin() + 1, L"C:\\X"), folders.begin() + 1);
}
