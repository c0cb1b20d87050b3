#pragma once

#include "support/Screenshot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The colours a drawn window shows, as the system's colour scheme gives
// them (0xRRGGBB): the faces its areas are filled with and its text's ink.
struct CWindowFace
{
    std::vector<uint32_t> faces;
    uint32_t ink = 0;
};

// A dialog: the button face, and the window colour of a message's band.
CWindowFace DialogFace();
CWindowFace MenuFace();
// What fills a menu's highlighted item: the highlight colour at a quarter
// over the menu's face.
uint32_t MenuHighlightFill();

// A dialog covers most of its picture with its faces.
inline constexpr double kDialogFaceShare = 0.4;

// The picture shows the window drawn: at least the share of its pixels in
// a face colour and at least a word's worth of pixels near the ink. A
// uniform rectangle of any colour, black included, shows no window.
bool ShowsFace(const fvt_test::CPixels& pixels, const CWindowFace& face, double faceShare = kDialogFaceShare);
// The face's share and the ink's pixels, for failure messages.
std::string DescribeFace(const fvt_test::CPixels& pixels, const CWindowFace& face);

}  // namespace e2e
