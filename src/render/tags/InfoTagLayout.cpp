#include "render/tags/InfoTagLayout.h"

#include <algorithm>

namespace fvt {

namespace {

// The lines are built from y 0 and moved into place once the tag's height
// is known.
class CLineCursor
{
public:
    CLineCursor(const RECT& frame, const CMargin& margin, int lineHeight)
        : m_x0(frame.left + margin.left),
          m_xEnd(std::max<LONG>(m_x0, frame.right - margin.right)),
          m_step(lineHeight + margin.cy),
          m_height(lineHeight)
    {
        const int availH = std::max<LONG>(0, frame.bottom - margin.bottom - (frame.top + margin.top));
        // A font that failed leaves no height to divide by.
        m_maxLines = lineHeight < 1 || m_step < 1 ? 0 : (margin.cy + availH) / m_step;
    }

    RECT Line(int left, int right) const { return {left, m_line * m_step, right, m_line * m_step + m_height}; }

    // Ends the open line; the last item on it moves to the right edge
    // unless it starts the line.
    void Close(CInfoTagItem* last)
    {
        if (last && !last->m_lines.empty() && last->m_lines.back().left != m_x0) {
            RECT& rect = last->m_lines.back();
            const int width = rect.right - rect.left;
            rect.right = m_xEnd;
            rect.left = m_xEnd - width;
        }
        m_rem = 0;
        ++m_line;
    }

    // Tries to put the item after the last one on the open line.
    bool Append(CInfoTagItem& item, Gdiplus::Graphics& graphics, const Gdiplus::Font& font)
    {
        int lines = 0;
        int width = m_rem;
        const int last = item.Measure(lines, width, graphics, font);
        const int left = m_xEnd - m_rem;
        if (lines == 0 || last == 0) {
            // A text too wide for even one character of the rest of the line
            // goes to a fresh one rather than vanishing; only an empty item
            // stays here.
            int fullWidth = m_xEnd - m_x0;
            item.Measure(lines, fullWidth, graphics, font);
            if (lines > 0)
                return false;
            item.m_lines.push_back(Line(left, left));
            return true;
        }
        if (lines > 1)
            return false;
        item.m_lines.push_back(Line(left, left + last));
        m_rem -= last + m_cx;
        return true;
    }

    void PlaceFresh(CInfoTagItem& item, Gdiplus::Graphics& graphics, const Gdiplus::Font& font)
    {
        int lines = 0;
        int width = m_xEnd - m_x0;
        const int last = item.Measure(lines, width, graphics, font);
        for (int k = 0; k < lines && m_line < m_maxLines; ++k) {
            if (k + 1 < lines) {
                item.m_lines.push_back(Line(m_x0, m_xEnd));
                ++m_line;
            } else {
                item.m_lines.push_back(Line(m_x0, m_x0 + last));
                m_rem = m_xEnd - m_cx - m_x0 - last;
            }
        }
    }

    int m_x0;
    int m_xEnd;
    int m_step;
    int m_height;
    int m_maxLines = 0;
    int m_line = 0;
    int m_rem = 0;
    int m_cx = 0;
};

int TagTop(const RECT& frame, int height, int align)
{
    switch (align) {
    case TAG_ALIGN_BOTTOM:
        return frame.bottom - height;
    case TAG_ALIGN_MIDDLE:
        return frame.top + (frame.bottom - frame.top - height) / 2;
    default:
        return frame.top;
    }
}

}  // namespace

RECT LayOutInfoTagLines(const std::vector<std::shared_ptr<CInfoTagItem>>& items, const RECT& frame,
                        const CMargin& margin, int lineHeight, int align, Gdiplus::Graphics& graphics,
                        const Gdiplus::Font& font)
{
    CLineCursor cursor(frame, margin, lineHeight);
    cursor.m_cx = margin.cx;
    CInfoTagItem* previous = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        CInfoTagItem& item = *items[i];
        item.m_lines.clear();
        if (cursor.m_line < cursor.m_maxLines) {
            const bool appended = i > 0 && cursor.m_rem > 0 && cursor.Append(item, graphics, font);
            if (!appended) {
                if (i > 0)
                    cursor.Close(previous);
                cursor.PlaceFresh(item, graphics, font);
            }
        }
        previous = &item;
    }
    if (cursor.m_line < cursor.m_maxLines)
        cursor.Close(previous);

    const int height =
        cursor.m_line > 0 ? margin.top + cursor.m_line * cursor.m_step - margin.cy + margin.bottom : 0;
    const int top = TagTop(frame, height, align);
    for (const auto& item : items) {
        for (RECT& rect : item->m_lines)
            OffsetRect(&rect, 0, top + margin.top);
        item->Layout(graphics, font);
    }
    return {frame.left, top, frame.right, top + height};
}

}  // namespace fvt
