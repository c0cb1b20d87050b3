#include "PhotoSpots.h"

#include "Colours.h"

#include <algorithm>
#include <climits>
#include <cmath>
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

// A run of lines, the last one excluded.
struct CSpan
{
    int first = 0;
    int last = 0;
};

// The photo itself, not the pixels of other photos that happen to come near
// its colour (a lighter band, an edge blended with the background): of the
// runs of lines that each hold a good part of the fullest line, the one with
// most pixels in all.
CSpan DensestSpan(const std::vector<int>& counts)
{
    const auto peak = std::max_element(counts.begin(), counts.end());
    if (peak == counts.end() || *peak == 0)
        return {};
    const int least = std::max(1, *peak / 8);
    CSpan best;
    long long bestSum = 0;
    const int size = static_cast<int>(counts.size());
    for (int first = 0; first < size;) {
        if (counts[static_cast<size_t>(first)] < least) {
            ++first;
            continue;
        }
        int last = first;
        long long sum = 0;
        for (; last < size && counts[static_cast<size_t>(last)] >= least; ++last)
            sum += counts[static_cast<size_t>(last)];
        if (sum > bestSum) {
            bestSum = sum;
            best = {first, last};
        }
        first = last;
    }
    return best;
}

}  // namespace

std::vector<CPhotoSpot> FindPhotoSpots(const fvt_test::CPixels& pixels, double leastShare)
{
    const size_t colourCount = PhotoColours().size();
    std::vector<int> photoAt(static_cast<size_t>(pixels.width) * pixels.height);
    std::vector<std::vector<int>> rows(colourCount, std::vector<int>(static_cast<size_t>(pixels.height)));
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const int photo = PhotoOfColour(pixels.At(x, y));
            photoAt[static_cast<size_t>(y) * pixels.width + x] = photo;
            if (photo >= 0)
                ++rows[static_cast<size_t>(photo)][static_cast<size_t>(y)];
        }
    }
    const double least = leastShare * pixels.width * pixels.height;
    std::vector<CPhotoSpot> spots;
    for (size_t photo = 0; photo < colourCount; ++photo) {
        const CSpan vertical = DensestSpan(rows[photo]);
        std::vector<int> columns(static_cast<size_t>(pixels.width));
        for (int y = vertical.first; y < vertical.last; ++y) {
            for (int x = 0; x < pixels.width; ++x)
                columns[static_cast<size_t>(x)] += photoAt[static_cast<size_t>(y) * pixels.width + x] == static_cast<int>(photo);
        }
        const CSpan horizontal = DensestSpan(columns);
        long long count = 0;
        long long sumX = 0;
        long long sumY = 0;
        for (int y = vertical.first; y < vertical.last; ++y) {
            for (int x = horizontal.first; x < horizontal.last; ++x) {
                if (photoAt[static_cast<size_t>(y) * pixels.width + x] != static_cast<int>(photo))
                    continue;
                ++count;
                sumX += x;
                sumY += y;
            }
        }
        if (count == 0 || static_cast<double>(count) < least)
            continue;
        spots.push_back({static_cast<int>(photo), static_cast<int>(count),
                         {static_cast<LONG>(sumX / count), static_cast<LONG>(sumY / count)},
                         {horizontal.first, vertical.first, horizontal.last, vertical.last}});
    }
    // A cell shows one photo: a lesser spot inside another's is the other's
    // lighter band.
    const std::vector<CPhotoSpot> found = spots;
    std::erase_if(spots, [&](const CPhotoSpot& spot) {
        return std::any_of(found.begin(), found.end(), [&](const CPhotoSpot& other) {
            return other.pixels > spot.pixels && ::PtInRect(&other.bounds, spot.centre);
        });
    });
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

bool InNameOrder(const std::vector<CPhotoSpot>& spots)
{
    for (size_t i = 1; i < spots.size(); ++i) {
        if (spots[i].photo != spots[i - 1].photo + 1)
            return false;
    }
    return !spots.empty();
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

bool IsTurned(const CPhotoSpot& before, const CPhotoSpot& after)
{
    const double ratio = static_cast<double>(before.Width()) / before.Height();
    const double turned = static_cast<double>(after.Height()) / after.Width();
    return std::abs(ratio - turned) < 0.1 * ratio && std::abs(ratio - 1.0) > 0.1;
}

bool ShowsMarkAt(const fvt_test::CPixels& pixels, const CPhotoSpot& spot, Corner corner)
{
    // The mark is a fifth of the photo's long side square: a patch inside
    // it, clear of the edge that scaling blends with the frame around.
    const LONG side = std::max(spot.Width(), spot.Height()) / 5;
    const LONG inset = side / 5;
    const LONG patch = side / 2;
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomRight || corner == Corner::BottomLeft;
    const LONG left = right ? spot.bounds.right - inset - patch : spot.bounds.left + inset;
    const LONG top = bottom ? spot.bounds.bottom - inset - patch : spot.bounds.top + inset;
    if (patch < 2 || left < 0 || top < 0 || left + patch > pixels.width || top + patch > pixels.height)
        return false;
    int dark = 0;
    for (LONG y = top; y < top + patch; ++y) {
        for (LONG x = left; x < left + patch; ++x)
            dark += IsNear(pixels.At(x, y), 0) ? 1 : 0;
    }
    return dark * 10 >= patch * patch * 9;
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

namespace {

// The placeholder's grey, and how far a pixel of it may stray: the
// placeholder is one flat colour, only its edges blend with the background.
constexpr uint32_t kPlaceholderGrey = 0x646464;
constexpr int kPlaceholderTolerance = 12;
// Parts of one placeholder this close are one: its text splits the grey.
constexpr LONG kPlaceholderGap = 4;

// The pixels of one run of the grey joined by their sides.
CPhotoSpot FillGreyArea(std::vector<char>& grey, int width, int height, int start)
{
    CPhotoSpot spot{kPlaceholder, 0, {}, {width, height, 0, 0}};
    long long sumX = 0;
    long long sumY = 0;
    std::vector<int> pending{start};
    grey[static_cast<size_t>(start)] = 0;
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        const int x = at % width;
        const int y = at / width;
        ++spot.pixels;
        sumX += x;
        sumY += y;
        spot.bounds = {std::min<LONG>(spot.bounds.left, x), std::min<LONG>(spot.bounds.top, y),
                       std::max<LONG>(spot.bounds.right, x + 1), std::max<LONG>(spot.bounds.bottom, y + 1)};
        const int next[] = {x > 0 ? at - 1 : -1, x + 1 < width ? at + 1 : -1, y > 0 ? at - width : -1,
                            y + 1 < height ? at + width : -1};
        for (int n : next) {
            if (n >= 0 && grey[static_cast<size_t>(n)]) {
                grey[static_cast<size_t>(n)] = 0;
                pending.push_back(n);
            }
        }
    }
    spot.centre = {static_cast<LONG>(sumX / spot.pixels), static_cast<LONG>(sumY / spot.pixels)};
    return spot;
}

bool Touch(const CPhotoSpot& a, const CPhotoSpot& b)
{
    return a.bounds.left <= b.bounds.right + kPlaceholderGap && b.bounds.left <= a.bounds.right + kPlaceholderGap &&
           a.bounds.top <= b.bounds.bottom + kPlaceholderGap && b.bounds.top <= a.bounds.bottom + kPlaceholderGap;
}

// One spot of two parts: their bounds and their pixels' centre.
CPhotoSpot Joined(const CPhotoSpot& a, const CPhotoSpot& b)
{
    const int pixels = a.pixels + b.pixels;
    const auto mean = [&](LONG p, LONG q) {
        const long long sum = static_cast<long long>(p) * a.pixels + static_cast<long long>(q) * b.pixels;
        return static_cast<LONG>(sum / pixels);
    };
    RECT bounds{};
    ::UnionRect(&bounds, &a.bounds, &b.bounds);
    return {kPlaceholder, pixels, {mean(a.centre.x, b.centre.x), mean(a.centre.y, b.centre.y)}, bounds};
}

// Parts that touch become one, until none do.
std::vector<CPhotoSpot> JoinTouching(std::vector<CPhotoSpot> parts)
{
    for (size_t i = 0; i < parts.size();) {
        const auto other = std::find_if(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end(),
                                        [&](const CPhotoSpot& p) { return Touch(parts[i], p); });
        if (other == parts.end()) {
            ++i;
            continue;
        }
        parts[i] = Joined(parts[i], *other);
        parts.erase(other);
        i = 0;
    }
    return parts;
}

}  // namespace

std::vector<CPhotoSpot> FindPlaceholderSpots(const fvt_test::CPixels& pixels, double leastShare)
{
    std::vector<char> grey(pixels.bits.size());
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = IsNear(pixels.bits[i], kPlaceholderGrey, kPlaceholderTolerance) ? 1 : 0;
    std::vector<CPhotoSpot> parts;
    for (size_t i = 0; i < grey.size(); ++i) {
        if (grey[i])
            parts.push_back(FillGreyArea(grey, pixels.width, pixels.height, static_cast<int>(i)));
    }
    // Single pixels of the grey come from blended edges: only parts of some
    // size count, so that the joining stays quick.
    std::erase_if(parts, [](const CPhotoSpot& part) { return part.pixels < kPlaceholderGap * kPlaceholderGap; });
    std::vector<CPhotoSpot> spots = JoinTouching(std::move(parts));
    const double least = leastShare * pixels.width * pixels.height;
    std::erase_if(spots, [&](const CPhotoSpot& spot) { return spot.pixels < least; });
    return InReadingOrder(std::move(spots));
}

std::vector<CPhotoSpot> InReadingOrder(std::vector<CPhotoSpot> spots)
{
    std::sort(spots.begin(), spots.end(), [](const CPhotoSpot& a, const CPhotoSpot& b) {
        return SameRow(a, b) ? a.centre.x < b.centre.x : a.centre.y < b.centre.y;
    });
    return spots;
}

namespace {

// A spot this near where a cell's centre was sits in that cell at rest: a
// motion under way is further off, and JPEG and scaling move a centre less.
constexpr LONG kCellTolerance = 4;

// Where the cells of a grid at rest lie: the centres of its rows and of its
// columns, each the median of the spots' centres along it.
struct CGridCells
{
    size_t columns = 0;
    std::vector<LONG> rowCentres;
    std::vector<LONG> columnCentres;
};

LONG Median(std::vector<LONG> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

CGridCells CellsOf(const std::vector<CPhotoSpot>& spots)
{
    CGridCells cells;
    cells.columns = FirstRowLength(spots);
    for (size_t row = 0; cells.columns > 0 && row * cells.columns < spots.size(); ++row) {
        std::vector<LONG> ys;
        for (size_t i = row * cells.columns; i < std::min(spots.size(), (row + 1) * cells.columns); ++i)
            ys.push_back(spots[i].centre.y);
        cells.rowCentres.push_back(Median(ys));
    }
    for (size_t column = 0; column < cells.columns; ++column) {
        std::vector<LONG> xs;
        for (size_t i = column; i < spots.size(); i += cells.columns)
            xs.push_back(spots[i].centre.x);
        cells.columnCentres.push_back(Median(xs));
    }
    return cells;
}

}  // namespace

bool ShowsShifted(const std::vector<CPhotoSpot>& spots, const std::vector<CPhotoSpot>& grid, int shift)
{
    const CGridCells cells = CellsOf(grid);
    const size_t remaining = PhotoColours().size() - static_cast<size_t>(shift);
    if (spots.empty() || spots.front().photo != shift || cells.columns == 0 ||
        spots.size() != std::min(grid.size(), remaining))
        return false;
    return std::all_of(spots.begin(), spots.end(), [&](const CPhotoSpot& spot) {
        const auto index = static_cast<size_t>(spot.photo - shift);
        const size_t row = index / cells.columns;
        return spot.photo >= shift && row < cells.rowCentres.size() &&
               std::abs(spot.centre.y - cells.rowCentres[row]) <= kCellTolerance &&
               std::abs(spot.centre.x - cells.columnCentres[index % cells.columns]) <= kCellTolerance;
    });
}

namespace {

// The loading animation turns white dots round a cell's centre; no photo
// has white in it but the animated GIF's square, away from its centre.
constexpr int kWhiteLevel = 0xF8;
constexpr LONG kLoadingReach = 24;
constexpr int kLoadingPixels = 4;

bool IsWhite(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) >= kWhiteLevel && ((rgb >> 8) & 0xFF) >= kWhiteLevel && (rgb & 0xFF) >= kWhiteLevel;
}

}  // namespace

bool ShowsLoading(const fvt_test::CPixels& pixels, const std::vector<CPhotoSpot>& spots)
{
    int nearCentre = 0;
    int outside = 0;
    for (LONG y = 0; y < pixels.height; ++y) {
        for (LONG x = 0; x < pixels.width; ++x) {
            if (!IsWhite(pixels.At(x, y)))
                continue;
            const POINT point{x, y};
            bool inSpot = false;
            for (const CPhotoSpot& spot : spots) {
                inSpot = inSpot || ::PtInRect(&spot.bounds, point);
                nearCentre += std::abs(x - spot.centre.x) <= kLoadingReach &&
                              std::abs(y - spot.centre.y) <= kLoadingReach;
            }
            outside += inSpot ? 0 : 1;
        }
    }
    return nearCentre >= kLoadingPixels || outside >= kLoadingPixels;
}

}  // namespace e2e
