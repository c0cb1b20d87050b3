#include "LoadTestSupport.h"
#include "resources/strings/document.h"
#include "resources/strings/imaging.h"

#include "document/LoadTask.h"
#include "imaging/DecoderFixtures.h"
#include "imaging/ImgInfo.h"
#include "support/JpegWriter.h"
#include "support/ProcessorTime.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace fvt_test;

// The child run reads the file to load and where to report from these.
constexpr wchar_t kFileVariable[] = L"FOTIVA_HOSTILE_FILE";
constexpr wchar_t kReportVariable[] = L"FOTIVA_HOSTILE_REPORT";
constexpr wchar_t kFramesVariable[] = L"FOTIVA_HOSTILE_FRAMES";
constexpr wchar_t kChildFilter[] =
    L"--gtest_filter=HostileFileTest.DISABLED_LoadOneFile --gtest_also_run_disabled_tests --gtest_brief=1";
// What one load may take at its peak, the test program itself included
// (about 80 MiB under Wine); a lie believed costs gigabytes.
constexpr SIZE_T kMemoryCeiling = SIZE_T{256} << 20;
constexpr DWORD kChildDeadlineMs = 300000;

std::string Fctl(uint32_t sequence)
{
    return BigEndian32(sequence) + BigEndian32(1) + BigEndian32(1) + BigEndian32(0) + BigEndian32(0) +
           std::string("\0\x01\0\x0A\0\0", 6);
}

// A few bytes whose animation chunk claims two million frames.
std::string LyingFrameCount()
{
    return PngFile({Ihdr(1, 1, 8, 6),
                    {"acTL", BigEndian32(2000000) + BigEndian32(0)},
                    {"fcTL", Fctl(0)},
                    {"IDAT", CompressRows({std::string(4, '\xFF')})},
                    {"IEND", ""}});
}

std::string LyingPngSize()
{
    return PngFile({Ihdr(30000, 30000, 8, 6), {"IDAT", CompressRows({std::string(4, '\xFF')})}, {"IEND", ""}});
}

// A real JPEG whose frame header then claims 60000 x 60000.
std::string LyingJpegSize()
{
    std::string bytes = WriteJpeg(CJpegSettings{}, [](int x, int y, int c) { return BYTE((x * 7 + y * 3 + c) & 0xFF); });
    const size_t frame = bytes.find("\xFF\xC0", 0, 2);
    if (frame == std::string::npos)
        return {};
    bytes.replace(frame + 5, 4, std::string("\xEA\x60\xEA\x60", 4));
    return bytes;
}

std::string HugeLogicalScreen()
{
    return CGifBuilder().Header(65535, 65535).GraphicControl(0, 10).Image(0, 0, 1, 1).Trailer().Bytes();
}

// A real animation of 100,000 frames of one pixel.
std::string LongAnimation()
{
    CGifBuilder gif;
    gif.Header(1, 1).Netscape(0);
    for (int i = 0; i < 100000; ++i)
        gif.GraphicControl(1, 2).Image(0, 0, 1, 1);
    return gif.Trailer().Bytes();
}

// A PNG whose text chunk says it holds 2 GiB; the file ends soon after.
std::string LyingTextLength()
{
    std::string png = StillPng(1, 1, 8, 2, {std::string(3, '\x40')}, {{"tEXt", "Comment\0" + std::string(4, 'x')}});
    // The text chunk follows the signature and the header chunk.
    png.replace(8 + 25, 4, BigEndian32(0x7FFFFFFF));
    return png;
}

// A PNG whose compressed text inflates to 256 MiB of zeros.
std::string InflatingText()
{
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::string zeros(1 << 20, '\0');
    std::string compressed;
    std::string out(1 << 16, '\0');
    for (int i = 0; i <= 256; ++i) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = i < 256 ? static_cast<uInt>(zeros.size()) : 0;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, i < 256 ? Z_NO_FLUSH : Z_FINISH);
            compressed.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return StillPng(1, 1, 8, 2, {std::string(3, '\x40')}, {{"zTXt", "Comment" + std::string(2, '\0') + compressed}});
}

// A GIF whose screen and only frame have no pixels.
std::string EmptyGif()
{
    return CGifBuilder().Header(0, 0).GraphicControl(0, 10).Image(0, 0, 0, 0).Trailer().Bytes();
}

// A progressive JPEG whose smallest scan is repeated until it has 2,000.
std::string EndlessScans()
{
    CJpegSettings settings;
    settings.width = 256;
    settings.height = 256;
    settings.progressive = true;
    const std::string jpeg = WriteJpeg(settings, [](int x, int y, int c) { return BYTE((x + 2 * y + 40 * c) & 0xFF); });
    std::string smallest;
    for (size_t at = jpeg.find("\xFF\xDA", 0, 2); at != std::string::npos;) {
        // The scan runs to the next marker that is no restart marker or stuffed byte.
        size_t end = at + 2;
        while (end + 1 < jpeg.size() &&
               !(jpeg[end] == '\xFF' && jpeg[end + 1] != 0 && (BYTE(jpeg[end + 1]) < 0xD0 || BYTE(jpeg[end + 1]) > 0xD7)))
            ++end;
        if (smallest.empty() || end - at < smallest.size())
            smallest = jpeg.substr(at, end - at);
        at = jpeg.find("\xFF\xDA", end, 2);
    }
    const size_t last = jpeg.rfind("\xFF\xD9", std::string::npos, 2);
    std::string repeated;
    for (int i = 0; i < 2000; ++i)
        repeated += smallest;
    return jpeg.substr(0, last) + repeated + jpeg.substr(last);
}

struct CChildReport
{
    UINT error = 0;
    int frames = 0;
    size_t slots = 0;
    SIZE_T peak = 0;
    // The child's processor time, its start included: unlike the time on
    // the clock, other programs running beside it do not stretch it.
    double processorSeconds = 0;
    std::string text;
};

// How the child run ended: its exit code, or none and why.
struct CChildRun
{
    std::optional<DWORD> exitCode;
    std::string failure;
};


// Runs this program again for one file.
CChildRun RunChild(const std::wstring& file, const std::wstring& report, int frames)
{
    ::SetEnvironmentVariableW(kFileVariable, file.c_str());
    ::SetEnvironmentVariableW(kReportVariable, report.c_str());
    ::SetEnvironmentVariableW(kFramesVariable, std::to_wstring(frames).c_str());
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) + L"\" " + kChildFilter;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    CChildRun run;
    if (!::CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        run.failure = "the child did not start (error " + std::to_string(::GetLastError()) + ")";
        return run;
    }
    const DWORD wait = ::WaitForSingleObject(process.hProcess, kChildDeadlineMs);
    DWORD code = 0;
    if (wait != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
        run.failure = wait == WAIT_TIMEOUT ? "the child did not end in time"
                                           : "waiting for the child failed (error " + std::to_string(::GetLastError()) + ")";
    } else if (::GetExitCodeProcess(process.hProcess, &code)) {
        run.exitCode = code;
    } else {
        run.failure = "the child's exit code was not told (error " + std::to_string(::GetLastError()) + ")";
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return run;
}

CChildReport ReadReport(const std::wstring& path)
{
    CChildReport report;
    std::ifstream in{std::filesystem::path(path)};
    in >> report.error >> report.frames >> report.slots >> report.peak >> report.processorSeconds;
    std::getline(in, report.text);
    return report;
}

std::wstring Variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? value : L"";
}

}  // namespace

// The child's half: one hostile load as a scheduler would ask it (the
// information and first frame, then the other frames the file declares),
// reported with the process's peak memory.
TEST(HostileFileTest, DISABLED_LoadOneFile)
{
    const std::wstring file = Variable(kFileVariable);
    ASSERT_FALSE(file.empty());
    auto first = load_test::MakeTask(load_test::FileItemOf(file), fvt::NEED_INFO | fvt::NEED_THUMBNAIL | fvt::NEED_RESIZED);
    first->Run();
    const CImgCacheSet& images = first->m_images;
    const int declared = std::stoi(Variable(kFramesVariable));
    if (declared > 1) {
        auto rest = load_test::MakeTask(first->m_item, fvt::NEED_RESIZED);
        rest->m_images.CopyFrom(images);
        rest->m_firstFrame = 1;
        rest->m_frameEnd = declared;
        rest->Run();
    }
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    ASSERT_TRUE(::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters)));
    std::ofstream out{std::filesystem::path(Variable(kReportVariable))};
    // A failure of the first frame alone is its placeholder's, not the task's.
    CSimpleErr error = first->GetErr();
    if (error.m_id == 0 && images.m_info && !images.m_info->m_frameInfos.empty() && images.m_info->m_frameInfos[0])
        error = images.m_info->m_frameInfos[0]->m_err;
    std::wstring text = error.m_text;
    for (wchar_t& c : text)
        c = c < 128 && c >= 32 ? c : L' ';
    out << error.m_id << ' ' << (images.m_info ? images.m_info->m_frames : -1) << ' '
        << images.m_original.GetSize() + images.m_resized.GetSize() << ' ' << counters.PeakPagefileUsage << ' '
        << ProcessorSeconds() << ' ' << std::string(text.begin(), text.end()) << '\n';
}

TEST(HostileFileTest, LiesAreErrorsAndLongAnimationsLoadWithinTheCeiling)
{
    const struct
    {
        const char* name;
        std::string bytes;
        int declaredFrames;
        const char* error;  // a part of the load error; null for none
        int frames;
    } cases[] = {
        {"frame count", LyingFrameCount(), 2000000, "Frame count (2000000)", 0},
        {"png size", LyingPngSize(), 1, "Image size (30000 x 30000)", 0},
        {"jpeg size", LyingJpegSize(), 1, "Image size (60000 x 60000)", 0},
        {"logical screen", HugeLogicalScreen(), 1, "Image is too large (65535 x 65535)", 0},
        {"long animation", LongAnimation(), 1, nullptr, 100000},
    };
    CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const std::wstring file = dir.WriteFile(L"hostile.bin", c.bytes);
        const std::wstring report = dir / L"report.txt";
        ::DeleteFileW(report.c_str());
        const CChildRun run = RunChild(file, report, c.declaredFrames);
        ASSERT_TRUE(run.exitCode) << run.failure;
        const CChildReport result = ReadReport(report);
        EXPECT_LE(result.peak, kMemoryCeiling);
        EXPECT_GT(result.peak, 0u);
        if (c.error) {
            EXPECT_EQ(result.error, IDS_FAILED_LOAD_IMAGE);
            EXPECT_NE(result.text.find(c.error), std::string::npos) << result.text;
        } else {
            EXPECT_EQ(result.error, 0u) << result.text;
            EXPECT_EQ(result.frames, c.frames);
        }
        // Slots for what was decoded, not for what the file declares.
        EXPECT_LE(result.slots, 2u);
    }
}

// The inputs that cost the real program a crash, gigabytes or a worker for
// half a minute: each is its placeholder, or its picture, within a second
// or so of processor time and the test program's own memory, in a child run
// that must end by itself.
TEST(HostileFileTest, EachHostileInputEndsWithinItsBoundInAChildThatSurvives)
{
    const struct
    {
        const char* name;
        std::string bytes;
        UINT id;            // the error of the file or of its first frame
        const char* error;  // a part of its text; null for none
        double processorSeconds;
    } cases[] = {
        {"self-referencing TIFF directory", TiffFile({1, 0}), IDS_FAILED_LOAD_IMAGE,
         "lead back to the one at offset 10", 20},
        {"PNG text of 2 GiB stated", LyingTextLength(), IDS_FAILED_LOAD_IMAGE, "says it holds 2147483647 bytes", 20},
        {"PNG text inflating to 256 MiB", InflatingText(), 0, nullptr, 20},
        {"GIF of 0 x 0", EmptyGif(), IDS_IMAGE_HAS_NO_PIXELS, "no pixels", 20},
        {"TIFF of 4,097 pages", TiffFile({4097}), IDS_FAILED_LOAD_IMAGE, "more than 4096 pages", 20},
        {"TIFF of 4,096 pages", TiffFile({4096}), 0, nullptr, 20},
        {"TIFF pages sharing one EXIF directory", TiffDirectories({{1, {2}}, {-1, {2}}, {}}), 0, nullptr, 20},
        {"progressive JPEG of 2,000 scans", EndlessScans(), IDS_WIC_FAILED_DECODE_IMAGE, "more than 500 scans", 20},
    };
    CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = dir.WriteFile(L"hostile.bin", c.bytes);
        const std::wstring report = dir / L"report.txt";
        ::DeleteFileW(report.c_str());
        const CChildRun run = RunChild(file, report, 1);
        ASSERT_TRUE(run.exitCode) << run.failure;
        // An exception ends a process with its code: 0xC0000005 for an access violation.
        EXPECT_EQ(*run.exitCode, 0u) << std::hex << *run.exitCode;
        const CChildReport result = ReadReport(report);
        EXPECT_GT(result.processorSeconds, 0);
        EXPECT_LE(result.processorSeconds, c.processorSeconds);
        EXPECT_LE(result.peak, kMemoryCeiling);
        EXPECT_GT(result.peak, 0u);
        EXPECT_EQ(result.error, c.id) << result.text;
        if (c.error) {
            EXPECT_NE(result.text.find(c.error), std::string::npos) << result.text;
        }
    }
}

// A file past 4 GiB is read at its real offsets: the platform's file stream
// seeks by the low 32 bits, and sampling the middle of a 4.5 GiB file for
// its record failed with "Negative seek".
TEST(HostileFileTest, AJpegPaddedPastFourGibLoads)
{
    CTempDir dir;
    const std::wstring file =
        dir.WriteFile(L"padded.jpg", WriteJpeg(CJpegSettings{}, [](int x, int y, int c) { return BYTE(x * 9 + y * 5 + c); }));
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end{};
    end.QuadPart = (LONGLONG{9} << 29);
    const bool grown = ::SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle);
    ::CloseHandle(handle);
    ASSERT_TRUE(grown);
    auto task = load_test::MakeTask(load_test::FileItemOf(file), fvt::NEED_INFO | fvt::NEED_THUMBNAIL);
    task->Run();
    EXPECT_EQ(task->GetErr().m_id, 0u) << std::string(task->GetErr().m_text.begin(), task->GetErr().m_text.end());
    ASSERT_TRUE(task->m_images.m_info);
    EXPECT_EQ(task->m_images.m_info->m_width, 16);
}
