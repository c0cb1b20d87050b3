#include "E2eTest.h"

#include "Colours.h"
#include "PhotoSpots.h"
#include "ProgramTestFolders.h"
#include "UserInput.h"
#include "support/MessagePump.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace e2e {

namespace {

// The prompt's text of the archive's path and its password field.
constexpr int kPromptPathId = 53328;
constexpr int kPromptPasswordId = 53329;
// The password "secret.zip" was made with.
constexpr char kPassword[] = "fotiva";
// The photos every archive holds: every fourth colour of the "photos"
// folder, in name order.
const std::vector<int> kArchived = {0, 4, 8, 12, 16, 20};
// The loading animation's dots are white, within this of the photo's centre.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kWhiteTolerance = 8;
constexpr LONG kArchiveLoadingReach = 40;
// The frame's thread answers a message within this while a prompt is open:
// generous, for a loaded machine.
constexpr UINT kAnswerMs = 20000;

class Archives : public E2eTest
{
};

std::wstring ArchivePath(const std::wstring& name)
{
    return PhotoPath(L"archives/" + name);
}

// Waits for the archive's grid: all its photos, in name order.
std::vector<CPhotoSpot> WaitForArchiveGrid(CUserSession& session, const std::wstring& step)
{
    std::vector<CPhotoSpot> spots;
    const bool shown = session.WaitForSpots(step, spots, [](const std::vector<CPhotoSpot>& seen) {
        return PhotosOf(seen) == kArchived;
    });
    EXPECT_TRUE(shown) << "no grid of the archived photos: " << Describe(spots);
    return spots;
}

// Opens the archive from the command line as a user does; the grid it shows.
std::vector<CPhotoSpot> OpenArchive(const std::wstring& name)
{
    const std::wstring archive = ArchivePath(name);
    CUserSession session({archive});
    EXPECT_TRUE(session.WaitForTitle(FolderTitle(archive))) << "the title is " << fvt_test::WindowText(session.Frame());
    std::vector<CPhotoSpot> spots = WaitForArchiveGrid(session, L"grid of " + name);
    EXPECT_EQ(1u, session.Close());
    return spots;
}

// The photos sit where the other grid has them, within a pixel of scaling.
bool SameGrid(const std::vector<CPhotoSpot>& a, const std::vector<CPhotoSpot>& b)
{
    if (PhotosOf(a) != PhotosOf(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i].centre.x - b[i].centre.x) > 2 || std::abs(a[i].centre.y - b[i].centre.y) > 2 ||
            std::abs(a[i].Width() - b[i].Width()) > 2 || std::abs(a[i].Height() - b[i].Height()) > 2)
            return false;
    }
    return true;
}

// The loading animation: white dots at the centre of a photo whose picture
// for the view has not come yet. No photo has white in it.
bool ShowsLoading(const fvt_test::CPixels& pixels, const CPhotoSpot& spot)
{
    const LONG bottom = std::min<LONG>(pixels.height, spot.centre.y + kArchiveLoadingReach);
    const LONG right = std::min<LONG>(pixels.width, spot.centre.x + kArchiveLoadingReach);
    for (LONG y = std::max(0L, spot.centre.y - kArchiveLoadingReach); y < bottom; ++y) {
        for (LONG x = std::max(0L, spot.centre.x - kArchiveLoadingReach); x < right; ++x) {
            if (IsNear(pixels.At(x, y), kWhite, kWhiteTolerance))
                return true;
        }
    }
    return false;
}

// Types the text as a user does, key by key (small letters: no shift).
void TypeText(const std::string& text)
{
    for (char c : text)
        PressKey(static_cast<WORD>(std::toupper(static_cast<unsigned char>(c))));
}

TEST_F(Archives, AZipAndA7zOfTheSamePhotosShowTheSameGrid)
{
    // Where the README tells users to put it; without it the 7z does not open.
    const std::filesystem::path program(ProgramFile());
    ASSERT_TRUE(std::filesystem::exists(program.parent_path() / L"7z.dll")) << "no \"7z.dll\" beside the program";

    const std::vector<CPhotoSpot> zip = OpenArchive(L"same.zip");
    // Both open as the first time, from an empty data folder.
    fvt_program_test::EmptyDataFolder();
    const std::vector<CPhotoSpot> sevenZip = OpenArchive(L"same.7z");
    EXPECT_TRUE(SameGrid(zip, sevenZip)) << "zip: " << Describe(zip) << "\n7z: " << Describe(sevenZip);
}

// The photos of an encrypted archive load on the pool's workers: the
// prompt comes while they wait for it, and the frame's thread runs it.
TEST_F(Archives, AnEncryptedZipAsksForItsPasswordOnceWhileThePhotosLoad)
{
    const std::wstring archive = ArchivePath(L"secret.zip");
    CUserSession session({archive});
    const HWND prompt = session.Process().WaitForDialog(kPasswordCaption, kDeadline);
    ASSERT_NE(nullptr, prompt) << "no password prompt; keys go to " << session.KeyTarget();
    EXPECT_TRUE(session.ShotOfDrawn(prompt, L"prompt", DialogFace()));
    session.Shot(L"the frame behind the prompt");
    // The workers that wait for the answer share the one prompt.
    EXPECT_EQ(1u, session.Process().VisibleDialogs(kPasswordCaption).size()) << "more than one prompt";
    EXPECT_EQ(archive, fvt_test::WindowText(::GetDlgItem(prompt, kPromptPathId)));
    // Nothing hangs: the frame's thread answers while its prompt is open.
    DWORD_PTR answer = 0;
    EXPECT_NE(0, ::SendMessageTimeoutW(session.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &answer))
        << "the frame does not answer while the prompt is open";

    ::SetForegroundWindow(prompt);
    ASSERT_TRUE(fvt_test::PollUntil([prompt] { return ::GetForegroundWindow() == prompt; }, kDeadline))
        << "the prompt did not come to the front";
    TypeText(kPassword);
    // Every key reached the field (its dots are all a user sees of it) and
    // OK follows the text.
    const HWND field = ::GetDlgItem(prompt, kPromptPasswordId);
    const HWND ok = ::GetDlgItem(prompt, IDOK);
    EXPECT_TRUE(fvt_test::PollUntil(
        [&] {
            return static_cast<size_t>(::SendMessageW(field, WM_GETTEXTLENGTH, 0, 0)) == std::strlen(kPassword) &&
                   ::IsWindowEnabled(ok) != FALSE;
        },
        kDeadline))
        << "the field holds " << ::SendMessageW(field, WM_GETTEXTLENGTH, 0, 0) << " characters, OK is "
        << (::IsWindowEnabled(ok) ? "enabled" : "disabled");
    EXPECT_TRUE(session.ShotOfDrawn(prompt, L"password typed", DialogFace()));
    PressKey(VK_RETURN);
    EXPECT_TRUE(fvt_test::PollUntil([prompt] { return !::IsWindowVisible(prompt); }, kDeadline))
        << "the prompt did not close";

    EXPECT_TRUE(session.WaitForTitle(FolderTitle(archive))) << "the title is " << fvt_test::WindowText(session.Frame());
    WaitForArchiveGrid(session, L"grid");
    EXPECT_FALSE(ShowsDialog(session, kPasswordCaption)) << "asked a second time";

    // Zoomed, the photo loads again from the archive at the view's size: the
    // password given opens it without asking (a prompt would hold that load
    // until answered, so the photo would not fill the view).
    ASSERT_TRUE(session.BringToFront());
    PressKey(VK_RETURN);
    std::vector<CPhotoSpot> zoomed;
    RECT last{};
    const LONG viewHeight = session.ViewRect().bottom - session.ViewRect().top;
    EXPECT_TRUE(session.WaitForView(L"zoomed", [&](const fvt_test::CPixels& pixels) {
        zoomed = FindPhotoSpots(pixels);
        if (zoomed.size() != 1)
            return false;
        // In place (the zoom has ended) and loaded.
        const bool settled = ::EqualRect(&last, &zoomed.front().bounds) != FALSE;
        last = zoomed.front().bounds;
        return settled && zoomed.front().Height() >= kFillShare * viewHeight && !ShowsLoading(pixels, zoomed.front());
    })) << "no photo filled the view: " << Describe(zoomed);
    EXPECT_FALSE(ShowsDialog(session, kPasswordCaption)) << "asked again while the archive is open";
    EXPECT_EQ(1u, session.Close());
}

// Cancelled, the prompt does not come again: the photos show their
// placeholders and the keys go on.
TEST_F(Archives, ACancelledPromptLeavesPlaceholdersAndIsNotAskedAgain)
{
    const std::wstring archive = ArchivePath(L"secret.zip");
    CUserSession session({archive});
    AnswerDialog(session, kPasswordCaption, VK_ESCAPE);
    std::vector<CPhotoSpot> placeholders;
    EXPECT_TRUE(session.WaitForView(L"placeholders", [&](const fvt_test::CPixels& pixels) {
        placeholders = FindPlaceholderSpots(pixels);
        return placeholders.size() == kArchived.size() && FindPhotoSpots(pixels).empty();
    })) << "placeholders: " << Describe(placeholders);
    EXPECT_FALSE(ShowsDialog(session, kPasswordCaption)) << "asked a second time";
    ASSERT_TRUE(session.BringToFront());
    PressKey(VK_RETURN);
    const LONG viewHeight = session.ViewRect().bottom - session.ViewRect().top;
    EXPECT_TRUE(session.WaitForView(L"zoomed", [&](const fvt_test::CPixels& pixels) {
        placeholders = FindPlaceholderSpots(pixels);
        return placeholders.size() == 1 && placeholders.front().Height() >= kFillShare * viewHeight;
    })) << "no placeholder filled the view: " << Describe(placeholders);
    EXPECT_FALSE(ShowsDialog(session, kPasswordCaption)) << "asked again while the archive is open";
    EXPECT_EQ(1u, session.Close());
}

}  // namespace

}  // namespace e2e
