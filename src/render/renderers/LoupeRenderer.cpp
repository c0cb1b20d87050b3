/*
 * Builds and draws the magnifier picture. Update records the cursor and the view; Draw uses them
 * to place the loupe, fills a new picture with the background colour, has Sample copy the enlarged
 * image parts into it and Shape cut it to its outline, then draws it as a texture through the
 * loupe's own filters. The settings are copies that ReloadSetting refreshes, also when the filter
 * or loupe settings announce a change. The edge depends on both the settings and the DPI, so
 * CalcEdge must follow a change of either.
 */
#include "render/renderers/LoupeRenderer.h"

#include "imaging/Img.h"
#include "imaging/ImgGdiplus.h"
#include "imaging/ImgInfo.h"
#include "render/filters/FilterManager.h"
#include "render/layout/Layout.h"
#include "render/renderers/Renderer.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace fvt {
namespace {

// Null while there is no setting manager.
CEventListenerList* ListOf(CEventListenerList CSettingManager::*list)
{
    CSettingManager* settings = CSettingManager::Get();
    return settings ? &(settings->*list) : nullptr;
}

UINT32 ToArgb(COLORREF color)
{
    // A COLORREF holds red in its lowest byte, this result holds blue there: RGB(255, 128, 0)
    // becomes 0x00FF8000. The top byte stays 0, as the alpha is passed separately.
    return (static_cast<UINT32>(GetRValue(color)) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

Gdiplus::InterpolationMode InterpolationFor(double rate)
{
    // At 1:1 the image's pixels stay sharp.
    if (rate == 1.0)
        return Gdiplus::InterpolationModeNearestNeighbor;
    return rate > 1.0 ? Gdiplus::InterpolationModeBilinear : Gdiplus::InterpolationModeHighQualityBicubic;
}

// The fullest frame the cache holds of its current animation frame.
std::shared_ptr<CImg> FullestFrame(const CImgCacheSet& cache)
{
    // A negative frame index counts as the first frame.
    const auto frame = static_cast<size_t>(std::max(cache.m_frameIndex, 0));
    // The original is preferred; the resized picture and then the thumbnail stand in while it has
    // no such frame.
    for (const CImgFrames* frames : {&cache.m_original, &cache.m_resized, &cache.m_thumbnail}) {
        if (std::shared_ptr<CImg> image = frames->GetFrame(frame))
            return image;
    }
    return nullptr;
}

struct CPieceDraw
{
    Gdiplus::Graphics& graphics;
    bool mirrorX;
    bool mirrorY;
};

void DrawPiece(const CPieceDraw& draw, const CLoupePiece& piece, const RECT& dest, const CImgCacheSet& cache)
{
    const std::shared_ptr<CImg> image = FullestFrame(cache);
    // Frames in CMYK are left out, so the background colour stays visible in their place.
    if (!image || image->IsEmpty() || !cache.m_info || GetImgFormatColorSpace(image->m_format) == kColorSpaceCmyk)
        return;
    const long long iw = cache.m_info->m_width;
    const long long ih = cache.m_info->m_height;
    const RECT& s = piece.source;
    if (iw <= 0 || ih <= 0 || s.right <= s.left || s.bottom <= s.top)
        return;
    const long long fw = image->m_w;
    const long long fh = image->m_h;
    // The source is in pixels of the information size, while the frame may be smaller. For an
    // information width of 4000 and a frame width of 1000, source 400 to 800 becomes 100 to 200.
    // x1 is built from x0 and the scaled width, so rounding s.left does not change the width as
    // the loupe moves.
    auto x0 = static_cast<INT>(fw * s.left / iw);
    auto x1 = static_cast<INT>(x0 + fw * (s.right - s.left) / iw);
    auto y0 = static_cast<INT>(fh * s.top / ih);
    auto y1 = static_cast<INT>(y0 + fh * (s.bottom - s.top) / ih);
    Gdiplus::Rect to(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
    // The picture is drawn unmirrored, so the pieces mirror themselves.
    if (draw.mirrorX) {
        // The piece was located on the mirrored screen image, so the matching part lies on the
        // opposite side of the frame: 100 to 300 of 1000 becomes 700 to 900. The pair is complete
        // before x0 and x1 are assigned, so both use the old values.
        std::tie(x0, x1) = std::make_pair(static_cast<INT>(fw - x1), static_cast<INT>(fw - x0));
        // A negative width starting at the right side makes GDI+ flip the part while drawing.
        to = Gdiplus::Rect(dest.right, to.Y, -to.Width, to.Height);
    }
    if (draw.mirrorY) {
        std::tie(y0, y1) = std::make_pair(static_cast<INT>(fh - y1), static_cast<INT>(fh - y0));
        // X and width come from the rectangle as it now stands, which keeps a horizontal flip.
        to = Gdiplus::Rect(to.X, dest.bottom, to.Width, -to.Height);
    }
    const std::shared_ptr<Gdiplus::Bitmap> bitmap = CreateGdiplusBitmap(*image);
    if (bitmap)
        draw.graphics.DrawImage(bitmap.get(), to, x0, y0, x1 - x0, y1 - y0, Gdiplus::UnitPixel);
}

}  // namespace

// Starts with default settings; the scene's are first copied by ReloadSetting. The listeners are
// declared last, so they are destroyed first and cannot call into members that are already gone.
CLoupeRenderer::CLoupeRenderer(CScene& scene)
    : m_scene(scene),
      m_filters(std::make_shared<CFilterManager>(scene.GetRenderResources())),
      m_filterListener(ListOf(&CSettingManager::m_filterListeners), [this] { ReloadSetting(); }),
      m_loupeListener(ListOf(&CSettingManager::m_loupeListeners), [this] { ReloadSetting(); })
{
    m_filters->LoadSetting(m_filterSetting);
    CalcEdge();
}

CLoupeRenderer::~CLoupeRenderer() = default;

void CLoupeRenderer::ReloadSetting()
{
    const CSetting& setting = m_scene.GetSetting();
    m_setting = setting.Loupe;
    m_filterSetting = setting.Filter;
    // The flags are cleared in the loupe's own copy, so the view's filters keep them.
    m_filterSetting.Flags &= ~FilterFlags::kSpatial;
    m_filters->LoadSetting(m_filterSetting);
    CalcEdge();
}

bool CLoupeRenderer::Update(DWORD, POINT cursor)
{
    if (!(m_setting.Flags & LoupeFlags::Show))
        return false;
    const RECT view = m_scene.GetClientRect();
    // Nothing is recorded while the loupe is hidden; CalcRect and Sample work from the position
    // stored here, not from the live cursor.
    if (cursor.x == m_cursor.x && cursor.y == m_cursor.y && ::EqualRect(&view, &m_view))
        return false;
    m_cursor = cursor;
    m_view = view;
    return true;
}

void CLoupeRenderer::CalcEdge()
{
    const int dpi = m_scene.GetDpi();
    m_edge = CalcLoupeEdge(m_setting, dpi, dpi);
}

CLoupeRect CLoupeRenderer::CalcRect() const
{
    const int dpi = m_scene.GetDpi();
    return CalcLoupeRect(m_setting, m_cursor, m_view, dpi, dpi, m_edge.margin);
}

void CLoupeRenderer::Draw(CScene& scene)
{
    if (!(m_setting.Flags & LoupeFlags::Show))
        return;
    const dx::DeviceHandle& device = scene.GetDevice();
    m_filters->Begin(device);
    m_filters->SetInvert(false, false);
    const CLoupeRect loupe = CalcRect();
    const RECT& rect = loupe.rect;
    // A new image each frame: the texture then follows it.
    auto picture = std::make_shared<CImg>(ImgFormat::RGBA32, rect.right - rect.left, rect.bottom - rect.top);
    // Full alpha everywhere, so places without an image show the view's background; Shape then
    // cuts the outline.
    picture->FillColor(ToArgb(scene.GetSetting().Design.BkColor), 0xFF);
    Sample(*picture, rect);
    Shape(*picture, loupe.size);
    m_picture.SetImage(picture);
    const dx::CTexture& texture = m_picture.GetTexture(device);
    if (!texture.IsEmpty()) {
        m_filters->SetRect(device, rect);
        texture.DrawEx(device, rect, 0xFFFFFFFF, dx::FLIP_NONE);
    }
    m_filters->End(device);
    // Leaves no pixel shader set for whatever is drawn next.
    dx::SetPixelShader(device, nullptr);
}

void CLoupeRenderer::Sample(CImg& picture, const RECT& loupe)
{
    const std::shared_ptr<CLayout> layout = m_scene.GetCurrentLayout();
    if (!layout)
        return;
    // m_cursor and the loupe rectangle are both in view coordinates, which the layout's cells use
    // too.
    const std::vector<CLoupePiece> pieces = CalcLoupePieces(*layout, m_cursor, loupe, m_setting.Rate);
    const std::shared_ptr<Gdiplus::Bitmap> bitmap = CreateGdiplusBitmap(picture);
    if (!bitmap || pieces.empty())
        return;
    Gdiplus::Graphics graphics(bitmap.get());
    graphics.SetInterpolationMode(InterpolationFor(m_setting.Rate));
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const CPieceDraw draw{graphics, m_filters->GetMirrorX(), m_filters->GetMirrorY()};
    for (const CLoupePiece& piece : pieces) {
        const CFramePtr cell = layout->GetCellItem(piece.column + piece.dx, piece.row + piece.dy);
        // From view coordinates to those of the picture, whose origin is the loupe's top left
        // corner.
        RECT dest = piece.dest;
        ::OffsetRect(&dest, -loupe.left, -loupe.top);
        // The cell and its target exist, because CalcLoupePieces makes no piece without them.
        DrawPiece(draw, piece, dest, cell->m_target->m_imgCache);
    }
}

void CLoupeRenderer::Shape(CImg& picture, SIZE size) const
{
    // The size is the one before the margin, so the shape is smaller than the picture and its edge
    // has room to fade out.
    const float rx = size.cx * 0.5f;
    const float ry = size.cy * 0.5f;
    if (m_setting.Shape != LoupeShape::Circle)
        picture.DrawSoftRectMask(rx, ry, m_edge.slope);
    else if (rx != ry)
        picture.DrawSoftEllipseMask(rx, ry, m_edge.slope);
    else
        picture.DrawSoftCircleMask(rx, m_edge.slope);
    // The outline is drawn after the mask, so the mask does not cut its outer half.
    if (m_edge.lineWidth <= 0)
        return;
    const std::shared_ptr<Gdiplus::Bitmap> bitmap = CreateGdiplusBitmap(picture);
    if (!bitmap)
        return;
    Gdiplus::Graphics graphics(bitmap.get());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const COLORREF c = m_setting.LineColor;
    Gdiplus::Pen pen(Gdiplus::Color(0xFF, GetRValue(c), GetGValue(c), GetBValue(c)), m_edge.lineWidth);
    // Centred in the picture: a size of 200 in a picture 220 wide puts the box at 10 to 210.
    const Gdiplus::RectF box(picture.m_w / 2.0f - rx, picture.m_h / 2.0f - ry, 2 * rx, 2 * ry);
    if (m_setting.Shape != LoupeShape::Circle)
        graphics.DrawRectangle(&pen, box);
    else
        graphics.DrawEllipse(&pen, box);
}

}  // namespace fvt
