#include "E2eTest.h"

#include "Colours.h"
#include "PhotoSpots.h"
#include "UserInput.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace {

// The "broken" folder in name order: a good photo, a JPEG cut in half, three
// files that are no picture (a bit-flipped PNG, an empty file, text), a good
// photo, a JPEG cut inside its header. The photos have the colours of photos
// 1, 9 and 17, all one 4:3 size.
constexpr int kFirstGood = 0;
constexpr int kCut = 8;
constexpr int kLastGood = 16;
const std::vector<int> kCellOrder = {kFirstGood, kCut, kPlaceholder, kPlaceholder, kPlaceholder, kLastGood,
                                     kPlaceholder};
// A cut JPEG shows the rows before the cut: about half of them here.
constexpr double kLeastCutShare = 0.3;
constexpr double kMostCutShare = 0.7;
// The view's background, flat but for a cell's edge next to its picture.
constexpr uint32_t kBackground = 0x323232;
constexpr int kBackgroundTolerance = 3;
constexpr double kBackgroundShare = 0.9;
constexpr LONG kEdge = 4;
// A placeholder's label: a line of white text.
constexpr LONG kLeastLabelRows = 8;
constexpr uint32_t kLabelInk = 0xFFFFFF;
constexpr double kLeastLabelInkShare = 0.02;

class BrokenFiles : public E2eTest
{
};

// The height the whole photo would have: all of them are 4:3.
LONG WholeHeight(const CPhotoSpot& photo)
{
    return photo.Width() * 3 / 4;
}

// The cut JPEG's rows show at the top of its cell.
CPhotoSpot CellOfCut(CPhotoSpot cut)
{
    cut.bounds.bottom = cut.bounds.top + WholeHeight(cut);
    cut.centre.y = cut.bounds.top + WholeHeight(cut) / 2;
    return cut;
}

// A placeholder is square: its label covers the bottom of its grey.
CPhotoSpot CellOfPlaceholder(CPhotoSpot placeholder)
{
    placeholder.bounds.bottom = placeholder.bounds.top + placeholder.Width();
    placeholder.centre.y = placeholder.bounds.top + placeholder.Width() / 2;
    return placeholder;
}

// The placeholder's label, the file's name in white over the bottom of the
// square, shows: placeholders of files that failed alike are one picture.
bool IsLabelled(const fvt_test::CPixels& pixels, const CPhotoSpot& placeholder)
{
    const RECT label{placeholder.bounds.left, placeholder.bounds.bottom, placeholder.bounds.right,
                     placeholder.bounds.top + placeholder.Width()};
    return label.bottom - label.top >= kLeastLabelRows && ShareOf(pixels, label, kLabelInk) >= kLeastLabelInkShare;
}

// What the cells show, photos and placeholders, in reading order; empty
// while a photo has not shown.
std::vector<CPhotoSpot> CellsOf(const std::vector<CPhotoSpot>& photos, const std::vector<CPhotoSpot>& placeholders)
{
    if (photos.size() != 3 || !SpotOf(photos, kFirstGood) || !SpotOf(photos, kCut) || !SpotOf(photos, kLastGood))
        return {};
    std::vector<CPhotoSpot> cells;
    for (const CPhotoSpot& placeholder : placeholders)
        cells.push_back(CellOfPlaceholder(placeholder));
    for (const CPhotoSpot& photo : photos)
        cells.push_back(photo.photo == kCut ? CellOfCut(photo) : photo);
    return InReadingOrder(std::move(cells));
}

// The cut JPEG's rows cover part of the photo, from its top.
bool ShowsPart(const CPhotoSpot& cut)
{
    return cut.Height() >= kLeastCutShare * WholeHeight(cut) && cut.Height() <= kMostCutShare * WholeHeight(cut);
}

// The view's background shows beside the spot: the photo before it has
// gone, the transition to it has ended.
bool OnlyBackgroundBeside(const fvt_test::CPixels& pixels, const CPhotoSpot& spot)
{
    const RECT beside{0, spot.bounds.top, spot.bounds.left - kEdge, spot.bounds.bottom};
    long long background = 0;
    for (LONG y = beside.top; y < beside.bottom; ++y) {
        for (LONG x = beside.left; x < beside.right; ++x)
            background += IsNear(pixels.At(x, y), kBackground, kBackgroundTolerance) ? 1 : 0;
    }
    const long long all = static_cast<long long>(beside.right - beside.left) * (beside.bottom - beside.top);
    return all > 0 && background >= kBackgroundShare * static_cast<double>(all);
}

std::string DescribeBoth(const std::vector<CPhotoSpot>& photos, const std::vector<CPhotoSpot>& placeholders)
{
    return "photos " + Describe(photos) + "placeholders " + Describe(placeholders);
}

// Broken files never stop the rest: the good photos and the placeholders
// show, and the view goes on answering keys.
TEST_F(BrokenFiles, ShowTheirPlaceholdersBesideTheGoodPhotosAndStopNothing)
{
    const std::wstring folder = PhotoPath(L"broken");
    CUserSession session({folder});
    ASSERT_NE(nullptr, session.Frame()) << "no frame showed";
    EXPECT_TRUE(session.WaitForTitle(FolderTitle(folder)))
        << "the title is " << fvt_test::WindowText(session.Frame());

    // Neither the background nor the loading state: each cell shows its
    // photo, or the grey placeholder with the error's text for a file that
    // is no picture, labelled with the file's name. A JPEG cut short is not broken as a whole: its rows up
    // to the cut show, the rest is the grey libjpeg gives missing data.
    std::vector<CPhotoSpot> photos;
    std::vector<CPhotoSpot> placeholders;
    std::vector<CPhotoSpot> cells;
    EXPECT_TRUE(session.WaitForView(L"grid", [&](const fvt_test::CPixels& pixels) {
        photos = FindPhotoSpots(pixels);
        placeholders = FindPlaceholderSpots(pixels);
        cells = CellsOf(photos, placeholders);
        if (PhotosOf(cells) != kCellOrder ||
            !std::all_of(placeholders.begin(), placeholders.end(),
                         [&](const CPhotoSpot& placeholder) { return IsLabelled(pixels, placeholder); }))
            return false;
        const CPhotoSpot& cut = *SpotOf(photos, kCut);
        const CPhotoSpot& good = *SpotOf(photos, kFirstGood);
        return ShowsPart(cut) && std::abs(cut.bounds.top - good.bounds.top) <= 2 &&
               std::abs(cut.Width() - good.Width()) <= 2;
    })) << "not every cell showed: " << DescribeBoth(photos, placeholders);

    // Zoomed, the keys go from photo to photo, over the broken ones.
    ASSERT_TRUE(session.BringToFront());
    const LONG viewHeight = session.ViewRect().bottom - session.ViewRect().top;
    PressKey(VK_RETURN);
    // The zoom moves the photo into place: it is there when it stays.
    CPhotoSpot zoomed;
    EXPECT_TRUE(session.WaitForView(L"zoomed", [&](const fvt_test::CPixels& pixels) {
        photos = FindPhotoSpots(pixels);
        if (photos.size() != 1)
            return false;
        const bool settled = ::EqualRect(&zoomed.bounds, &photos.front().bounds) != FALSE;
        zoomed = photos.front();
        return settled && zoomed.photo == kFirstGood && zoomed.Height() >= kFillShare * viewHeight;
    })) << "the first photo did not fill the view: " << Describe(photos);
    PressKey(VK_NEXT);
    EXPECT_TRUE(session.WaitForView(L"cut photo", [&](const fvt_test::CPixels& pixels) {
        photos = FindPhotoSpots(pixels);
        return PhotosOf(photos) == std::vector<int>{kCut} && ShowsPart(photos.front()) &&
               WholeHeight(photos.front()) >= kFillShare * viewHeight;
    })) << "the cut photo did not follow: " << Describe(photos);
    PressKey(VK_NEXT);
    EXPECT_TRUE(session.WaitForView(L"placeholder", [&](const fvt_test::CPixels& pixels) {
        photos = FindPhotoSpots(pixels);
        placeholders = FindPlaceholderSpots(pixels);
        return photos.empty() && placeholders.size() == 1 &&
               placeholders.front().Height() >= kFillShare * viewHeight &&
               OnlyBackgroundBeside(pixels, placeholders.front());
    })) << "the placeholder did not fill the view: " << DescribeBoth(photos, placeholders);

    ExpectNoHelperProcess(session);
    EXPECT_EQ(1u, session.Close());
}

}  // namespace

}  // namespace e2e
