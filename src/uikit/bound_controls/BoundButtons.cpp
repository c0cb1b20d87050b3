/*
 * Lets the user pick a colour for a button and paints that colour over it. The dialog runs through
 * a replaceable function pointer, and its custom colours live in one array shared by all calls.
 */
#include "uikit/bound_controls/BoundButtons.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kCustomColorCount = 16;
constexpr int kSwatchInset = 4;
const COLORREF kFrameColor = RGB(100, 100, 100);

bool RunColorDialog(WTL::CColorDialog& dialog)
{
    return dialog.DoModal() == IDOK;
}

ColorDialogRunner g_runner = RunColorDialog;

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    if (const HBRUSH brush = ::CreateSolidBrush(color)) {
        ::FillRect(dc, &rect, brush);
        ::DeleteObject(brush);
    }
}

}  // namespace

COLORREF* GetCustomColors()
{
    // The lambda runs once, on the first call, so colours the user defines later are not reset to
    // white.
    static COLORREF* const colors = [] {
        static COLORREF shared[kCustomColorCount];
        std::fill(std::begin(shared), std::end(shared), RGB(255, 255, 255));
        return shared;
    }();
    return colors;
}

ColorDialogRunner SetColorDialogRunner(ColorDialogRunner runner)
{
    const ColorDialogRunner previous = g_runner;
    // Null brings back the real dialog, so g_runner can be called without a check.
    g_runner = runner ? runner : RunColorDialog;
    return previous;
}

bool ChooseButtonColor(HWND owner, COLORREF& color)
{
    // A black field would show as a preselected black swatch the user did
    // not choose.
    WTL::CColorDialog dialog(color, color != RGB(0, 0, 0) ? CC_RGBINIT : 0, owner, GetCustomColors());
    if (!g_runner(dialog))
        return false;
    // Reached only after a confirmed choice; a cancelled dialog leaves color as it was.
    color = dialog.GetColor();
    return true;
}

void PaintColorSwatch(HWND button, COLORREF color)
{
    const HDC dc = ::GetDC(button);
    if (!dc)
        return;
    RECT rect{};
    ::GetClientRect(button, &rect);
    ::InflateRect(&rect, -kSwatchInset, -kSwatchInset);
    // A 10 by 10 button leaves 2 by 2 after the inset, which the frame alone would cover, so it is
    // filled with the frame colour.
    if (rect.right - rect.left <= 2 || rect.bottom - rect.top <= 2) {
        if (rect.right > rect.left && rect.bottom > rect.top)
            FillSolid(dc, rect, kFrameColor);
    } else {
        // A disabled button gets just the frame.
        if (::IsWindowEnabled(button))
            FillSolid(dc, rect, color);
        if (const HBRUSH frame = ::CreateSolidBrush(kFrameColor)) {
            ::FrameRect(dc, &rect, frame);
            ::DeleteObject(frame);
        }
    }
    ::ReleaseDC(button, dc);
}
