#pragma once

#include "document/TargetTag.h"
#include "render/tags/ImgWidget.h"
#include "render/tags/InfoTagItem.h"
#include "render/tags/InfoTagLayout.h"

#include <memory>
#include <vector>

namespace fvt {

class CColorBrush;
class CImageBrush;

// A label over a cell: its items' texts laid out in lines inside the cell's
// frame rectangle, painted with GDI+ into the widget's picture and drawn as
// a texture. Held in a slot of the target it shows.
class CInfoTag : public CImgWidget, public CTargetTag
{
public:
    explicit CInfoTag(int align = TAG_ALIGN_BOTTOM) : m_align(align) {}

    // The name and the size.
    void Rebuild() override;
    bool HasTexture() const override { return HasPictureTexture(); }
    void ReleaseTexture() override { ReleasePictureTexture(); }

    // Takes the target's values; true when the selection or any value
    // changed.
    bool SetTarget(CTarget* target);
    // Places the lines (measured with a graphics of the window) and the
    // tag's rectangle; true when the picture must be made at a new size.
    bool Layout(HWND window, const RECT& frame, const CMargin& margin, const Gdiplus::Font& font, int lineHeight);
    // Paints the background and the texts into the picture.
    void Render(const Gdiplus::Font& font, const CColorBrush& textBrush, const CImageBrush& background);
    // The picture, then the items' overlays (a hovered link's underline).
    void Draw(const dx::DeviceHandle& device, const dx::CTexture& textTexture);
    // The picture at full opacity into the tag rectangle of the graphics.
    void DrawToGraphics(Gdiplus::Graphics& graphics);

    bool OnMouseMove(DWORD time, POINT point) override;
    // The first item's cursor kind that is not -1, else -1.
    int GetCursorKind(UINT keys, POINT point);
    // True when an item handled the click.
    bool Click(UINT keys, POINT point);

    CTarget* GetTarget() const { return m_target; }
    bool IsSelected() const { return m_selected; }
    const std::vector<std::shared_ptr<CInfoTagItem>>& GetItems() const { return m_items; }

protected:
    // Fills the tag rectangle with entry 1 of the background when selected,
    // else entry 0.
    virtual void DrawBackground(Gdiplus::Graphics& graphics, const CImageBrush& background);

    std::vector<std::shared_ptr<CInfoTagItem>> m_items;

private:
    int m_align;
    CTarget* m_target = nullptr;  // the target owns the tag
    bool m_selected = false;
};

}  // namespace fvt
