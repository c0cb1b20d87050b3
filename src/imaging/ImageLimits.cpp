/*
 * Rejects sizes and frame counts that exceed the memory limit or that the file's length cannot
 * account for. Each check compares by division or guards its product, so huge header values cannot
 * wrap round and pass.
 */
#include "imaging/ImageLimits.h"

#include "foundation/Exception.h"
#include "resources/strings/imaging.h"

#include <string>

namespace {

uint64_t Magnitude(int64_t value)
{
    // Negating INT64_MIN would overflow, so one is added before the negation and again after it,
    // unsigned.
    return value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
}

// width x height, or UINT64_MAX when the product does not fit.
uint64_t PixelCount(int64_t width, int64_t height)
{
    const uint64_t w = Magnitude(width);
    const uint64_t h = Magnitude(height);
    if (w != 0 && h > UINT64_MAX / w)
        return UINT64_MAX;
    return w * h;
}

}  // namespace

void CheckImageBytes(int64_t width, int64_t height, uint64_t bytesPerPixel)
{
    const uint64_t pixels = PixelCount(width, height);
    // A product that did not fit arrives as UINT64_MAX and fails here for any nonzero pixel size.
    if (bytesPerPixel != 0 && pixels > kMaxImageBytes / bytesPerPixel)
        throw my::CException(IDS_IMAGE_TOO_LARGE, std::to_wstring(width), std::to_wstring(height));
}

void CheckReducedImageBytes(uint64_t width, uint64_t height, unsigned shift)
{
    // Rounds up: 1001 pixels at shift 3 give (1001 + 7) >> 3 = 126.
    const uint64_t step = (uint64_t{1} << shift) - 1;
    CheckImageBytes(static_cast<int64_t>((width + step) >> shift), static_cast<int64_t>((height + step) >> shift), 4);
}

void CheckImageFitsFile(int64_t width, int64_t height, uint64_t fileBytes)
{
    const uint64_t pixels = PixelCount(width, height);
    // When the product would not fit 64 bits, the file is large enough to skip the test.
    if (fileBytes < UINT64_MAX / kMaxPixelsPerByte && pixels > fileBytes * kMaxPixelsPerByte)
        throw my::CException(IDS_IMAGE_SIZE_BEYOND_FILE, std::to_wstring(width), std::to_wstring(height));
}

void CheckFrameCountFitsFile(uint64_t frameCount, uint64_t bytesPerFrame, uint64_t fileBytes)
{
    if (bytesPerFrame != 0 && frameCount > fileBytes / bytesPerFrame)
        throw my::CException(IDS_FRAME_COUNT_BEYOND_FILE, std::to_wstring(frameCount));
}

bool IsImageLimitError(UINT id)
{
    return id == IDS_IMAGE_TOO_LARGE || id == IDS_IMAGE_SIZE_BEYOND_FILE || id == IDS_FRAME_COUNT_BEYOND_FILE;
}
