/*
 * Tests the clipboard code against the real clipboard: images written and read back as packed
 * bitmaps, the preferred drop effect, and paths from the file formats. Put fills the clipboard
 * through a hidden window, after which a CClipboard opens it for reading and closes it at the end
 * of its scope. Only one opener can hold the clipboard at a time, so the tests that write more
 * than once put each reading in a block of its own.
 */
#include "resources/strings/shell.h"
#include "shell/Clipboard.h"

#include "DibTestSupport.h"
#include "ShellTestSupport.h"
#include "shell/DropFormats.h"
#include "shell/PackedDib.h"
#include "support/ClipboardContent.h"
#include "support/HiddenWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>

using namespace shell_test;

namespace {

class ClipboardTest : public testing::Test
{
protected:
    // The clipboard owns the memory handed to it, so callers pass handles they have given up, as
    // with Detach. The order of the entries is the order in which the formats are found.
    void Put(std::initializer_list<std::pair<UINT, HGLOBAL>> entries)
    {
        fvt_test::PutOnClipboard(m_window.Handle(), entries);
    }

    fvt_test::CHiddenWindow m_window;
};

TEST_F(ClipboardTest, AnImageGoesOnTheClipboardInBothFormatsAndComesBack)
{
    // Top row opaque red and half-transparent blue; bottom row green and white.
    const auto image = MakeImg(ImgFormat::RGBA32, 2, 2,
                               {0, 0, 255, 255, 255, 0, 0, 128, 0, 255, 0, 255, 255, 255, 255, 255});
    // White is the background for the format without transparency, into which the half-transparent
    // pixel is blended.
    CClipboard::SetImage(m_window.Handle(), *image, false, RGB(255, 255, 255));

    // Opened only after SetImage is done, since GetClipboardData needs an open clipboard.
    CClipboard clipboard(m_window.Handle());
    auto* v5 = static_cast<const BITMAPV5HEADER*>(::GlobalLock(::GetClipboardData(CF_DIBV5)));
    ASSERT_TRUE(v5);
    EXPECT_EQ(124u, v5->bV5Size);
    EXPECT_EQ(static_cast<DWORD>(BI_BITFIELDS), v5->bV5Compression);
    ::GlobalUnlock(::GetClipboardData(CF_DIBV5));
    HANDLE dib = ::GetClipboardData(CF_DIB);
    auto* info = static_cast<const BYTE*>(::GlobalLock(dib));
    ASSERT_TRUE(info);
    // Rows run from the bottom up at 4 bytes a pixel: the bottom row takes bytes 40 to 47 and the
    // top row 48 to 55. Over white, green and red of the blue pixel come to 0 + 127 = 127.
    EXPECT_EQ(40u, reinterpret_cast<const BITMAPINFOHEADER*>(info)->biSize);
    // The top row is the last one; blue over white: 128 x 255 / 255 + 127 = 255.
    EXPECT_EQ((std::vector<BYTE>{0, 0, 255, 255, 255, 127, 127, 255}), std::vector<BYTE>(info + 48, info + 56));
    ::GlobalUnlock(dib);

    ATL::CComPtr<IStream> stream;
    ReadClipboardImage(stream);
    const DecodedImage decoded = DecodeBgra(stream);
    ASSERT_EQ(2u, decoded.width);
    ASSERT_EQ(2u, decoded.height);
    // The decoded image runs from the top down, so byte 0 is the red pixel and byte 8, after two
    // pixels of 4 bytes, the green one below it.
    EXPECT_EQ((std::vector<BYTE>{0, 0, 255, 255}), std::vector<BYTE>(decoded.bgra.begin(), decoded.bgra.begin() + 4));
    EXPECT_EQ((std::vector<BYTE>{0, 255, 0, 255}), std::vector<BYTE>(decoded.bgra.begin() + 8, decoded.bgra.begin() + 12));
}

TEST_F(ClipboardTest, TheSynthesizedDibReadsAsTheSameImage)
{
    const auto image = MakeImg(ImgFormat::RGB24, 2, 1, {10, 20, 30, 40, 50, 60});
    CGlobalMemory v5;
    BuildPackedDib(v5, *image, kDibV5HeaderSize, false, true, 0);
    // Only the V5 format is put there; Windows makes the CF_DIB asked for below out of it.
    Put({{CF_DIBV5, v5.Detach()}});

    CClipboard clipboard(m_window.Handle());
    HANDLE dib = ::GetClipboardData(CF_DIB);
    ASSERT_TRUE(dib);
    ATL::CComPtr<IStream> stream;
    CreateStreamFromDib(stream, dib);
    const DecodedImage decoded = DecodeBgra(stream);
    // The source has no alpha, so each pixel must come back opaque, with 255 added after its three
    // bytes.
    EXPECT_EQ((std::vector<BYTE>{10, 20, 30, 255, 40, 50, 60, 255}), decoded.bgra);
}

TEST_F(ClipboardTest, NoImageIsAnError)
{
    // Text alone, so the clipboard is not empty but holds no bitmap format.
    Put({{CF_TEXT, fvt_test::GlobalTextOf("text")}});
    CClipboard clipboard(m_window.Handle());
    ATL::CComPtr<IStream> stream;
    EXPECT_EQ(IDS_FAILED_GET_CLIPBOARD_DATA, ThrownId([&] { ReadClipboardImage(stream); }));
}

TEST_F(ClipboardTest, PreferredDropEffectDefaultsToCopy)
{
    Put({{CF_TEXT, fvt_test::GlobalTextOf("text")}});
    {
        CClipboard clipboard(m_window.Handle());
        // Starts at 0, so the copy effect can only have come from the call.
        DWORD effect = 0;
        EXPECT_EQ(S_OK, GetPreferredDropEffect(effect));
        EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
        EXPECT_FALSE(IsPreferredDropEffectMove());
    }
    // Both values are read back unchanged, but only the move effect has a yes or no answer. For 5
    // the question throws, and the text names the value as (0x5).
    for (const DWORD value : {DWORD(DROPEFFECT_MOVE), DWORD(5)}) {
        {
            // The inner block closes the clipboard again before it is opened for reading.
            CClipboard clipboard(m_window.Handle());
            EmptyClipboardOrThrow();
            SetPreferredDropEffect(value);
        }
        CClipboard clipboard(m_window.Handle());
        EXPECT_EQ(value, GetPreferredDropEffectOrThrow());
        if (value == DROPEFFECT_MOVE) {
            EXPECT_TRUE(IsPreferredDropEffectMove());
        } else {
            // Caught by hand because both the id and the text of the exception are checked.
            try {
                IsPreferredDropEffectMove();
                FAIL() << "no exception";
            } catch (const my::CException& e) {
                EXPECT_EQ(IDS_DROP_EFFECT_NOT_SUPPORTED, e.m_id);
                EXPECT_NE(std::wstring::npos, e.m_text.find(L"(0x5)"));
            }
        }
    }
}

TEST_F(ClipboardTest, PathsComeFromTheFirstFileFormatInTheClipboardsOrder)
{
    fvt_test::CTempDir dir;
    const std::wstring listed = dir / L"listed.jpg";
    MakeFile(listed);
    CGlobalMemory ida;
    ASSERT_EQ(S_OK, BuildIdaBlock(ida, {ListOf(listed)}));
    const UINT idaFormat = ::RegisterClipboardFormatW(CFSTR_SHELLIDLIST);

    // An opener made without a window has opened nothing, and the reading reports that as an error
    // code instead of throwing.
    CClipboardOpener closed;
    CStringList paths;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CLIPBOARD_NOT_OPEN), ReadClipboardPaths(closed, paths));

    // Text is passed over, and the id list comes before the dropped files, so listed.jpg is the
    // answer and dropped.png is not.
    Put({{CF_TEXT, fvt_test::GlobalTextOf("text")},
         {idaFormat, ida.Detach()},
         {CF_HDROP, fvt_test::GlobalDropFilesOf({L"C:\\dropped.png"})}});
    {
        CClipboard clipboard(m_window.Handle());
        EXPECT_EQ(S_OK, ReadClipboardPaths(clipboard, paths));
        EXPECT_EQ(CStringList{listed}, paths);
    }

    Put({{CF_HDROP, fvt_test::GlobalDropFilesOf({L"C:\\a.png", L"C:\\b.png"})}});
    {
        CClipboard clipboard(m_window.Handle());
        EXPECT_EQ(S_OK, ReadClipboardPaths(clipboard, paths));
        EXPECT_EQ((CStringList{L"C:\\a.png", L"C:\\b.png"}), paths);
    }

    Put({{CF_TEXT, fvt_test::GlobalTextOf("text")}});
    CClipboard clipboard(m_window.Handle());
    // A leftover entry shows that the list is cleared: having no file format is a success with no
    // paths.
    paths = {L"stale"};
    EXPECT_EQ(S_OK, ReadClipboardPaths(clipboard, paths));
    EXPECT_TRUE(paths.empty());
}

TEST_F(ClipboardTest, OpenerOpensOnceAndClosesWhenItGoes)
{
    {
        CClipboardOpener opener(m_window.Handle(), true);
        EXPECT_TRUE(opener.IsOpen());
        // Opening again while already open succeeds too.
        EXPECT_TRUE(opener.Open(m_window.Handle(), true));
        EXPECT_EQ(m_window.Handle(), ::GetOpenClipboardWindow());
    }
    // No window holds the clipboard once the opener's scope has ended.
    EXPECT_EQ(nullptr, ::GetOpenClipboardWindow());
}

}  // namespace
