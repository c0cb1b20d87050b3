/*
 * Test support for the plug-in tests: it opens channels to the server program beside the test
 * executable, watches the server processes, and makes small raw pictures together with the pixels
 * they must decode to. The Make functions fill stored rows and expected colours from one formula,
 * and RawPicture::Encode turns the result into the bytes the server's DecodePicture reads.
 * ExpectPixels then compares a loaded frame with the expected colours; it relies on the fixed 5 x
 * 3 size these pictures share.
 */
#include "PlugInTestSupport.h"

#include "imaging/ImgLoader.h"
#include "imaging/WicFactory.h"
#include "imaging/WicImgLoader.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <cstring>
#include <filesystem>

namespace archive_test {

namespace {

constexpr int kWidth = 5;
constexpr int kHeight = 3;
// Each colour has alpha 0xFF: the stored rows carry no alpha the loader could use, so an opaque
// result is what can be compared.
const UINT32 kColors[] = {0xFF102030, 0xFFF0E0D0, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF, 0xFF808080, 0xFFFFFFFF};

std::wstring ProgramFolder()
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path().wstring();
}

// Rounds a row up to whole 4-byte units, as a DIB needs: 4 bits give (20 + 31) / 32 = 1 unit, 4
// bytes; 24 bits give (120 + 31) / 32 = 4 units, 16 bytes.
UINT32 Stride(int bitCount)
{
    return ((bitCount * kWidth + 31) / 32) * 4;
}

// Stored row r shows picture row StoredRowToY(r).
int StoredRowToY(int row, bool topDown)
{
    // Bottom-up, stored row 0 shows y = 2.
    return topDown ? row : kHeight - 1 - row;
}

// A negative height marks a top-down picture. The rows must start as zeros because
// MakePalettePicture ORs its indices into them.
RawPicture MakeShape(int bitCount, bool topDown)
{
    RawPicture picture;
    picture.width = kWidth;
    picture.height = topDown ? -kHeight : kHeight;
    picture.bitCount = bitCount;
    picture.rows.assign(static_cast<size_t>(Stride(bitCount)) * kHeight, 0);
    return picture;
}

}  // namespace

std::string ImagePlugInScript(const std::string& extra)
{
    return "info 0 00IN\ninfo 1 Test pictures 1.0\ninfo 2 *.tstp\ninfo 3 Raw test pictures\naccept TSTP\n" + extra;
}

CImagingFactoryScope::CImagingFactoryScope()
{
    wic::CreateImagingFactory();
}

CImagingFactoryScope::~CImagingFactoryScope()
{
    wic::ReleaseImagingFactory();
}

std::shared_ptr<CIpcClient> MakeChannel(DWORD windowMs, DWORD callMs)
{
    std::shared_ptr<CIpcClient> channel = CreateIpcClient(nullptr, ProgramFolder());
    // A null channel goes back to the caller as it is.
    if (channel)
        channel->SetTimeLimits(CIpcTimeLimits{windowMs, callMs});
    return channel;
}

// Matches on parent process and program name, so servers of another test run are left out. A
// failed snapshot gives an empty set, which looks like no server running.
std::set<DWORD> RunningServers()
{
    std::set<DWORD> servers;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return servers;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set first.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == ::GetCurrentProcessId() && _wcsicmp(entry.szExeFile, L"Vantorel.exe") == 0)
            servers.insert(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return servers;
}

bool WaitForProcessEnd(DWORD processId, DWORD milliseconds)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
    // A process that cannot be opened counts as ended.
    if (!process)
        return true;
    const bool ended = ::WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// Number -1 is the server's kHandleCountInfo, which it answers before looking at the script, so
// any loaded plug-in will do. The reply is decimal text; stoul throws on anything else.
DWORD ServerHandleCount(CSusiePlugIn& plugIn)
{
    return static_cast<DWORD>(std::stoul(plugIn.GetPluginInfo(-1)));
}

// Order and widths must match the server's packed RawPictureHead, 20 bytes in all. With
// BI_BITFIELDS the colour count is 0 although three masks follow, since the server then takes 12
// bytes of table by the compression alone.
std::string RawPicture::Encode() const
{
    std::string out = "TSTP";
    auto put = [&out](const void* bytes, size_t count) { out.append(static_cast<const char*>(bytes), count); };
    const int32_t w = width;
    const int32_t h = height;
    const uint16_t bits = static_cast<uint16_t>(bitCount);
    const uint16_t kind = static_cast<uint16_t>(compression);
    const uint32_t colors = compression == BI_BITFIELDS ? 0 : static_cast<uint32_t>(table.size());
    put(&w, 4);
    put(&h, 4);
    put(&bits, 2);
    put(&kind, 2);
    put(&colors, 4);
    put(table.data(), table.size() * 4);
    put(rows.data(), rows.size());
    return out;
}

RawPicture MakePalettePicture(int bitCount, bool topDown)
{
    RawPicture picture = MakeShape(bitCount, topDown);
    const size_t colorCount = bitCount == 1 ? 2 : 7;
    picture.table.assign(kColors, kColors + colorCount);
    picture.expected.resize(kWidth * kHeight);
    for (int row = 0; row < kHeight; ++row) {
        const int y = StoredRowToY(row, topDown);
        BYTE* stored = picture.rows.data() + static_cast<size_t>(row) * Stride(bitCount);
        for (int x = 0; x < kWidth; ++x) {
            const UINT32 index = static_cast<UINT32>(x + 2 * y) % colorCount;
            picture.expected[static_cast<size_t>(y) * kWidth + x] = picture.table[index];
            const int bit = x * bitCount;
            // The leftmost pixel takes the highest bits. With 4 bits, x = 3 and y = 1 the index is
            // 5 and bit is 12, so it lands unshifted in the low half of byte 1.
            stored[bit / 8] |= static_cast<BYTE>(index << (8 - bitCount - bit % 8));
        }
    }
    return picture;
}

RawPicture MakeTrueColorPicture(int bitCount, bool topDown)
{
    RawPicture picture = MakeShape(bitCount, topDown);
    if (bitCount == 32) {
        picture.compression = BI_BITFIELDS;
        picture.table = {0x00FF0000, 0x0000FF00, 0x000000FF};
    }
    picture.expected.resize(kWidth * kHeight);
    const size_t bytes = static_cast<size_t>(bitCount / 8);
    for (int row = 0; row < kHeight; ++row) {
        const int y = StoredRowToY(row, topDown);
        BYTE* stored = picture.rows.data() + static_cast<size_t>(row) * Stride(bitCount);
        for (int x = 0; x < kWidth; ++x) {
            const UINT32 color = kColors[static_cast<size_t>(x + 2 * y) % 7];
            picture.expected[static_cast<size_t>(y) * kWidth + x] = color;
            // Copies the low bytes of a little-endian value: 0xFF102030 is stored in 24 bits as 30
            // 20 10, and the alpha is dropped.
            std::memcpy(stored + x * bytes, &color, bytes);
        }
    }
    return picture;
}

void ExpectPixels(IWICBitmapSource* source, const RawPicture& picture)
{
    wic::CImgLoader loader;
    // One fixed format keeps the 4 bytes per pixel used below.
    loader.m_formats = ImgFormatBit(ImgFormat::RGBA32);
    const std::shared_ptr<CImg> img = loader.LoadFrame(source, nullptr, nullptr);
    ASSERT_EQ(img->m_w, kWidth);
    ASSERT_EQ(img->m_h, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            UINT32 pixel = 0;
            std::memcpy(&pixel, img->m_bits.data() + y * img->GetStride() + 4 * x, 4);
            EXPECT_EQ(pixel, picture.expected[static_cast<size_t>(y) * kWidth + x]) << "pixel " << x << "," << y;
        }
    }
}

}  // namespace archive_test
