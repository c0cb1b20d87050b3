#pragma once

#include "render/fonts/BitmapFont.h"
#include "render/renderers/Renderer.h"
#include "render/textures/NinePatch.h"

struct CBitmapFontStyle;

namespace fvt {

struct CDesignSetting;

// The selection marks with the selection numbers, and the focus mark on the
// focused target.
class CSelectRenderer : public CRenderer
{
public:
    void DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step) override;
    // Empties the digit cache and releases both marks.
    void ReleaseDeviceObjects() override;
    // The digits are made again, at the DPI of the next frame.
    void ClearCaches() { m_digits.Clear(); }

    // The look of the numbers: "NoFont", white, with a halo in the colour of
    // "SelectType", all sized by the font's size.
    static CBitmapFontStyle GetDigitStyle(const CDesignSetting& design);

    const dx::CBitmapFont& GetDigits() const { return m_digits; }

private:
    void MakeDigits(CScene& scene);
    void LoadMarks(CScene& scene);

    dx::CNinePatch m_select;
    dx::CNinePatch m_focus;
    dx::CBitmapFont m_digits;
};

}  // namespace fvt
