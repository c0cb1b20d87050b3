#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

// The Windows picture files that windres takes, as 32-bit pixels with
// straight alpha. False when a file cannot be written.

// An icon group as raw resources: "icoID_N.dib" per image, the group
// directory "icoID.grp" and "icoID.rc", which declares them. The images take
// the resource ids firstImage and up, chosen by the caller: windres numbers
// the images of an ICON statement from 1 in each script, which would clash
// with the test programs' own icons when both are linked.
bool SaveIconGroup(const std::wstring& folder, int id, unsigned firstImage, const std::vector<CCanvas>& images);
bool SaveBmp(const std::wstring& path, const CCanvas& image);
