/*
 * Calls the program's Run in this process with a message sink and a step observer, then compares
 * what they recorded with the expected walk. A run makes its numbered steps in rising order and
 * releases them in falling order, whether a step throws, the start-up command stops or the frame
 * is closed. CStepRecorder logs the walk, and in the first case also throws; ExpectedWalk builds
 * the log to compare with. After each run ExpectNothingPublished checks the globals, since the
 * runs can share one process and a leftover would reach the next.
 */
#include "program/Run.h"
#include "resources/strings/foundation.h"

#include "ProgramTestFolders.h"
#include "app/AppTestSupport.h"
#include "app/GlobalResources.h"
#include "app/TipSelector.h"
#include "archive/LzmaDll.h"
#include "atl/AtlApp.h"
#include "document/Doc.h"
#include "document/FolderCache.h"
#include "foundation/TimerResolution.h"
#include "program/RunSteps.h"
#include "render/dx/DxInit.h"
#include "render/filters/SceneFilter.h"
#include "settings/CurrentSetting.h"
#include "settings/SettingManager.h"
#include "support/RecordingMsg.h"
#include "support/WindowCreationHook.h"
#include "uikit/messages/Msg.h"
#include "uikit/windows/Dpi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::wstring>;

// Records every message instead of showing it; every question is declined,
// so a start-up that asks stops.
class CScriptedSink : public CMsg
{
public:
    int Show(const std::wstring& text, UINT) override
    {
        m_shown.push_back(text);
        return IDCANCEL;
    }

    Log m_shown;
};

// Records the walk of the steps and fails the one it was given.
class CStepRecorder : public IRunStepObserver
{
public:
    // Steps count from 1, so the default 0 fails none.
    explicit CStepRecorder(size_t failing = 0) : m_failing(failing) {}

    void OnMaking(size_t number) override
    {
        // Logged before the throw: a failing step shows as made, though it is not released later.
        m_log.push_back(L"make " + std::to_wstring(number));
        if (number == m_failing)
            throw my::CException(IDS_INTERNAL_ERROR, L"step " + std::to_wstring(number));
    }
    void OnReleased(size_t number) override { m_log.push_back(L"release " + std::to_wstring(number)); }

    Log m_log;

private:
    size_t m_failing;
};

// ExpectedWalk(3, 2) gives make 1, make 2, make 3, release 2, release 1. With released 0 the
// second loop adds nothing.
Log ExpectedWalk(size_t made, size_t released)
{
    Log log;
    for (size_t i = 1; i <= made; ++i)
        log.push_back(L"make " + std::to_wstring(i));
    for (size_t i = released; i >= 1; --i)
        log.push_back(L"release " + std::to_wstring(i));
    return log;
}

// Counts the windows of the window layer (the document's and the frame's
// among them) made on this thread while it lives.
class CWindowCreationCounter
{
public:
    int Count() const { return m_count; }

private:
    int m_count = 0;
    // Declared after m_count, so the hook goes first on destruction and cannot count into a dead
    // member. It captures this, so the counter must stay where it was made.
    const fvt_test::CWindowCreationHook m_hook{[this](HWND window) {
        if (fvt_test::ClassNameOf(window).starts_with(L"ATL:"))
            ++m_count;
    }};
};

void ExpectNothingPublished()
{
    EXPECT_EQ(nullptr, _Module.GetMessageLoop());
    EXPECT_EQ(nullptr, CDpi::Get());
    EXPECT_EQ(nullptr, dx::CInit::Get());
    EXPECT_EQ(nullptr, CGlobalResources::Get());
    EXPECT_EQ(nullptr, CTipSelector::Get());
    EXPECT_FALSE(HasCurrentSetting());
    EXPECT_EQ(nullptr, fvt::CSettingManager::Get());
    EXPECT_EQ(nullptr, fvt::GetFolderCaches());
    EXPECT_EQ(nullptr, fvt::CSceneFilterManager::Get());
    EXPECT_EQ(nullptr, GetTimerResolution());
    EXPECT_EQ(nullptr, CDll::GetInstance());
    EXPECT_EQ(nullptr, fvt::CDoc::GetInstance());
}

class RunFailingStep : public ::testing::TestWithParam<size_t>
{
};

TEST_P(RunFailingStep, ReleasesTheBuiltStepsInReverseShowsTheErrorAndEndsWithTwo)
{
    const size_t failing = GetParam();
    ASSERT_GLOBAL_TEXTS();
    CScriptedSink errors;
    CStepRecorder recorder(failing);
    const CWindowCreationCounter windows;

    EXPECT_EQ(kRunFailedExitCode, ::Run(L"", SW_SHOWNORMAL, {&errors, &recorder}));

    EXPECT_EQ(ExpectedWalk(failing, failing - 1), recorder.m_log);
    ASSERT_EQ(1u, errors.m_shown.size());
    EXPECT_NE(std::wstring::npos, errors.m_shown[0].find(L"step " + std::to_wstring(failing))) << errors.m_shown[0];
    EXPECT_EQ(0, windows.Count());
    ExpectNothingPublished();
}

// Step 1 fails with nothing to release, step 20 with nineteen steps to undo.
INSTANTIATE_TEST_SUITE_P(Steps, RunFailingStep, ::testing::Values(1, 8, 13, 19, 20));

TEST(Run, HasTheTwentyStepsOfTheConstruction)
{
    EXPECT_EQ(20u, GetRunSteps().size());
}

// A whole run over the prefix's data folder, emptied before and after; the
// start-up's messages go to a scripted sink.
class RunInDataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        fvt_program_test::EmptyDataFolder();
    }
    void TearDown() override { fvt_program_test::EmptyDataFolder(); }

    CScriptedSink m_sink;
    // Follows m_sink, which it points to, so the scope ends before the sink does.
    const fvt_test::CMsgSinkScope m_scope{&m_sink};
    CStepRecorder m_recorder;
};

TEST_F(RunInDataFolder, AStopOfTheStartUpCommandReleasesEverythingWithoutAWindowAndEndsWithZero)
{
    using namespace fvt_program_test;
    const CWindowCreationCounter windows;

    // Two paths after the program name are refused once all twenty steps are made; that counts as
    // a normal end with 0, not as a failed run.
    EXPECT_EQ(0, ::Run(L"Fotiva64.exe C:\\one C:\\two", SW_SHOWNORMAL, {&m_sink, &m_recorder}));

    EXPECT_EQ(ExpectedWalk(20, 20), m_recorder.m_log);
    ASSERT_EQ(1u, m_sink.m_shown.size());
    EXPECT_TRUE(m_sink.m_shown[0].starts_with(L"Too many command-line arguments")) << m_sink.m_shown[0];
    EXPECT_EQ(0, windows.Count());
    EXPECT_FALSE(FileExists(SettingFilePath()));
    EXPECT_FALSE(FileExists(DatabaseFilePath()));
    ExpectNothingPublished();
}

// Closes the frame of this thread once it shows, from a thread timer that
// fires inside the run's message loop.
void CALLBACK CloseFrameWhenShown(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The callback of EnumThreadWindows cannot capture, so the result travels through its LPARAM.
    struct CFound
    {
        HWND frame = nullptr;
    } found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) -> BOOL {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            // Hidden windows and those without a system menu are passed over; the first match ends
            // the enumeration by returning FALSE.
            const bool frame = ::IsWindowVisible(window) && std::wstring(name).starts_with(L"ATL:") &&
                               (::GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU);
            if (frame)
                reinterpret_cast<CFound*>(parameter)->frame = window;
            return !frame;
        },
        reinterpret_cast<LPARAM>(&found));
    // Until the frame shows, the timer keeps firing and looks again. Once it is found the timer is
    // killed first, so that one WM_CLOSE is posted; posting lets this callback return before the
    // frame closes.
    if (found.frame) {
        ::KillTimer(nullptr, timer);
        ::PostMessageW(found.frame, WM_CLOSE, 0, 0);
    }
}

// Whether the shared Direct3D objects were still held when the teardown
// began: the document's window, destroyed before it, releases them.
class CDeviceObjectsProbe : public CStepRecorder
{
public:
    void OnReleased(size_t number) override
    {
        // Release runs from the last step down, so the last number marks the start of the
        // teardown, while the global resources still exist.
        if (number == GetRunSteps().size() && CGlobalResources::Get()) {
            dx::CImgTextureArray& frames = CGlobalResources::Get()->GetRender().GetLoadingFrames();
            m_loadingFramesHeld = frames.GetSize() > 0 && frames[0].GetImage() != nullptr;
        }
        CStepRecorder::OnReleased(number);
    }

    // Empty when the probe never got to look, which the test must tell apart from a false.
    std::optional<bool> m_loadingFramesHeld;
};

TEST_F(RunInDataFolder, AClosedFrameEndsTheRunWithOneAndEverythingIsReleasedInReverse)
{
    using namespace fvt_program_test;
    // A timer without a window posts its WM_TIMER to this thread's queue, so the callback runs
    // only once messages are pumped inside Run.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &CloseFrameWhenShown);
    CDeviceObjectsProbe recorder;

    EXPECT_EQ(1, ::Run(L"Fotiva64.exe", SW_SHOWNORMAL, {&m_sink, &recorder}));
    ::KillTimer(nullptr, timer);

    EXPECT_EQ(ExpectedWalk(20, 20), recorder.m_log);
    EXPECT_EQ(std::optional<bool>(false), recorder.m_loadingFramesHeld);
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(m_sink.m_shown.empty()) << m_sink.m_shown.front();
    EXPECT_TRUE(FileExists(SettingFilePath()));
    EXPECT_TRUE(FileExists(FolderCachePath()));
    EXPECT_TRUE(FileExists(DatabaseFilePath()));
    ExpectNothingPublished();
}

}  // namespace
