#pragma once

#include "render/tags/Widget.h"
#include "render/textures/ImgTexture.h"

#include <objidl.h>
#include <gdiplus.h>

#include <memory>

namespace fvt {

// A GDI+ graphics over a widget's picture. The picture keeps what was painted
// once the canvas goes.
class CImgCanvas
{
public:
    explicit CImgCanvas(CImg& image);
    CImgCanvas(const CImgCanvas&) = delete;
    CImgCanvas& operator=(const CImgCanvas&) = delete;

    // Null for a picture without pixels (a widget of no height or width).
    Gdiplus::Graphics* GetGraphics() const { return m_graphics.get(); }

private:
    // The graphics must go before the bitmap it draws into.
    std::shared_ptr<Gdiplus::Bitmap> m_bitmap;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};

// A widget that shows a picture painted with GDI+, drawn as a texture over
// its rectangle.
class CImgWidget : public CWidget
{
public:
    // A cleared RGBA32 picture of the rectangle's size (the old one when it
    // has that size) and a graphics over it for text and fills. The texture
    // of the old pixels is dropped.
    std::unique_ptr<CImgCanvas> BeginPaint(const RECT& rect);
    // The picture over the widget's rectangle in opaque white; nothing
    // without a picture.
    void DrawPicture(const dx::DeviceHandle& device);

    bool HasPicture() const { return m_picture.GetImage() != nullptr; }
    bool HasPictureTexture() const { return m_picture.HasTexture(); }
    void ReleasePictureTexture() { m_picture.ReleaseTexture(); }
    const std::shared_ptr<CImg>& GetPicture() const { return m_picture.GetImage(); }

private:
    dx::CImgTexture m_picture;
};

}  // namespace fvt
