/*
 * Runs the wheel steps that change a setting in place: the gap between images, the loupe's rate
 * and the loupe's size. Each Apply works out the new value first and writes it only when doIt is
 * set. The arithmetic sits in free functions so that commands can share it. A gap step also builds
 * a new layout with the changed margin, while a loupe step leaves layout and motion alone and
 * relies on the loupe's listeners to redraw.
 */
#include "view/ActionSetting.h"

#include "foundation/Exception.h"
#include "render/layout/Layout.h"
#include "render/renderers/Renderer.h"
#include "resources/strings/view.h"
#include "settings/Setting.h"
#include "settings/SettingEnums.h"
#include "settings/SettingManager.h"
#include "view/RateTables.h"
#include "view/ViewFormat.h"

#include <algorithm>

namespace fvt {

namespace {

// Only the Backward bit sets the sign; the size of the wheel delta plays no part.
int StepOf(DWORD flags)
{
    return (flags & ActionFlags::Backward) ? -1 : 1;
}

// The loupe is on and its listeners redraw it.
void LoupeChanged(CLoupeSetting& loupe)
{
    // Show is set before the listeners run, so they already find the loupe on.
    loupe.Flags |= LoupeFlags::Show;
    if (CSettingManager* manager = CSettingManager::Get())
        manager->FireLoupeChanged(nullptr);
}

}  // namespace

// The result refers into setting, so a caller that writes the gap changes the setting itself.
CMargin& GetGapMargin(CLayoutSetting& setting, const CLayout* layout)
{
    if (!layout)
        throw my::CException(IDS_NO_LAYOUT);
    if (layout->m_rate != 0)
        throw my::CException(IDS_ACTION_NO_EFFECT);
    return setting.UseMargin1 && layout->m_rows == 1 ? setting.Margin1 : setting.Margin;
}

LONG StepGap(const CMargin& margin, int step)
{
    // At the floor the value stays: a gap of 0 stepped by -1 gives 0 again and throws, while 3
    // stepped by -1 gives 2.
    const LONG value = std::max<LONG>(0, margin.cx + step);
    if (value == margin.cx)
        throw my::CException(IDS_ACTION_NO_EFFECT);
    return value;
}

std::wstring SetLoupeRate(CLoupeSetting& loupe, double rate)
{
    loupe.Rate = rate;
    LoupeChanged(loupe);
    return FormatRatePercent(rate);
}

std::wstring SetLoupeWidth(CLoupeSetting& loupe, int width, int dpi)
{
    const bool useHeight = (loupe.Flags & LoupeFlags::UseHeight) != 0;
    const SIZE old = loupe.Size;
    LONG height = old.cy;
    if (useHeight) {
        // The old size must be read before it is overwritten. 200 x 100 set to width 300 gives 100
        // * 300 / 200 = 150. A side of 0 or less has no aspect, so the height takes the width.
        height = old.cx <= 0 || old.cy <= 0 ? width
                                            : static_cast<LONG>(static_cast<double>(old.cy) * width / old.cx + 0.5);
    }
    loupe.Size = {width, height};
    LoupeChanged(loupe);
    // The stored size counts in 96-dpi pixels and only the text is scaled: a width of 300 at 144
    // dpi reads 450.
    const int shownWidth = ::MulDiv(width, dpi, 96);
    const int shownHeight = useHeight ? ::MulDiv(height, dpi, 96) : shownWidth;
    return FormatSizeText(shownWidth, shownHeight);
}

CActionPtr CActionMarginInOut::Create(int delta)
{
    if (delta > 0)
        return std::make_shared<CActionMarginIn>(delta);
    return std::make_shared<CActionMarginOut>(delta);
}

void CActionMarginInOut::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion,
                               const CLayoutPtr& current, const CTargets& targets, bool doIt)
{
    CLayoutSetting& setting = scene.GetSetting().Layout;
    CMargin& margin = GetGapMargin(setting, current.get());
    // This runs before the doIt test, so a trial call throws for a missing layout, a zoomed one or
    // a gap already at 0.
    const LONG value = StepGap(margin, StepOf(m_flags));
    if (!doIt)
        return;
    motion = StartMotion(scene);
    // margin refers into setting, so it has to be written before Calc reads the setting; otherwise
    // the new layout would still have the old gap.
    margin.cx = value;
    CLayoutParam param = *current;
    param.Calc(setting, current->GetRequest());
    newLayout = motion->BuildLayouts(param, current, current->m_first, false, targets);
    scene.ShowInstantMsg(FormatPixelText(value), CScene::kPopupNoticeType);
}

CMotionPtr CActionLoupeInOut::CreateMotion(const CScene&) const
{
    return nullptr;
}

CActionPtr CActionLoupeRateInOut::Create(int delta)
{
    if (delta > 0)
        return std::make_shared<CActionLoupeRateIn>(delta);
    return std::make_shared<CActionLoupeRateOut>(delta);
}

void CActionLoupeRateInOut::Apply(const CScene& scene, CLayoutPtr&, CMotionPtr&, const CLayoutPtr&,
                                  const CTargets&, bool doIt)
{
    CLoupeSetting& loupe = scene.GetSetting().Loupe;
    const double rate = StepRateTable(InitLoupeRateTable(), loupe.Rate, StepOf(m_flags));
    if (doIt)
        scene.ShowInstantMsg(SetLoupeRate(loupe, rate), CScene::kPopupNoticeType);
}

CActionPtr CActionLoupeSizeInOut::Create(int delta)
{
    if (delta > 0)
        return std::make_shared<CActionLoupeSizeIn>(delta);
    return std::make_shared<CActionLoupeSizeOut>(delta);
}

void CActionLoupeSizeInOut::Apply(const CScene& scene, CLayoutPtr&, CMotionPtr&, const CLayoutPtr&,
                                  const CTargets&, bool doIt)
{
    CLoupeSetting& loupe = scene.GetSetting().Loupe;
    // Only the width is looked up in the table; SetLoupeWidth derives the height from it.
    const int width = StepRateTable(InitLoupeSizeTable(), static_cast<int>(loupe.Size.cx), StepOf(m_flags));
    if (doIt)
        scene.ShowInstantMsg(SetLoupeWidth(loupe, width, scene.GetDpi()), CScene::kPopupNoticeType);
}

}  // namespace fvt
