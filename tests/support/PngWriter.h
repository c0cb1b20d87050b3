#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fvt_test {

// One RGBA frame for the test PNG writer; pixels are 0xAARRGGBB, rows top-down.
struct CPngFrame
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint16_t delayNum = 1;
    uint16_t delayDen = 10;
};

// Writes a PNG, or an animated PNG when more than one frame is given (all
// frames full size at the origin). Lets tests make their fixtures without
// the decoders under test.
std::string WritePng(const std::vector<CPngFrame>& frames, uint32_t loops = 0);

CPngFrame SolidFrame(int width, int height, uint32_t argb);

}  // namespace fvt_test
