// The main view alone in a window: listing, the first fully drawn page, the
// frames while scroll-to moves the page row by row, and page turns with each
// transition.
// Usage: mainview [FOLDER]   (without one: FOTIVA_BENCH_PHOTOS generated
// 1024 x 768 pictures, default 60, in a temporary folder)
#include "archive/ArchiverRegistryFactories.h"
#include "document/ListTask.h"
#include "document/ListTaskChecker.h"
#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"
#include "render/dx/DxInit.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "shell/ItemIDList.h"
#include "support/StandInFrameHost.h"
#include "support/Stopwatch.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"
#include "view/MainView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// Writes count 24-bit BMP pictures of a gradient that differs per file.
std::filesystem::path GeneratePhotos(int count)
{
    // All pictures go into one folder under the system's temporary directory. The pixel buffer is
    // allocated once and refilled for each file, so only the gradient and the file name change
    // between files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"fotiva-mainview-bench";
    std::filesystem::create_directories(folder);
    // A BMP row must take a multiple of four bytes. 1024 * 3 = 3072 already is one, so the rows
    // are written without padding; a width that breaks this would need a padded stride here and in
    // the pixel loop.
    constexpr int kW = 1024, kH = 768, kStride = kW * 3;
    std::vector<char> pixels(static_cast<size_t>(kStride) * kH);
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                char* p = &pixels[static_cast<size_t>(y) * kStride + x * 3];
                // The casts keep the low byte, so each channel wraps at 256. The multiples of i
                // shift the channels by different amounts: the first pixel is 0, 0, 0 in picture 0
                // and 7, 13, 29 in picture 1.
                p[0] = static_cast<char>(x + i * 7);
                p[1] = static_cast<char>(y + i * 13);
                p[2] = static_cast<char>((x ^ y) + i * 29);
            }
        BITMAPFILEHEADER file = {};
        BITMAPINFOHEADER info = {};
        info.biSize = sizeof(info);
        info.biWidth = kW;
        info.biHeight = kH;
        info.biPlanes = 1;
        info.biBitCount = 24;
        file.bfType = 0x4D42;
        // The pixels follow the two headers directly: 14 + 40 = 54 bytes of offset, and with
        // 2,359,296 bytes of pixels a file of 2,359,350.
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
        wchar_t name[32];
        // The zero padding makes the order of the names the order of the numbers, up to 9999.
        swprintf(name, 32, L"photo%04d.bmp", i);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof(file));
        out.write(reinterpret_cast<const char*>(&info), sizeof(info));
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    }
    return folder;
}

// Records when each tick-status record arrived.
class CTickRecorder : public CEventListener
{
public:
    // Keeps only the newest status bits and no time. The cast holds only for the view's
    // tick-status list, so the recorder must not be added to a list with another argument type.
    void OnEvent(void*, void* argument) override { m_last = static_cast<const fvt::CTickStatus*>(argument)->m_status; }
    // All bits set stands for "no status yet", so a wait for certain bits to clear cannot end
    // before the first record arrives.
    DWORD m_last = 0xFFFFFFFF;
};

// Blocks while the queue is empty. WM_QUIT makes GetMessageW return 0 and is not dispatched.
void PumpOnce()
{
    MSG msg;
    if (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Pumps until done or the seconds pass; false at the limit.
bool PumpUntil(const std::function<bool()>& done, double seconds)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // handling a message. The limit is checked only between messages: a long handler or an empty
    // queue can stretch the wait beyond it.
    CStopwatch watch;
    while (!done()) {
        if (watch.Seconds() > seconds)
            return false;
        PumpOnce();
    }
    return true;
}

// Counts the frames the view presents while pumping, and the longest gap
// between two of them.
class CFrameMeter
{
public:
    // Frames presented before the meter existed are left out by taking the current count as the
    // base. The clock starts here too, so a meter belongs directly before the work it measures.
    explicit CFrameMeter(const fvt::CMainView& view) : m_view(view), m_seen(view.GetPresentedFrameCount()) {}

    // Samples ahead of each test of done, so that a frame presented by the message that fulfils
    // the condition still counts. The leading :: picks the free function; without it the name
    // would find this member.
    bool PumpUntil(const std::function<bool()>& done, double seconds)
    {
        return ::PumpUntil([&] {
            Sample();
            return done();
        }, seconds);
    }

    // The rate covers the whole time since construction, waits included, so this is called as soon
    // as the work ends. The lower bound avoids a division by zero.
    void Print() const
    {
        std::printf("%.1f frames/s, worst frame %.1f ms\n", m_frames / std::max(m_watch.Seconds(), 1e-9),
                    m_worst * 1000);
    }

private:
    // Looks once per pumped message. Frames seen at 10, 26 and 76 ms give a worst gap of 50 ms;
    // the first gap runs from the meter's start. Two frames presented between two looks both
    // count, but form a single gap.
    void Sample()
    {
        const UINT64 now = m_view.GetPresentedFrameCount();
        if (now == m_seen)
            return;
        const double t = m_watch.Seconds();
        m_worst = std::max(m_worst, t - m_lastFrame);
        m_lastFrame = t;
        m_frames += now - m_seen;
        m_seen = now;
    }

    const fvt::CMainView& m_view;
    CStopwatch m_watch;
    UINT64 m_seen;
    UINT64 m_frames = 0;
    double m_worst = 0;
    double m_lastFrame = 0;
};

// A few page downs from the first page with each transition, None to
// RippleFade.
void RunPageTurns(fvt::CMainView& view, CSetting& setting)
{
    const struct
    {
        TransitionType kind;
        const char* name;
    } kinds[] = {{TransitionType::None, "None"},           {TransitionType::Overlap, "Overlap"},
                 {TransitionType::Fade, "Fade"},           {TransitionType::CustomFade, "CustomFade"},
                 {TransitionType::Scroll, "Scroll"},       {TransitionType::Wipe, "Wipe"},
                 {TransitionType::MonoFade, "MonoFade"},   {TransitionType::RippleFade, "RippleFade"}};
    const fvt::CLayoutPtr layout = view.GetLayout();
    // m_last lies one past the page's last index, so the difference is the number of targets on
    // the page. At least 1 is kept because the value divides below.
    const int page = std::max(1, layout ? layout->m_last - layout->m_first : 1);
    const int count = static_cast<int>(view.GetShownTargets().size());
    // Only turns that reach a further target count: with 12 on a page, 60 targets give min(4, 59 /
    // 12) = 4 turns and 30 give 2. An empty folder or a single page gives none.
    const int turns = std::min(4, (count - 1) / page);
    if (turns < 1)
        return;
    for (const auto& k : kinds) {
        // This is the object Run has published as the current setting, so it is changed in place.
        setting.Motion.Transition = k.kind;
        view.PushAction(fvt::CActionScrollTo::Create(0, 0), false);
        // Brings the view back to the first page and lets the motion end before the meter is made,
        // so the way back is not measured.
        PumpUntil([&] { return view.GetLayout()->m_first == 0 && !view.GetMotion(); }, 30);
        CFrameMeter meter(view);
        for (int i = 1; i <= turns; ++i) {
            view.PushAction(fvt::CActionPage::Create(-120, view.GetLayout()->m_rows, 0), false);
            // Turn i must land on target i * page, the second turn on 24 with pages of 12. Waiting
            // for the motion to end as well brings the whole transition into the figures. A turn
            // that runs out of time does not stop the run.
            meter.PumpUntil([&] { return view.GetLayout()->m_first == i * page && !view.GetMotion(); }, 30);
        }
        std::printf("page turns %d, %s: ", turns, k.name);
        meter.Print();
    }
}

int Run(const std::filesystem::path& folder)
{
    CSetting setting;
    CCurrentSettingScope scope(setting);
    // Keeps page transitions out of the first page and the scrolling; RunPageTurns sets each kind
    // itself.
    setting.Motion.Transition = TransitionType::None;
    CArchiverRegistryFactories factories(&fvt::CListTaskChecker::GetItemChecker());
    fvt::CSettingManager manager;
    manager.RebuildArchiverFactories(factories, L"");

    // Locals are destroyed in reverse order, so the view goes before the document and the host it
    // was given.
    fvt_standin::CStandInFrameHost host({1024, 768});
    fvt::CDoc doc;
    fvt::CMainView view(host, host, doc);
    view.Create(host.Handle(), RECT{0, 0, 1024, 768});
    view.ApplySettings();
    auto recorder = std::make_shared<CTickRecorder>();
    view.GetTickStatusListeners().Add(recorder);

    // Runs on past the listing: the time of the first full page below includes it.
    CStopwatch listing;
    CItemIDList place;
    place.ParseDisplayNameOrThrow(folder.wstring());
    auto task = std::make_shared<fvt::CListTask>();
    task->SetFolder(place);
    task->List();
    auto navi = std::make_shared<fvt::CNavi>();
    navi->Set(folder.wstring(), L"");
    fvt::CDocChangeEvent event;
    event.m_navi = navi;
    doc.SetTargets(task->m_targets, event);
    const double listed = listing.Seconds();
    std::printf("files %zu\nlisting %.1f ms\n", view.GetShownTargets().size(), listed * 1000);

    // Forgets any status recorded before the targets were set, which would say nothing about the
    // new page.
    recorder->m_last = 0xFFFFFFFF;
    const bool drawn = PumpUntil([&] { return (recorder->m_last & (fvt::TickStatus::MotionRunning | fvt::TickStatus::NotLoaded)) == 0; }, 120);
    const UINT64 framesAtDrawn = view.GetPresentedFrameCount();
    // The status can arrive before the frame that shows it, so one more presented frame is
    // awaited, for at most 5 seconds.
    PumpUntil([&] { return view.GetPresentedFrameCount() > framesAtDrawn; }, 5);
    std::printf("first full page %s %.1f ms\n", drawn ? "after" : "not drawn within", listing.Seconds() * 1000);

    const fvt::CLayoutPtr layout = view.GetLayout();
    const int columns = std::max(1, layout ? layout->m_cols : 1);
    const int count = static_cast<int>(view.GetShownTargets().size());
    CFrameMeter scroll(view);
    // Row 0 is already on the page, so the first step goes to the second row: 60 targets in 4
    // columns give the steps 4, 8 and so on to 56.
    for (int first = columns; first < count; first += columns) {
        view.PushAction(fvt::CActionScrollTo::Create(first, 0), false);
        scroll.PumpUntil([&] { return view.GetLayout()->m_first == first && !view.GetMotion(); }, 30);
    }
    std::printf("scroll %d rows: ", count / columns);
    scroll.Print();
    RunPageTurns(view, setting);
    // Loading is stopped while the window and the document still exist.
    view.StopLoading();
    view.DestroyWindow();
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    CStartupGlobals globals({kFoundationGlobals});
    if (FAILED(::OleInitialize(nullptr)))
        return 1;
    wic::CreateImagingFactory();
    // Stays 1 when an exception ends the run.
    int result = 1;
    try {
        // Lives inside the try block, so it is gone before the imaging factory and OLE are shut
        // down below.
        dx::CInit init(dx::INIT_D3D9);
        const char* photos = std::getenv("FOTIVA_BENCH_PHOTOS");
        result = Run(argc > 1 ? std::filesystem::path(argv[1]) : GeneratePhotos(photos ? std::atoi(photos) : 60));
    } catch (const my::CException& e) {
        std::fwprintf(stderr, L"%ls\n", e.m_text.c_str());
    }
    wic::ReleaseImagingFactory();
    ::OleUninitialize();
    return result;
}
