#pragma once

#include "document/Target.h"
#include "render/renderers/MsgRenderer.h"
#include "render/tags/ImgWidget.h"
#include "uikit/drawing/FontSetting.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>

namespace dx {
class CRenderResources;
}

namespace fvt {

class IMsgBandHost;
class CNavi;

// The fixed texts of the band: IDS_BAND_OK "OK", the nouns of one and of
// more folders and files (IDS_COUNT_FOLDER to IDS_COUNT_FILES) and the
// separator IDS_COUNT_SEPARATOR.
struct CMsgBandTexts
{
    // The global resources' cached texts; IDS_INTERNAL_ERROR while none exist.
    static CMsgBandTexts FromGlobalResources();

    std::wstring m_ok;
    std::wstring m_folder;
    std::wstring m_folders;
    std::wstring m_file;
    std::wstring m_files;
    std::wstring m_separator;
};

// The strip across the top of the view with the counts of the shown and
// listed folders and files and whether the search condition is valid. It
// shows while the view is empty or the address bar has the focus.
class CMsgBand : public IMsgBand
{
public:
    // The host outlives the band.
    CMsgBand(IMsgBandHost& host, CMsgBandTexts texts);

    void UpdateText() override;
    bool UpdateVisibility() override;
    bool IsVisible() const override { return m_visible; }
    void Layout(CScene& scene) override;
    void Draw(const dx::DeviceHandle& device) override;
    void ReleaseResources() override;

    const std::wstring& GetText() const { return m_text; }
    const RECT& GetRect() const { return m_rect; }
    // The picture drawn last; null before the first draw.
    const std::shared_ptr<CImg>& GetPicture() const { return m_canvas.GetPicture(); }

private:
    void MakeFont(int dpi);
    void Render();

    IMsgBandHost& m_host;
    CMsgBandTexts m_texts;
    RECT m_rect{};
    CImgWidget m_canvas;
    bool m_textReady = false;
    bool m_visible = false;
    bool m_dirty = true;
    std::wstring m_text;
    CGdiplusFontPtr m_font;
    std::shared_ptr<Gdiplus::Brush> m_textBrush;
    std::shared_ptr<Gdiplus::Brush> m_backBrush;
    // The pictures' owner, known from the last layout.
    dx::CRenderResources* m_resources = nullptr;
};

// The band's two lines: the counts of shown and listed folders (left out
// when none is listed) and files, then "OK" or the search condition's error.
// While the view shows nothing, a third says why, naming the place: it holds
// no pictures, or the filters hide them all.
std::wstring BuildMsgBandText(const CTargets& shown, const CTargets& listed, const CNavi* navi,
                             const CMsgBandTexts& texts);

}  // namespace fvt
