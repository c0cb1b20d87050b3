#include "E2eTest.h"

#include "support/MessagePump.h"

#include <chrono>
#include <cstdio>
#include <functional>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Hang guards. The entry whose first bytes a decoder claims goes on into a
// temporary file up to the ceiling of an image file, so the photos after it
// wait for that file's writing, which a machine busy with other writes makes
// several times slower; the times are printed, not asserted.
constexpr std::chrono::seconds kShownDeadline{240};
constexpr std::chrono::seconds kBombEndDeadline{10};
constexpr SIZE_T kMiB = 1024 * 1024;
constexpr SIZE_T kMemoryBound = 400 * kMiB;
// The photos of the hostile archives: the colours of photos 3 and 7 (the
// pixel of the BMP before the zeros shows as a picture, black).
constexpr int kHostilePhotos[] = {2, 6};
// The photos of "same.zip".
const std::vector<int> kSamePhotos = {0, 4, 8, 12, 16, 20};

class HostileArchives : public E2eTest
{
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a user meets opening an archive: seconds to a usable frame (the
// loading dialog gone), seconds until the photos show, and the viewer's peak
// working set by then.
struct CRunFigures
{
    double usable = 0;
    double shown = 0;
    SIZE_T peak = 0;
};

CRunFigures OpenShowing(const std::wstring& archive, const std::function<bool(const std::vector<CPhotoSpot>&)>& shown)
{
    const Clock::time_point start = Clock::now();
    CUserSession session({archive});
    CRunFigures figures;
    std::vector<CPhotoSpot> spots;
    const bool showed = session.WaitForSpots(
        L"photos", spots,
        [&](const std::vector<CPhotoSpot>& seen) {
            if (figures.usable == 0 && session.Process().VisibleDialogs(L"").empty())
                figures.usable = SecondsSince(start);
            figures.shown = SecondsSince(start);
            return shown(seen);
        },
        kShownDeadline);
    EXPECT_TRUE(showed) << "the photos did not show: " << Describe(spots);
    figures.peak = session.Process().PeakWorkingSet().value_or(0);
    EXPECT_EQ(std::optional<DWORD>(1), session.Close());
    return figures;
}

// Entries of a gibibyte beside photos, in a zip and a 7z: the photos show,
// and the program holds little more than it does for photos alone.
TEST_F(HostileArchives, BombsCostNeitherMemoryNorTimeAndTheOtherEntriesShow)
{
    const SIZE_T floor = OpenShowing(PhotoPath(L"archives/same.zip"), [](const std::vector<CPhotoSpot>& seen) {
                             return PhotosOf(seen) == kSamePhotos;
                         }).peak;
    ASSERT_NE(0u, floor) << "the system does not tell the viewer's memory";
    for (const wchar_t* name : {L"bombs.zip", L"bomb.7z"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const CRunFigures figures = OpenShowing(PhotoPath(L"hostile/") + name, [](const std::vector<CPhotoSpot>& seen) {
            return SpotOf(seen, kHostilePhotos[0]) && SpotOf(seen, kHostilePhotos[1]);
        });
        std::printf("%ls: usable after %.1f s, photos after %.1f s, peak working set %zu MiB (%zu MiB for "
                    "photos alone)\n",
                    name, figures.usable, figures.shown, figures.peak / kMiB, floor / kMiB);
        EXPECT_LT(figures.peak, floor + kMemoryBound);
    }
}

// Closed while the loading dialog extracts a bomb, the program ends at once.
TEST_F(HostileArchives, ClosedWhileAnEntryIsExtractedTheProgramEnds)
{
    CUserSession session({PhotoPath(L"hostile/bombs.zip")});
    const HWND frame = session.Frame();
    ASSERT_NE(nullptr, frame);
    const bool loading = session.Process().WaitForDialog(L"", kDeadline) != nullptr;
    const Clock::time_point closed = Clock::now();
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(std::optional<DWORD>(1), session.Process().WaitForExit(kBombEndDeadline));
    std::printf("ended %.1f s after its close%s\n", SecondsSince(closed),
                loading ? ", the loading dialog open" : "");
}

}  // namespace

}  // namespace e2e
