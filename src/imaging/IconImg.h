#pragma once

#include "imaging/Img.h"

#include <memory>
#include <vector>

// The entry of an icon group that serves a request: the smallest, by area,
// at least as wide and as high; else the largest. sizes may be in any order.
SIZE ChooseIconSize(std::vector<SIZE> sizes, SIZE requested);

// An icon group resource of the program as an RGBA32 image of exactly
// width x height: the chosen entry, scaled with WIC's Fant mode when its
// size differs. Empty when the icon is missing or cannot be read.
std::shared_ptr<CImg> LoadIconImg(LPCWSTR name, int width, int height);
