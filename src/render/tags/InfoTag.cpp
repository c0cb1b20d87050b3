/*
 * Keeps a label's values, place and picture for one target. SetTarget and Layout come first, and
 * their results tell whether Render has to paint again; Draw then shows the finished picture at
 * the rectangle Layout set and lets the items add overlays. Mouse calls go to the items in their
 * order.
 */
#include "render/tags/InfoTag.h"

#include "document/Target.h"
#include "imaging/ImgGdiplus.h"
#include "render/tags/ImageBrush.h"
#include "render/tags/InfoTagItems.h"

namespace fvt {

void CInfoTag::Rebuild()
{
    m_items = {std::make_shared<CInfoTagName>(), std::make_shared<CInfoTagSize>()};
}

bool CInfoTag::SetTarget(CTarget* target)
{
    m_target = target;
    const bool selected = target && target->IsSelected();
    bool changed = selected != m_selected;
    m_selected = selected;
    if (target) {
        // The call stands left of the || so that every item takes its value even after a change
        // was found. Without a target the items keep their old ones.
        for (const auto& item : m_items)
            changed = item->Update(*target) || changed;
    }
    return changed;
}

bool CInfoTag::Layout(HWND window, const RECT& frame, const CMargin& margin, const Gdiplus::Font& font,
                      int lineHeight)
{
    Gdiplus::Graphics graphics(window);
    const RECT previous = m_rect;
    m_rect = LayOutInfoTagLines(m_items, frame, margin, lineHeight, m_align, graphics, font);
    // Only the size counts: a tag moved from left 0 to 200 at the same width and height keeps its
    // picture, which Draw puts at the new rectangle.
    return !HasPicture() || m_rect.right - m_rect.left != previous.right - previous.left ||
           m_rect.bottom - m_rect.top != previous.bottom - previous.top;
}

void CInfoTag::Render(const Gdiplus::Font& font, const CColorBrush& textBrush, const CImageBrush& background)
{
    const std::unique_ptr<CImgCanvas> canvas = BeginPaint(m_rect);
    Gdiplus::Graphics* graphics = canvas->GetGraphics();
    if (!graphics)
        return;
    // Everything is drawn in view coordinates, the brush pattern too.
    graphics->TranslateTransform(static_cast<float>(-m_rect.left), static_cast<float>(-m_rect.top));
    DrawBackground(*graphics, background);
    for (const auto& item : m_items)
        item->Draw(*graphics, font, textBrush);
}

void CInfoTag::Draw(const dx::DeviceHandle& device, const dx::CTexture& textTexture)
{
    DrawPicture(device);
    for (const auto& item : m_items)
        item->DrawOverlay(device, textTexture);
}

void CInfoTag::DrawToGraphics(Gdiplus::Graphics& graphics)
{
    if (HasPicture())
        DrawImgAlpha(graphics, *GetPicture(), m_rect, 1.0f);
}

bool CInfoTag::OnMouseMove(DWORD time, POINT point)
{
    bool changed = false;
    // No early exit: the item the pointer has left must hear of the move as well as the one it
    // entered.
    for (const auto& item : m_items)
        changed = item->OnMouseMove(time, point) || changed;
    return changed;
}

int CInfoTag::GetCursorKind(UINT keys, POINT point)
{
    for (const auto& item : m_items) {
        const int kind = item->GetCursorKind(keys, point);
        if (kind >= 0)
            return kind;
    }
    return -1;
}

bool CInfoTag::Click(UINT keys, POINT point)
{
    for (const auto& item : m_items)
        if (item->OnClick(keys, point))
            return true;
    return false;
}

void CInfoTag::DrawBackground(Gdiplus::Graphics& graphics, const CImageBrush& background)
{
    const Gdiplus::Rect rect(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    graphics.FillRectangle(&background.Get(m_selected ? 1 : 0), rect);
}

}  // namespace fvt
