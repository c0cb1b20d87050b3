#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

// A GDI+ font of the LOGFONT made on the screen's device context; null when
// GDI+ cannot make it or the face is missing altogether (which Wine allows),
// since such a font draws nothing useful.
std::shared_ptr<Gdiplus::Font> CreateScreenFont(const LOGFONTW& logFont);
