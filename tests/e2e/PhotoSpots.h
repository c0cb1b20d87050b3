#pragma once

#include "support/Screenshot.h"

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// Where one photo of the "photos" folder shows in a picture of the view: the
// pixels near its colour.
struct CPhotoSpot
{
    int photo = -1;  // index in name order
    int pixels = 0;
    POINT centre{};
    RECT bounds{};

    LONG Width() const { return bounds.right - bounds.left; }
    LONG Height() const { return bounds.bottom - bounds.top; }
};

// A photo shown alone fills at least this share of the view's height, within
// the view's own margins.
constexpr double kFillShare = 0.85;

// The photos that show, each covering at least the share of the picture, in
// reading order of their centres (rows of centres within a tolerance, left to
// right in a row).
std::vector<CPhotoSpot> FindPhotoSpots(const fvt_test::CPixels& pixels, double leastShare = 0.002);

// The spots' photo indexes, in their order.
std::vector<int> PhotosOf(const std::vector<CPhotoSpot>& spots);
// Some spots, each the photo after the one before it in name order.
bool InNameOrder(const std::vector<CPhotoSpot>& spots);
// The spot of the photo, or null.
const CPhotoSpot* SpotOf(const std::vector<CPhotoSpot>& spots, int photo);
// How many spots share the first spot's row.
size_t FirstRowLength(const std::vector<CPhotoSpot>& spots);
// The spots show the grid's photos moved on by the shift, at rest: the
// grid's cells, or as many as photos remain, each showing the photo the
// shift after the one it showed.
bool ShowsShifted(const std::vector<CPhotoSpot>& spots, const std::vector<CPhotoSpot>& grid, int shift);
// Whether the spot shows the photo of the earlier one turned a quarter: its
// width and height swapped, within the rounding of a scaled photo. A square
// photo never counts as turned.
bool IsTurned(const CPhotoSpot& before, const CPhotoSpot& after);
// The corners of a spot, clockwise from its top left.
enum class Corner { TopLeft, TopRight, BottomRight, BottomLeft };
// Whether the spot's corner shows the black mark that the first photo has
// in its top left corner upright: where it shows after a turn tells which
// way the photo turned.
bool ShowsMarkAt(const fvt_test::CPixels& pixels, const CPhotoSpot& spot, Corner corner);
// The loading animation shows: white dots near a photo's centre (its full
// image still loads) or beside every photo (a cell still without its
// thumbnail).
bool ShowsLoading(const fvt_test::CPixels& pixels, const std::vector<CPhotoSpot>& spots);
// "03 (x, y) w x h, ..." for failure messages.
std::string Describe(const std::vector<CPhotoSpot>& spots);

// The photo index of an error placeholder's spot: the grey picture with the
// error's text that a file gets when it cannot be shown.
inline constexpr int kPlaceholder = -2;
// The error placeholders that show, each covering at least the share of the
// picture, in reading order; their photo is kPlaceholder.
std::vector<CPhotoSpot> FindPlaceholderSpots(const fvt_test::CPixels& pixels, double leastShare = 0.002);
// Photo and placeholder spots together, in reading order.
std::vector<CPhotoSpot> InReadingOrder(std::vector<CPhotoSpot> spots);

}  // namespace e2e
