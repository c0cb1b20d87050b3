#pragma once

#include "foundation/EventListener.h"
#include "render/tags/InfoTagItem.h"

#include <string>
#include <vector>

namespace fvt {

// What a text item's click listeners get as the event argument.
struct CTagClickEvent
{
    HWND window = nullptr;  // none: the click came through the tag
    UINT message = WM_LBUTTONDOWN;
    UINT keys = 0;
    POINT point = {};
};

// An item that shows one text, cut into one-line pieces that fit the width;
// a clickable one is a link: underlined while hovered, clicked while hovered.
class CInfoTagTextItem : public CInfoTagItem
{
public:
    int Measure(int& lines, int& width, Gdiplus::Graphics& graphics, const Gdiplus::Font& font) override;
    void Layout(Gdiplus::Graphics& graphics, const Gdiplus::Font& font) override;
    void Draw(Gdiplus::Graphics& graphics, const Gdiplus::Font& font, const CColorBrush& textBrush) override;
    void DrawOverlay(const dx::DeviceHandle& device, const dx::CTexture& textTexture) override;
    bool OnMouseMove(DWORD time, POINT point) override;
    int GetCursorKind(UINT keys, POINT point) override;
    bool OnClick(UINT keys, POINT point) override;

    // Left alignment.
    virtual void SetFormat(Gdiplus::StringFormat& format);
    virtual std::wstring GetText() const = 0;
    // Every click listener with this item as the sender.
    virtual void FireClick(CTagClickEvent& event);

    bool m_clickable = false;
    CEventListenerList m_clickListeners;
    bool m_hovered = false;
    std::vector<int> m_lineStarts;  // first character of each line
    std::vector<RECT> m_textRects;  // each line cut to its text's width

private:
    // How many characters of text from start fit the box, and their width.
    int MeasureRest(const std::wstring& text, int start, const Gdiplus::RectF& box, Gdiplus::Graphics& graphics,
                    const Gdiplus::Font& font, int& fitted);
};

}  // namespace fvt
