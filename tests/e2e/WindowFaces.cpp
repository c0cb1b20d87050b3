/*
 * Judges from a picture's pixels whether a window was really drawn in the system's colours.
 * DialogFace and MenuFace take the face and ink colours from the current scheme, Count sorts the
 * pixels by them, and ShowsFace and DescribeFace turn the same counts into a verdict and a failure
 * text.
 */
#include "WindowFaces.h"

#include "Colours.h"

#include <windows.h>

#include <algorithm>

namespace e2e {

namespace {

// Anti-aliased text blends its ink into the face: only its cores count.
constexpr int kInkTolerance = 48;
constexpr size_t kInkPixels = 30;

uint32_t SystemColour(int index)
{
    // COLORREF holds red in its low byte, the pictures hold blue there, so the outer bytes change
    // places.
    const COLORREF bgr = ::GetSysColor(index);
    return (static_cast<uint32_t>(GetRValue(bgr)) << 16) | (static_cast<uint32_t>(GetGValue(bgr)) << 8) |
           GetBValue(bgr);
}

struct CCounts
{
    size_t face = 0;
    size_t ink = 0;
};

CCounts Count(const fvt_test::CPixels& pixels, const CWindowFace& face)
{
    CCounts counts;
    for (const uint32_t pixel : pixels.bits) {
        // Faces must match exactly and are tried first, so a pixel near the ink that is also a
        // face counts once, as face.
        if (std::find(face.faces.begin(), face.faces.end(), pixel) != face.faces.end())
            ++counts.face;
        else if (IsNear(pixel, face.ink, kInkTolerance))
            ++counts.ink;
    }
    return counts;
}

}  // namespace

CWindowFace DialogFace()
{
    return {{SystemColour(COLOR_BTNFACE), SystemColour(COLOR_WINDOW)}, SystemColour(COLOR_BTNTEXT)};
}

CWindowFace MenuFace()
{
    return {{SystemColour(COLOR_MENU)}, SystemColour(COLOR_MENUTEXT)};
}

uint32_t MenuHighlightFill()
{
    constexpr int kAlpha = 0x3F;
    const uint32_t face = SystemColour(COLOR_MENU);
    const uint32_t highlight = SystemColour(COLOR_HIGHLIGHT);
    uint32_t fill = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int under = static_cast<int>(face >> shift & 0xFF);
        const int over = static_cast<int>(highlight >> shift & 0xFF);
        // Signed arithmetic lets the highlight be darker than the face: 240 under 0 gives 240 - 59
        // = 181, the division cutting towards zero.
        fill |= static_cast<uint32_t>(under + (over - under) * kAlpha / 255) << shift;
    }
    return fill;
}

bool ShowsFace(const fvt_test::CPixels& pixels, const CWindowFace& face, double faceShare)
{
    if (pixels.bits.empty())
        return false;
    const CCounts counts = Count(pixels, face);
    // A 100 x 100 picture at a share of 0.4 needs 4000 face pixels and 30 of ink; a blank area in
    // the face colour fails on the ink.
    return counts.face >= faceShare * static_cast<double>(pixels.bits.size()) && counts.ink >= kInkPixels;
}

std::string DescribeFace(const fvt_test::CPixels& pixels, const CWindowFace& face)
{
    const CCounts counts = Count(pixels, face);
    // Keeps the division defined for an empty picture, which then reads as 0% face.
    const size_t all = std::max<size_t>(pixels.bits.size(), 1);
    return std::to_string(counts.face * 100 / all) + "% face, " + std::to_string(counts.ink) + " ink pixels of " +
           std::to_string(pixels.width) + " x " + std::to_string(pixels.height);
}

}  // namespace e2e
