/*
 * Composes the counts and status text of a strip across the top of the view and paints it into a
 * cached picture. UpdateText has to run once before UpdateVisibility can report a change. Layout
 * supplies the font, the rectangle and the picture source that Render needs, so it comes before
 * Draw, which renders again only when the text or the size has changed. ReleaseResources drops the
 * font and brushes, which the next Layout and Render make again.
 */
#include "app/MsgBand.h"

#include "app/GlobalResources.h"
#include "app/MsgBandHost.h"
#include "document/Navi.h"
#include "imaging/ImgGdiplus.h"
#include "render/textures/RenderResources.h"
#include "render/renderers/Renderer.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "resources/strings/app.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <algorithm>
#include <sstream>

namespace fvt {

namespace {

constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
constexpr float kBackOpacity = 0.85f;

size_t CountFolders(const CTargets& targets)
{
    // A null target is no folder here, so callers that subtract this count from the total number
    // it among the files.
    return static_cast<size_t>(std::count_if(targets.begin(), targets.end(),
                                             [](const CTargetPtr& target) { return target && target->IsFolder(); }));
}

// Why the view shows nothing, with the place it shows; nothing without a
// place.
std::wstring EmptyViewReason(const CTargets& listed, const CNavi* navi)
{
    // An empty listing means the place has no pictures; targets listed but none shown means the
    // filters hid them.
    std::wstring reason;
    if (navi && !navi->m_path.empty())
        FormatResourceString(reason, listed.empty() ? IDS_BAND_NO_PICTURES : IDS_BAND_ALL_HIDDEN, navi->m_path);
    return reason;
}

bool IsFocusIn(HWND window)
{
    // IsChild is false for the window itself, hence the separate comparison.
    const HWND focus = ::GetFocus();
    return window && focus && (focus == window || ::IsChild(window, focus));
}

}  // namespace

CMsgBandTexts CMsgBandTexts::FromGlobalResources()
{
    const CGlobalResources* resources = CGlobalResources::Get();
    if (!resources)
        ThrowInternalError(L"the global resources do not exist");
    return CMsgBandTexts{resources->GetText(CGlobalResources::TEXT_OK),
                         resources->GetText(CGlobalResources::TEXT_FOLDER),
                         resources->GetText(CGlobalResources::TEXT_FOLDERS),
                         resources->GetText(CGlobalResources::TEXT_FILE),
                         resources->GetText(CGlobalResources::TEXT_FILES),
                         resources->GetText(CGlobalResources::TEXT_COUNT_SEPARATOR)};
}

std::wstring BuildMsgBandText(const CTargets& shown, const CTargets& listed, const CNavi* navi,
                             const CMsgBandTexts& texts)
{
    const size_t shownFolders = CountFolders(shown);
    const size_t allFolders = CountFolders(listed);
    std::wostringstream text;
    // With 5 listed and 3 shown, one folder in each, the folder part is 1 / 1 with the singular
    // noun and the file part 2 / 4 with the plural.
    const size_t allFiles = listed.size() - allFolders;
    // The noun agrees with the number listed, the last before it.
    if (allFolders > 0) {
        text << shownFolders << L" / " << allFolders << L" " << (allFolders == 1 ? texts.m_folder : texts.m_folders)
             << texts.m_separator;
    }
    text << shown.size() - shownFolders << L" / " << allFiles << L" " << (allFiles == 1 ? texts.m_file : texts.m_files)
         << L"\n";
    const CSearchText* search = navi ? navi->m_searchFilter.get() : nullptr;
    if (search && search->HasErr())
        text << search->GetErr().m_text;
    else
        text << texts.m_ok;
    if (shown.empty()) {
        if (const std::wstring reason = EmptyViewReason(listed, navi); !reason.empty())
            text << L"\n" << reason;
    }
    return text.str();
}

CMsgBand::CMsgBand(IMsgBandHost& host, CMsgBandTexts texts) : m_host(host), m_texts(std::move(texts))
{
}

void CMsgBand::UpdateText()
{
    m_textReady = true;
    const CNaviPtr navi = m_host.GetBandNavi();
    std::wstring text = BuildMsgBandText(m_host.GetBandShownTargets(), m_host.GetBandListedTargets(), navi.get(),
                                         m_texts);
    // Only a different text marks the picture dirty, so repeated updates with the same counts cost
    // no repaint.
    if (text != m_text) {
        m_text = std::move(text);
        m_dirty = true;
    }
}

bool CMsgBand::UpdateVisibility()
{
    if (!m_textReady)
        return false;
    // Returns whether the visibility changed, not whether the band shows; IsVisible tells that.
    const bool show = m_host.GetBandShownTargets().empty() || IsFocusIn(m_host.GetAddressBarWindow());
    if (show == m_visible)
        return false;
    m_visible = show;
    return true;
}

void CMsgBand::MakeFont(int dpi)
{
    // The font is kept until ReleaseResources, so a new dpi takes effect only after that call.
    if (!m_font)
        GetCurrentSetting().Design.TagFont.CreateGdiplusFontForDpi(m_font, dpi);
}

void CMsgBand::Layout(CScene& scene)
{
    MakeFont(scene.GetDpi());
    m_resources = &scene.GetRenderResources();
    m_rect = scene.GetClientRect();
    const HWND menuPanel = m_host.GetMenuPanelWindow();
    if (menuPanel && ::IsWindowVisible(menuPanel)) {
        RECT panel{};
        ::GetWindowRect(menuPanel, &panel);
        // The panel's rectangle is in screen coordinates; its bottom edge, turned into the scene
        // window's client coordinates, becomes the band's top.
        POINT bottom{panel.left, panel.bottom};
        ::ScreenToClient(scene.GetWindow(), &bottom);
        m_rect.top = bottom.y;
    }
    const float em = m_font ? m_font->GetSize() : 0.0f;
    // The height is 4.8 times the font size, cut to whole pixels: a size of 20 gives 96. Without a
    // font the band has no height.
    m_rect.bottom = m_rect.top + static_cast<LONG>(em * 48 / 10);
    m_canvas.m_rect = m_rect;
}

void CMsgBand::Draw(const dx::DeviceHandle& device)
{
    const std::shared_ptr<CImg>& picture = m_canvas.GetPicture();
    // Only the size is compared, not the position: the picture's content does not depend on where
    // the band lies, so a move alone needs no new one.
    if (!picture || picture->m_w != m_rect.right - m_rect.left || picture->m_h != m_rect.bottom - m_rect.top ||
        m_dirty) {
        Render();
    }
    m_canvas.DrawPicture(device);
}

void CMsgBand::Render()
{
    if (!m_textBrush) {
        m_textBrush = std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(kWhite));
        m_dirty = true;
    }
    // The back brush needs the resources of a layout and a loaded image. Until both exist the band
    // is painted without a background, and each later render tries again.
    if (!m_backBrush && m_resources && m_resources->GetBandBack().GetImage()) {
        m_backBrush = CreateTextureBrush(*m_resources->GetBandBack().GetImage(), Gdiplus::WrapModeTile, kBackOpacity);
        m_dirty = true;
    }
    const std::unique_ptr<CImgCanvas> canvas = m_canvas.BeginPaint(m_rect);
    m_dirty = false;
    Gdiplus::Graphics* graphics = canvas->GetGraphics();
    if (!graphics)
        return;
    // The drawing below uses client coordinates while the picture starts at 0, 0. For a band whose
    // top is 30, this shift brings y 30 to the picture's first row.
    graphics->TranslateTransform(static_cast<Gdiplus::REAL>(-m_rect.left), static_cast<Gdiplus::REAL>(-m_rect.top));
    const INT width = m_rect.right - m_rect.left;
    if (m_backBrush)
        graphics->FillRectangle(m_backBrush.get(), m_rect.left, m_rect.top, width, m_rect.bottom - m_rect.top);
    // A line one pixel high closes the band at its bottom edge, drawn even when there is no text.
    graphics->FillRectangle(m_textBrush.get(), m_rect.left, m_rect.bottom - 1, width, 1);
    if (m_text.empty() || !m_font)
        return;
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(m_rect.left), static_cast<Gdiplus::REAL>(m_rect.top),
                                static_cast<Gdiplus::REAL>(width),
                                static_cast<Gdiplus::REAL>(m_rect.bottom - m_rect.top));
    graphics->DrawString(m_text.c_str(), static_cast<INT>(m_text.size()), m_font.get(), layout, &format,
                         m_textBrush.get());
}

void CMsgBand::ReleaseResources()
{
    // The cached picture is not touched here; only what is needed to paint a new one goes.
    m_font.reset();
    m_textBrush.reset();
    m_backBrush.reset();
}

}  // namespace fvt
