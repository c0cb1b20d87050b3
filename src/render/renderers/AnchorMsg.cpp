/*
 * Paints a short text, white with a dark outline, into a picture and draws that picture beside a
 * point on the screen. SetText and SetPosition only record what is wanted; Draw compares it with
 * the picture it has, calls Render when they differ, and then draws the picture. SetPosition has
 * to come before Draw, because m_rect gives both the place and the size of the picture.
 */
#include "render/renderers/AnchorMsg.h"

#include "imaging/Img.h"
#include "render/fonts/ScreenFont.h"

namespace fvt {

namespace {

constexpr int kPanelWidth = 100;
constexpr int kTextInset = 2;
// The outline grows the text's shape by this window (two pixels each way).
constexpr int kOutlineWindow = 3;

std::shared_ptr<Gdiplus::Font> CreateIconTitleFont(int height)
{
    LOGFONTW logFont = {};
    if (!SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(logFont), &logFont, 0))
        return nullptr;
    logFont.lfHeight = height;
    return CreateScreenFont(logFont);
}

}  // namespace

void CAnchorMsg::SetText(const std::wstring& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_dirty = true;
}

void CAnchorMsg::SetPosition(POINT point)
{
    // With the font height of 19 the panel is 23 high: for y = 100 the top is 100 - 11 = 89 and
    // the bottom is 112.
    const int top = point.y - (m_fontHeight + 4) / 2;
    m_rect = {point.x, top, point.x + kPanelWidth, top + m_fontHeight + 4};
}

void CAnchorMsg::Draw(const dx::DeviceHandle& device)
{
    // Moving the panel keeps its size, so following the anchor alone costs no repaint.
    const CImg* picture = GetPicture().get();
    if (!picture || m_dirty || picture->m_w != m_rect.right - m_rect.left ||
        picture->m_h != m_rect.bottom - m_rect.top) {
        Render();
    }
    DrawPicture(device);
}

bool CAnchorMsg::EnsureTools()
{
    if (!m_font)
        m_font = CreateIconTitleFont(m_fontHeight);
    if (!m_textBrush)
        m_textBrush = std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(255, 255, 255, 255));
    if (!m_outlineBrush)
        m_outlineBrush = std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(0xDC, 0, 0, 0));
    return m_font != nullptr;
}

void CAnchorMsg::Render()
{
    const bool canWrite = EnsureTools();
    const std::unique_ptr<CImgCanvas> canvas = BeginPaint(m_rect);
    // Cleared ahead of the early return, so that an empty text or a missing font does not leave
    // the panel dirty for good.
    m_dirty = false;
    CImg& picture = *GetPicture();
    if (!canvas->GetGraphics() || !canWrite || m_text.empty())
        return;
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentNear);
    const Gdiplus::RectF box(kTextInset, kTextInset, static_cast<float>(picture.m_w - 2 * kTextInset),
                             static_cast<float>(picture.m_h - 2 * kTextInset));
    const int length = static_cast<int>(m_text.size());

    // The shape of the text, widened, becomes the dark outline; the colour
    // bytes stay black.
    CImg scratch(picture.m_format, picture.m_w, picture.m_h);
    scratch.AllocBits();
    {
        // The inner scope ends the drawing on scratch before DilateChannel reads its pixels.
        CImgCanvas shape(scratch);
        Gdiplus::Graphics& graphics = *shape.GetGraphics();
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintSingleBitPerPixel);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        graphics.DrawString(m_text.c_str(), length, m_font.get(), box, &format, m_outlineBrush.get());
    }
    picture.DilateChannel(scratch, 3, 3, kOutlineWindow);
    // Painted after the outline and in the same box, so the white letters cover its middle and
    // only the widened rim stays dark.
    canvas->GetGraphics()->DrawString(m_text.c_str(), length, m_font.get(), box, &format, m_textBrush.get());
}

}  // namespace fvt
