#include "PhotoSpots.h"

#include "Colours.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace e2e {

namespace {

// Centres this close in height share a row: cells of a row are centred on
// one line, whatever the shape of their photos.
constexpr int kRowTolerance = 8;

bool SameRow(const CPhotoSpot& a, const CPhotoSpot& b)
{
    return std::abs(a.centre.y - b.centre.y) <= kRowTolerance;
}

}  // namespace

std::vector<CPhotoSpot> FindPhotoSpots(const fvt_test::CPixels& pixels, double leastShare)
{
    const std::vector<uint32_t>& colours = PhotoColours();
    struct CSums
    {
        long long count = 0;
        long long x = 0;
        long long y = 0;
        RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    };
    std::vector<CSums> sums(colours.size());
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const int photo = PhotoOfColour(pixels.At(x, y));
            if (photo < 0)
                continue;
            CSums& s = sums[static_cast<size_t>(photo)];
            ++s.count;
            s.x += x;
            s.y += y;
            s.bounds = {std::min<LONG>(s.bounds.left, x), std::min<LONG>(s.bounds.top, y),
                        std::max<LONG>(s.bounds.right, x + 1), std::max<LONG>(s.bounds.bottom, y + 1)};
        }
    }
    const double least = leastShare * pixels.width * pixels.height;
    std::vector<CPhotoSpot> spots;
    for (size_t i = 0; i < sums.size(); ++i) {
        const CSums& s = sums[i];
        if (s.count == 0 || static_cast<double>(s.count) < least)
            continue;
        spots.push_back({static_cast<int>(i), static_cast<int>(s.count),
                         {static_cast<LONG>(s.x / s.count), static_cast<LONG>(s.y / s.count)}, s.bounds});
    }
    std::sort(spots.begin(), spots.end(), [](const CPhotoSpot& a, const CPhotoSpot& b) {
        return SameRow(a, b) ? a.centre.x < b.centre.x : a.centre.y < b.centre.y;
    });
    return spots;
}

std::vector<int> PhotosOf(const std::vector<CPhotoSpot>& spots)
{
    std::vector<int> photos;
    for (const CPhotoSpot& spot : spots)
        photos.push_back(spot.photo);
    return photos;
}

const CPhotoSpot* SpotOf(const std::vector<CPhotoSpot>& spots, int photo)
{
    const auto it = std::find_if(spots.begin(), spots.end(), [photo](const CPhotoSpot& s) { return s.photo == photo; });
    return it == spots.end() ? nullptr : &*it;
}

size_t FirstRowLength(const std::vector<CPhotoSpot>& spots)
{
    if (spots.empty())
        return 0;
    return static_cast<size_t>(
        std::count_if(spots.begin(), spots.end(), [&](const CPhotoSpot& s) { return SameRow(s, spots.front()); }));
}

std::string Describe(const std::vector<CPhotoSpot>& spots)
{
    std::ostringstream out;
    for (const CPhotoSpot& s : spots) {
        out << (s.photo + 1) << " (" << s.centre.x << ", " << s.centre.y << ") " << s.Width() << " x " << s.Height()
            << "; ";
    }
    return out.str();
}

}  // namespace e2e
