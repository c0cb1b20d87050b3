#include "LoadTestSupport.h"
#include "resources/strings/document.h"

#include "document/LoadTask.h"
#include "imaging/DecoderFixtures.h"
#include "imaging/ImgInfo.h"
#include "support/JpegWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <filesystem>
#include <fstream>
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

struct CChildReport
{
    UINT error = 0;
    int frames = 0;
    size_t slots = 0;
    SIZE_T peak = 0;
    std::string text;
};

// Runs this program again for one file; false when it did not finish in time.
bool RunChild(const std::wstring& file, const std::wstring& report, int frames)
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
    if (!::CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    const bool ended = ::WaitForSingleObject(process.hProcess, kChildDeadlineMs) == WAIT_OBJECT_0;
    if (!ended)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return ended;
}

CChildReport ReadReport(const std::wstring& path)
{
    CChildReport report;
    std::ifstream in{std::filesystem::path(path)};
    in >> report.error >> report.frames >> report.slots >> report.peak;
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
    std::wstring text = first->GetErr().m_text;
    for (wchar_t& c : text)
        c = c < 128 && c >= 32 ? c : L' ';
    out << first->GetErr().m_id << ' ' << (images.m_info ? images.m_info->m_frames : -1) << ' '
        << images.m_original.GetSize() + images.m_resized.GetSize() << ' ' << counters.PeakPagefileUsage << ' '
        << std::string(text.begin(), text.end()) << '\n';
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
        ASSERT_TRUE(RunChild(file, report, c.declaredFrames));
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
