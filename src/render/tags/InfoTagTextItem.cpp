/*
 * Cuts one text into pieces that fit the item's line rectangles, draws them and lets a clickable
 * item act as a link. Measure only counts the lines a width needs; once the caller has filled
 * m_lines, Layout records where each piece starts and how wide it is, and Draw and DrawOverlay
 * work from those records. OnMouseMove sets the hover state on which the underline, the cursor and
 * the click depend.
 */
#include "render/tags/InfoTagTextItem.h"

#include "render/tags/ColorBrush.h"

#include <cmath>

namespace fvt {

namespace {

Gdiplus::RectF BoxOf(const RECT& rect)
{
    return Gdiplus::RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
                          static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top));
}

// PtInRect leaves out the right and bottom edges, so a point on the border of two touching lines
// belongs to one of them.
bool InAny(const std::vector<RECT>& rects, POINT point)
{
    for (const RECT& rect : rects)
        if (PtInRect(&rect, point))
            return true;
    return false;
}

}  // namespace

int CInfoTagTextItem::MeasureRest(const std::wstring& text, int start, const Gdiplus::RectF& box,
                                  Gdiplus::Graphics& graphics, const Gdiplus::Font& font, int& fitted)
{
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
    SetFormat(format);
    Gdiplus::RectF bounds;
    INT chars = 0;
    INT lines = 0;
    // A failed measure fits nothing, which ends the text there.
    if (graphics.MeasureString(text.c_str() + start, static_cast<INT>(text.size()) - start, &font, box, &format,
                               &bounds, &chars, &lines) != Gdiplus::Ok) {
        chars = 0;
    }
    fitted = chars;
    // Rounded up so that the pixel width is not smaller than the measured one: 41.2 becomes 42.
    return static_cast<int>(std::ceil(bounds.Width));
}

// Returns the width of the last piece, from which the layout works out the room left on that line.
// For 25 characters with 10 fitting per line, start goes 0, 10, 20, 25 and lines ends at 3.
int CInfoTagTextItem::Measure(int& lines, int& width, Gdiplus::Graphics& graphics, const Gdiplus::Font& font)
{
    lines = 0;
    const std::wstring text = GetText();
    // GDI+ takes a box of no width as unbounded: the whole text would claim
    // to fit a frame narrower than its margins.
    if (text.empty() || width < 1)
        return 0;
    const Gdiplus::RectF box(0, 0, static_cast<float>(width), font.GetHeight(&graphics));
    for (int start = 0;;) {
        int fitted = 0;
        const int lastWidth = MeasureRest(text, start, box, graphics, font, fitted);
        // Without progress the loop would never end, so the whole measure is given up, even if
        // earlier pieces fitted.
        if (fitted <= 0) {
            lines = 0;
            return 0;
        }
        ++lines;
        start += fitted;
        if (start >= static_cast<int>(text.size()))
            return lastWidth;
    }
}

void CInfoTagTextItem::Layout(Gdiplus::Graphics& graphics, const Gdiplus::Font& font)
{
    m_lineStarts.assign(m_lines.size(), 0);
    // Lines on which no text is placed keep an empty rectangle, which Draw and DrawOverlay skip.
    m_textRects.assign(m_lines.size(), RECT{});
    const std::wstring text = GetText();
    int start = 0;
    for (size_t i = 0; i < m_lines.size() && start < static_cast<int>(text.size()); ++i) {
        // Recorded before the fit checks, so that Draw still ends the previous piece here when
        // nothing fits this line.
        m_lineStarts[i] = start;
        if (m_lines[i].right - m_lines[i].left < 1)
            break;
        int fitted = 0;
        const int width = MeasureRest(text, start, BoxOf(m_lines[i]), graphics, font, fitted);
        if (fitted <= 0)
            break;
        m_textRects[i] = m_lines[i];
        m_textRects[i].right = m_lines[i].left + width;
        start += fitted;
    }
}

void CInfoTagTextItem::Draw(Gdiplus::Graphics& graphics, const Gdiplus::Font& font, const CColorBrush& textBrush)
{
    // The starts are offsets into the text of the last Layout, so a changed text needs a new
    // Layout before it is drawn.
    const std::wstring text = GetText();
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
    SetFormat(format);
    for (size_t i = 0; i < m_lineStarts.size(); ++i) {
        const int start = m_lineStarts[i];
        const int end = i + 1 < m_lineStarts.size() ? m_lineStarts[i + 1] : static_cast<int>(text.size());
        // A line where no character fitted shows nothing, rather than the
        // rest of the text running out of it.
        if (end > start && m_textRects[i].right > m_textRects[i].left) {
            graphics.DrawString(text.c_str() + start, end - start, &font, BoxOf(m_lines[i]), &format,
                                &textBrush.GetBrush());
        }
    }
}

void CInfoTagTextItem::DrawOverlay(const dx::DeviceHandle& device, const dx::CTexture& textTexture)
{
    if (!m_clickable || !m_hovered || textTexture.IsEmpty())
        return;
    for (const RECT& rect : m_textRects) {
        // The underline is the lowest pixel row of the piece: for a rectangle from 10 to 24 it
        // covers row 23.
        if (rect.right > rect.left)
            textTexture.DrawTiled(device, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, dx::FLIP_NONE);
    }
}

bool CInfoTagTextItem::OnMouseMove(DWORD, POINT point)
{
    if (!m_clickable)
        return false;
    // Tests the whole line rectangles, so the blank end of a line reacts as well as its underlined
    // part.
    const bool hovered = InAny(m_lines, point);
    const bool changed = hovered != m_hovered;
    m_hovered = hovered;
    return changed;
}

int CInfoTagTextItem::GetCursorKind(UINT, POINT)
{
    return m_clickable && m_hovered ? 1 : -1;
}

bool CInfoTagTextItem::OnClick(UINT keys, POINT point)
{
    // Relies on the hover state of the last mouse move; the point is not tested again, only passed
    // on.
    if (!m_clickable || !m_hovered)
        return false;
    CTagClickEvent event;
    event.keys = keys;
    event.point = point;
    FireClick(event);
    return true;
}

void CInfoTagTextItem::SetFormat(Gdiplus::StringFormat& format)
{
    format.SetAlignment(Gdiplus::StringAlignmentNear);
}

void CInfoTagTextItem::FireClick(CTagClickEvent& event)
{
    // OnClick keeps the event on its stack, so the pointer a listener gets must not outlive the
    // call.
    m_clickListeners.Fire(this, &event);
}

}  // namespace fvt
