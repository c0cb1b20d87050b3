#pragma once

#include "foundation/ScopedListener.h"
#include "render/renderers/LoupeGeometry.h"
#include "render/textures/ImgTexture.h"
#include "settings/FilterSetting.h"
#include "settings/LoupeSetting.h"

#include <memory>

class CImg;

namespace fvt {

class CFilterManager;
class CScene;

// The magnifier at the cursor: each frame a picture of the images under it
// from their fullest frames, scaled by "Rate", shaped as a soft or outlined
// circle or rectangle and drawn through an own filter chain.
class CLoupeRenderer
{
public:
    // The scene is the view, which owns the tree and outlives it. Follows the
    // setting manager's filter and loupe lists.
    explicit CLoupeRenderer(CScene& scene);
    ~CLoupeRenderer();

    // Copies the Loupe and Filter settings, without the unsharp mask and the
    // mosaic, which the small picture cannot use.
    void ReloadSetting();
    // True when the loupe is shown and the cursor or the view changed.
    bool Update(DWORD now, POINT cursor);
    void Draw(CScene& scene);
    // At the scene's DPI; run again when it changes.
    void CalcEdge();
    CLoupeRect CalcRect() const;

    const CLoupeSetting& GetSetting() const { return m_setting; }
    const CFilterSetting& GetFilterSetting() const { return m_filterSetting; }
    const CLoupeEdge& GetEdge() const { return m_edge; }
    // The last picture drawn; empty before the first.
    const std::shared_ptr<CImg>& GetPicture() const { return m_picture.GetImage(); }

private:
    void Sample(CImg& picture, const RECT& loupe);
    void Shape(CImg& picture, SIZE size) const;

    CScene& m_scene;
    CLoupeSetting m_setting;
    CFilterSetting m_filterSetting;
    std::shared_ptr<CFilterManager> m_filters;
    POINT m_cursor = {};
    RECT m_view = {};
    CLoupeEdge m_edge;
    dx::CImgTexture m_picture;
    CScopedListener m_filterListener;
    CScopedListener m_loupeListener;
};

}  // namespace fvt
