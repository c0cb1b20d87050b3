/*
 * Measures menu text and draws the small parts of a menu row with GDI+: frames, check marks, radio
 * dots and image-list icons. The functions hold no state; the drawing ones work in the coordinates
 * of the Graphics they are given. The two measuring functions share one helper, so width and
 * height come from the same text format. Icons pass through a temporary ARGB copy, which is then
 * drawn plain or through a colour matrix.
 */
#include "uikit/menus/PopupMenuDrawing.h"

#include "imaging/Dib.h"
#include "imaging/IconBitmap.h"
#include "uikit/drawing/ImageListUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace Gdiplus;

namespace {

constexpr int kNoWrap = 0x1000;

// An empty box stands for a null font, an empty text or a failed measurement, so callers get 0
// without checking. The layout is practically unbounded, which leaves the text's own extent as the
// result.
RectF MeasureBox(const Font* font, const std::wstring& text)
{
    RectF box;
    if (!font || text.empty())
        return box;
    const HDC screen = ::GetDC(nullptr);
    {
        // The inner scope destroys the Graphics before ReleaseDC gives back the DC it draws on.
        Graphics graphics(screen);
        StringFormat format(kNoWrap);
        format.SetAlignment(StringAlignmentNear);
        format.SetLineAlignment(StringAlignmentCenter);
        format.SetHotkeyPrefix(HotkeyPrefixShow);
        const RectF layout(0, 0, FLT_MAX, FLT_MAX);
        if (graphics.MeasureString(text.c_str(), static_cast<INT>(text.size()), font, layout, &format, &box) != Ok)
            box = RectF();
    }
    ::ReleaseDC(nullptr, screen);
    return box;
}

}  // namespace

int MeasureTextWidth(const Font* font, const std::wstring& text)
{
    return static_cast<int>(std::ceil(MeasureBox(font, text).Width));
}

SIZE MeasureTextSize(const Font* font, const std::wstring& text)
{
    const RectF box = MeasureBox(font, text);
    return {static_cast<LONG>(std::ceil(box.Width)), static_cast<LONG>(std::ceil(box.Height))};
}

void FrameRectangle(Graphics& graphics, const Brush& brush, const RECT& rect)
{
    const INT width = rect.right - rect.left;
    const INT height = rect.bottom - rect.top;
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), rect.top, width, 1);
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), rect.bottom - 1, width, 1);
    // The side strips leave out the corner pixels that the top and bottom rows have covered; a
    // translucent brush would otherwise blend twice there. For a height of 10 they are 8 pixels
    // long.
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), rect.top + 1, 1, height - 2);
    graphics.FillRectangle(&brush, static_cast<INT>(rect.right - 1), rect.top + 1, 1, height - 2);
}

void DrawCheckMark(Graphics& graphics, const Brush& brush, const RECT& box)
{
    const REAL b = static_cast<REAL>(box.bottom - box.top);
    const REAL w = static_cast<REAL>(box.right - box.left);
    PointF points[] = {{0, 3}, {2, 6}, {7, 0}};
    for (PointF& p : points)
        p = PointF(p.X * b / 25, p.Y * b / 25);
    const auto [minX, maxX] = std::minmax({points[0].X, points[1].X, points[2].X});
    const auto [minY, maxY] = std::minmax({points[0].Y, points[1].Y, points[2].Y});
    // Centres the points' bounding box, leaving the pen width out. In a box 22 wide and 25 high
    // the tick is 7 by 6, so it moves by 7.5 across and 9.5 down.
    const REAL dx = (w - (maxX - minX)) * 0.5f + box.left - minX;
    const REAL dy = (b - (maxY - minY)) * 0.5f + box.top - minY;
    for (PointF& p : points)
        p = PointF(p.X + dx, p.Y + dy);
    const Pen pen(&brush, b * 2 / 25);
    graphics.DrawLines(&pen, points, 3);
}

void DrawRadioDot(Graphics& graphics, const Brush& brush, const RECT& box)
{
    const REAL b = static_cast<REAL>(box.bottom - box.top);
    const REAL w = static_cast<REAL>(box.right - box.left);
    const REAL d = b * 6 / 25;
    graphics.FillEllipse(&brush, box.left + (w - d) * 0.5f, box.top + (b - d) * 0.5f, d, d);
}

void FillCheckBox(Graphics& graphics, const RECT& box)
{
    // The fill has alpha 0x40, about a quarter opaque, so a mark drawn before it shows through;
    // the border is opaque.
    const SolidBrush fill{Color(0x4026A0DA)};
    const SolidBrush border{Color(0xFF26A0DA)};
    graphics.FillRectangle(&fill, static_cast<INT>(box.left), box.top, box.right - box.left, box.bottom - box.top);
    FrameRectangle(graphics, border, box);
}

std::shared_ptr<Bitmap> CopyImageListImage(HIMAGELIST list, int index)
{
    const std::shared_ptr<CDibSection> image = RenderImageListImage(list, index);
    if (!image)
        return nullptr;
    const std::shared_ptr<Bitmap> wrapped = CreateGdiplusBitmapFromDib(*image);
    if (!wrapped)
        return nullptr;
    const INT width = static_cast<INT>(wrapped->GetWidth());
    const INT height = static_cast<INT>(wrapped->GetHeight());
    // The result has pixels of its own, so it does not depend on the image or its wrapper
    // outliving this call.
    auto copy = std::make_shared<Bitmap>(width, height, PixelFormat32bppARGB);
    Graphics graphics(copy.get());
    graphics.Clear(Color(0, 0, 0, 0));
    graphics.DrawImage(wrapped.get(), 0, 0, width, height);
    return copy;
}

void DrawImageListImage(Graphics& graphics, HIMAGELIST list, int index, UINT flags, const RECT& rect)
{
    const std::shared_ptr<Bitmap> image = CopyImageListImage(list, index);
    if (!image)
        return;
    const INT width = static_cast<INT>(image->GetWidth());
    const INT height = static_cast<INT>(image->GetHeight());
    // A 16-pixel icon in a 27-pixel column starts 5 pixels in. An icon larger than the rectangle
    // is not shrunk and sticks out on both sides.
    const INT x = rect.left + (rect.right - rect.left - width) / 2;
    const INT y = rect.top + (rect.bottom - rect.top - height) / 2;
    if (!(flags & (kImageGrey | kImageFaded))) {
        graphics.DrawImage(image.get(), x, y, width, height);
        return;
    }
    const REAL alpha = (flags & kImageFaded) ? 0.25f : 1.0f;
    ColorMatrix matrix = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, alpha, 0}, {0, 0, 0, 0, 1}}};
    if (flags & kImageGrey) {
        // Rows are source channels and columns are output channels. Giving a row the same weight
        // in all three columns makes red, green and blue equal: pure red 255 becomes about 76. The
        // weights add up to about 1, so white stays white, and alpha keeps its own row, so grey
        // and faded can be combined.
        const REAL weights[] = {0.298912f, 0.586611f, 0.114478f};
        for (int from = 0; from < 3; ++from) {
            for (int to = 0; to < 3; ++to)
                matrix.m[from][to] = weights[from];
        }
    }
    ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix, ColorMatrixFlagsDefault, ColorAdjustTypeDefault);
    graphics.DrawImage(image.get(), Rect(x, y, width, height), 0, 0, width, height, UnitPixel, &attributes);
}
