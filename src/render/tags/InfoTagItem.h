#pragma once

#include "render/dx/DxDevice.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <vector>

namespace dx {
class CTexture;
}

namespace fvt {

class CColorBrush;
class CTarget;

// One part of a tag (a name, a size, a count), laid out in one or more line
// rectangles of view pixels.
class CInfoTagItem
{
public:
    virtual ~CInfoTagItem() = default;

    // Takes the target's value; true when it differs from the one held.
    virtual bool Update(const CTarget& target);
    // Cuts the item into lines of at most width pixels: lines gets their
    // count, the result is the width of the last one.
    virtual int Measure(int& lines, int& width, Gdiplus::Graphics& graphics, const Gdiplus::Font& font) = 0;
    // Called once the line rectangles are in place.
    virtual void Layout(Gdiplus::Graphics& graphics, const Gdiplus::Font& font);
    virtual void Draw(Gdiplus::Graphics& graphics, const Gdiplus::Font& font, const CColorBrush& textBrush);
    virtual void DrawOverlay(const dx::DeviceHandle& device, const dx::CTexture& textTexture);
    // True when the hover state changed.
    virtual bool OnMouseMove(DWORD time, POINT point);
    // -1 when the item has no cursor of its own under the point.
    virtual int GetCursorKind(UINT keys, POINT point);
    // True when the click was handled.
    virtual bool OnClick(UINT keys, POINT point);

    std::vector<RECT> m_lines;
};

}  // namespace fvt
