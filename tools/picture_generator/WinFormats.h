#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

// The Windows picture files that windres takes: icon groups and bitmaps, both
// as 32-bit pixels with straight alpha. False when the file cannot be written.
bool SaveIco(const std::wstring& path, const std::vector<CCanvas>& images);
bool SaveBmp(const std::wstring& path, const CCanvas& image);
