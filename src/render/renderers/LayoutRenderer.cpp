/*
 * Draws one frame of the view by handing each kind of content to its own renderer. DrawCells
 * paints the background, splits the index range at the layout's m_last, sends the parts through
 * DrawCellRange and finishes with the message band, the anchor and the loupe. Update joins the
 * answers of the animated renderers into one redraw flag. ReleaseDeviceObjects and ClearCaches
 * pass a device release and a change of DPI on to the renderers that react to them.
 */
#include "render/renderers/LayoutRenderer.h"

#include "render/layout/Layout.h"
#include "render/renderers/AnchorRenderer.h"
#include "render/renderers/BkRenderer.h"
#include "render/renderers/FrameRenderer.h"
#include "render/renderers/ImageRenderer.h"
#include "render/renderers/InfoRenderer.h"
#include "render/renderers/LoupeRenderer.h"
#include "render/renderers/MsgRenderer.h"
#include "render/renderers/SelectRenderer.h"
#include "render/renderers/StateRenderer.h"

#include <algorithm>

namespace fvt {

CLayoutRenderer::CLayoutRenderer(CScene& scene)
    : m_bk(std::make_shared<CBkRenderer>()),
      m_image(std::make_shared<CImageRenderer>(scene)),
      m_frame(std::make_shared<CFrameRenderer>()),
      m_select(std::make_shared<CSelectRenderer>()),
      m_state(std::make_shared<CStateRenderer>(scene)),
      m_tags(std::make_shared<CInfoRenderer>()),
      m_msg(std::make_shared<CMsgRenderer>(scene)),
      m_anchor(std::make_shared<CAnchorRenderer>()),
      m_loupe(std::make_shared<CLoupeRenderer>(scene))
{
}

CLayoutRenderer::~CLayoutRenderer() = default;

bool CLayoutRenderer::Update(DWORD now, POINT cursor)
{
    const bool image = m_image->Update(now, cursor);
    const bool state = m_state->Update(now, cursor);
    const bool tags = m_tags->Update(now, cursor);
    const bool loupe = m_loupe->Update(now, cursor);
    return image || state || tags || loupe;
}

void CLayoutRenderer::DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int)
{
    DrawBackground(scene, layout, quality);
    // Cells from m_last on lie beyond the page. With from 0, to 10 and last 6, cells 9 to 6 are
    // drawn first, descending, then 0 to 5. When last lies before from, the whole range is beyond
    // the page.
    const int last = layout.m_last;
    if (last < from) {
        DrawCellRange(scene, layout, quality, to - 1, from - 1, -1);
    } else {
        // The end index is excluded, so last - 1 makes last the final cell of the descending run.
        if (last < to)
            DrawCellRange(scene, layout, quality, to - 1, last - 1, -1);
        DrawCellRange(scene, layout, quality, from, std::min(last, to), +1);
    }
    m_msg->Draw();
    m_anchor->Draw(scene);
    m_loupe->Draw(scene);
}

void CLayoutRenderer::DrawBackground(CScene& scene, const CLayout& layout, bool quality)
{
    m_bk->DrawBackground(scene, layout, quality);
}

void CLayoutRenderer::ReleaseDeviceObjects()
{
    m_bk->ReleaseDeviceObjects();
    m_image->ReleaseDeviceObjects();
    m_frame->ReleaseDeviceObjects();
    m_select->ReleaseDeviceObjects();
    m_state->ReleaseDeviceObjects();
    m_tags->ReleaseDeviceObjects();
    m_msg->ReleaseDeviceObjects();
    m_loupe->ReloadSetting();
}

void CLayoutRenderer::ClearCaches()
{
    m_select->ClearCaches();
    // The tag font is made again at the new DPI.
    m_tags->ReleaseDeviceObjects();
    m_msg->ClearCaches();
    // The loupe makes its picture anew on each draw, so only its edge has to be worked out again.
    m_loupe->CalcEdge();
}

void CLayoutRenderer::DrawCellRange(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step)
{
    // Empty ranges do occur: when last equals from, the ascending part starts at its own end.
    if (step > 0 ? from >= to : from <= to)
        return;
    // Each kind over the whole range before the next: frames lie under every
    // image, marks over every image, tags over everything of the cells.
    m_frame->DrawCells(scene, layout, quality, from, to, step);
    m_image->DrawCells(scene, layout, quality, from, to, step);
    m_select->DrawCells(scene, layout, quality, from, to, step);
    m_state->DrawCells(scene, layout, quality, from, to, step);
    m_tags->DrawCells(scene, layout, quality, from, to, step);
}

}  // namespace fvt
