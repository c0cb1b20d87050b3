#pragma once

#include "render/tags/ImgWidget.h"

#include <memory>
#include <string>

namespace fvt {

// Where a drag-zoom is anchored: none, or the direction the arrow points.
enum AnchorType : int { ANCHOR_NONE = 0, ANCHOR_ZOOM_T = 1, ANCHOR_ZOOM_R = 2, ANCHOR_ZOOM_B = 3, ANCHOR_ZOOM_L = 4 };

// The text panel beside the zoom anchor: white letters with a dark outline
// on a transparent picture, painted again only when the text or the size
// changes.
class CAnchorMsg : public CImgWidget
{
public:
    // An equal text changes nothing.
    void SetText(const std::wstring& text);
    // A panel 100 pixels wide starting at x, centred on y.
    void SetPosition(POINT point);
    void Draw(const dx::DeviceHandle& device);

    const std::wstring& GetText() const { return m_text; }
    bool IsDirty() const { return m_dirty; }

private:
    void Render();
    // Creates the font and brushes still missing; false without a font.
    bool EnsureTools();

    bool m_dirty = true;
    int m_fontHeight = 19;
    std::wstring m_text;
    std::shared_ptr<Gdiplus::Font> m_font;
    std::shared_ptr<Gdiplus::SolidBrush> m_textBrush;
    std::shared_ptr<Gdiplus::SolidBrush> m_outlineBrush;
};

}  // namespace fvt
