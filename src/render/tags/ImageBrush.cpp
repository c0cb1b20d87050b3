/*
 * Builds both brushes from one picture, mirrored at each tile edge so that neighbouring tiles
 * join.
 */
#include "render/tags/ImageBrush.h"

#include "imaging/ImgGdiplus.h"

namespace fvt {

CImageBrush::CImageBrush(CImg& image)
    : m_brushes{CreateTextureBrush(image, Gdiplus::WrapModeTileFlipXY, 0.8f),
                CreateTextureBrush(image, Gdiplus::WrapModeTileFlipXY, 1.0f)}
{
}

}  // namespace fvt
