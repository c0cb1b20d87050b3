#pragma once

#include "render/renderers/AnchorMsg.h"

namespace dx {
class CImgTexture;
class CRenderResources;
}

namespace fvt {

class CScene;

// The arrow of anchor types 1 to 4 ("IMAGE" 388 to 391); null otherwise.
dx::CImgTexture* GetAnchorImage(dx::CRenderResources& resources, int type);

// Draws the zoom anchor of a drag-zoom: the arrow centred on the anchor
// point and the text panel right of it.
class CAnchorRenderer
{
public:
    // Nothing without an anchor point or an arrow for the anchor type.
    void Draw(CScene& scene);
};

}  // namespace fvt
