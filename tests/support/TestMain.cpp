#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// How long the program may take to end once its last test has run.
constexpr DWORD kEndDeadlineMs = 60000;

std::atomic<const char*> g_endStep{"OleUninitialize"};

// A program that hangs while it ends would only meet ctest's timeout, with
// every test passed and nothing said: the watch names the step it hung in
// and ends it as a failure.
void WatchTheEnd()
{
    std::thread([] {
        ::Sleep(kEndDeadlineMs);
        std::fprintf(stderr, "FAILED: the program did not end within %lu s of its last test (in %s)\n",
                     kEndDeadlineMs / 1000, g_endStep.load());
        std::fflush(stderr);
        ::TerminateProcess(::GetCurrentProcess(), 4);
    }).detach();
}

// A filter that matches no test (one of a script or a ctest line, after a
// rename) would pass having run nothing.
bool FilterSelectedNothing()
{
    return !GTEST_FLAG_GET(list_tests) && GTEST_FLAG_GET(filter) != "*" &&
           ::testing::UnitTest::GetInstance()->test_to_run_count() == 0;
}

// Wine's server kills a process whose Unix libraries take long to unload
// after its last thread: the runner (tests/support/wine-test) then takes the
// result from the file it names, written as the program's last own step.
void WriteTheResult(int result)
{
    wchar_t path[MAX_PATH];
    DWORD length = ::GetEnvironmentVariableW(L"FOTIVA_TEST_RESULT", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char text[16];
    int size = std::snprintf(text, sizeof text, "%d", result);
    DWORD written = 0;
    ::WriteFile(file, text, static_cast<DWORD>(size), &written, nullptr);
    ::CloseHandle(file);
}

}  // namespace

// Every test program runs its tests on one OLE apartment thread, as the
// program's user-interface thread does.
int wmain(int argc, wchar_t** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (FAILED(::OleInitialize(nullptr)))
        return 2;
    int result = RUN_ALL_TESTS();
    if (FilterSelectedNothing()) {
        std::fprintf(stderr, "FAILED: the filter %s matches no test\n", GTEST_FLAG_GET(filter).c_str());
        result = 1;
    }
    WatchTheEnd();
    ::OleUninitialize();
    std::fflush(nullptr);
    WriteTheResult(result);
    g_endStep = "the runtime's and the libraries' exit";
    return result;
}
