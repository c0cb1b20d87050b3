/*
 * Recognises test photos on screen by colour. PhotoColours gives the reference list, and a
 * colour's index there is the photo's number. DominantColour reduces an area to one colour, which
 * PhotoOfColour can turn into that number, while ShareOf measures how much of an area shows a
 * given colour. Areas are clipped to the picture first, so they may reach past its edges.
 */
#include "Colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace e2e {

namespace {

int Channel(uint32_t rgb, int shift)
{
    return static_cast<int>((rgb >> shift) & 0xFF);
}

RECT Clipped(const fvt_test::CPixels& pixels, const RECT& area)
{
    // An area wholly outside ends with right <= left or bottom <= top, so the callers' loops visit
    // no pixel.
    return {std::max(0L, area.left), std::max(0L, area.top), std::min<LONG>(pixels.width, area.right),
            std::min<LONG>(pixels.height, area.bottom)};
}

// Rounded rather than cut, so that 0x2F and 0x30 share a bucket.
uint32_t BucketOf(uint32_t rgb)
{
    uint32_t key = 0;
    // Five bits per channel, not four: 0xF8 and above round up to 16.
    for (int shift : {16, 8, 0})
        key = (key << 5) | static_cast<uint32_t>((Channel(rgb, shift) + 8) >> 4);
    return key;
}

}  // namespace

const std::vector<uint32_t>& PhotoColours()
{
    // Red varies slowest: index 0 is 0x303090, index 8 is 0x903030.
    static const std::vector<uint32_t> colours = [] {
        constexpr std::array<uint32_t, 3> levels = {0x30, 0x90, 0xF0};
        std::vector<uint32_t> all;
        for (uint32_t r : levels) {
            for (uint32_t g : levels) {
                for (uint32_t b : levels) {
                    if (r != g || g != b)
                        all.push_back((r << 16) | (g << 8) | b);
                }
            }
        }
        return all;
    }();
    return colours;
}

uint32_t DominantColour(const fvt_test::CPixels& pixels, const RECT& area)
{
    struct CBucket
    {
        int count = 0;
        std::array<long long, 3> sums{};
    };
    std::map<uint32_t, CBucket> buckets;
    const RECT clipped = Clipped(pixels, area);
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        for (int x = clipped.left; x < clipped.right; ++x) {
            const uint32_t rgb = pixels.At(x, y);
            CBucket& bucket = buckets[BucketOf(rgb)];
            ++bucket.count;
            for (int c = 0; c < 3; ++c)
                bucket.sums[c] += Channel(rgb, 16 - 8 * c);
        }
    }
    // Without pixels there is no fullest bucket to take or count to divide by; the result is
    // black.
    if (buckets.empty())
        return 0;
    const auto fullest = std::max_element(buckets.begin(), buckets.end(), [](const auto& a, const auto& b) {
        return a.second.count < b.second.count;
    });
    uint32_t mean = 0;
    for (int c = 0; c < 3; ++c)
        mean |= static_cast<uint32_t>(fullest->second.sums[c] / fullest->second.count) << (16 - 8 * c);
    return mean;
}

double ShareOf(const fvt_test::CPixels& pixels, const RECT& area, uint32_t rgb)
{
    const RECT clipped = Clipped(pixels, area);
    long long matching = 0;
    long long all = 0;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        for (int x = clipped.left; x < clipped.right; ++x) {
            ++all;
            matching += IsNear(pixels.At(x, y), rgb) ? 1 : 0;
        }
    }
    return all ? static_cast<double>(matching) / static_cast<double>(all) : 0.0;
}

bool IsNear(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    }
    return true;
}

int PhotoOfColour(uint32_t rgb)
{
    const std::vector<uint32_t>& colours = PhotoColours();
    for (size_t i = 0; i < colours.size(); ++i) {
        // Levels lie 96 apart and the tolerance is 40, so at most one colour matches; a channel of
        // 0x60, 48 from both neighbours, matches none.
        if (IsNear(colours[i], rgb))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace e2e
