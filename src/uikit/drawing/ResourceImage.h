#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

// Replaces image by the program's resource read with GDI+; image is empty
// when the resource is missing or unreadable.
void LoadResourceImage(std::shared_ptr<Gdiplus::Image>& image, LPCWSTR id, LPCWSTR type);

// The slot-checked form of the image controls: only slots 0 and 1 exist, any
// other index changes nothing.
void LoadResourceImageSlot(std::shared_ptr<Gdiplus::Image> (&slots)[2], LPCWSTR id, LPCWSTR type, int slot);
