#pragma once

#include "render/renderers/Renderer.h"

#include <memory>

namespace fvt {

class CAnchorRenderer;
class CBkRenderer;
class CFrameRenderer;
class CImageRenderer;
class CInfoRenderer;
class CLoupeRenderer;
class CMsgRenderer;
class CSelectRenderer;
class CStateRenderer;

// One renderer per kind of content, drawn in a fixed order: background;
// then, each over a whole index range, frames, images, selection marks, the
// loading state and the tags; then the message band, the zoom anchor and the
// loupe.
class CLayoutRenderer : public CRenderer
{
public:
    // The scene is the view, which owns the tree and outlives it.
    explicit CLayoutRenderer(CScene& scene);
    ~CLayoutRenderer() override;

    // Every animated part is asked, even after one has reported a change, so
    // that each clock keeps running.
    bool Update(DWORD now, POINT cursor) override;
    // The step is ignored: cells beyond the page (a motion's) go first,
    // descending, and the page's own cells last, ascending, on top.
    void DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step) override;
    void DrawBackground(CScene& scene, const CLayout& layout, bool quality) override;
    // Also reloads the loupe's settings, so pictures and pieces chosen in the
    // settings take effect on the next frame.
    void ReleaseDeviceObjects() override;
    // After a change of DPI: what was made at the old one goes.
    void ClearCaches();

    const std::shared_ptr<CBkRenderer>& GetBk() const { return m_bk; }
    const std::shared_ptr<CImageRenderer>& GetImage() const { return m_image; }
    const std::shared_ptr<CFrameRenderer>& GetFrame() const { return m_frame; }
    const std::shared_ptr<CSelectRenderer>& GetSelect() const { return m_select; }
    const std::shared_ptr<CStateRenderer>& GetState() const { return m_state; }
    const std::shared_ptr<CInfoRenderer>& GetTags() const { return m_tags; }
    const std::shared_ptr<CLoupeRenderer>& GetLoupe() const { return m_loupe; }

private:
    void DrawCellRange(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step);

    std::shared_ptr<CBkRenderer> m_bk;
    std::shared_ptr<CImageRenderer> m_image;
    std::shared_ptr<CFrameRenderer> m_frame;
    std::shared_ptr<CSelectRenderer> m_select;
    std::shared_ptr<CStateRenderer> m_state;
    std::shared_ptr<CInfoRenderer> m_tags;
    std::shared_ptr<CMsgRenderer> m_msg;
    std::shared_ptr<CAnchorRenderer> m_anchor;
    std::shared_ptr<CLoupeRenderer> m_loupe;
};

}  // namespace fvt
