#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/Img.h"

#include <objidl.h>
#include <windows.h>

#include <vector>

namespace shell_test {

// An image of the format whose pixel bytes are given row by row, top first;
// each row is padded to the image's stride.
std::shared_ptr<CImg> MakeImg(ImgFormat format, int width, int height, const std::vector<BYTE>& bytes);

// A BMP stream decoded by the imaging component into 32-bit BGRA rows, top
// first, 4 bytes a pixel without padding.
struct DecodedImage
{
    UINT width = 0;
    UINT height = 0;
    std::vector<BYTE> bgra;
};
DecodedImage DecodeBgra(IStream* stream);

}  // namespace shell_test
