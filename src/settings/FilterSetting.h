#pragma once

#include "settings/SettingEnums.h"
#include "uikit/bound_controls/SettingRange.h"

#include <initializer_list>

namespace fvt {

struct CColorBalanceSetting
{
    // Each channel is scaled by 2 to its value: beyond 10 no channel shows
    // anything but black or white, and 2 to a huge value is infinite.
    static constexpr CSettingRange<double> kChannel{-10.0, 10.0};

    double R = 0;
    double G = 0;
    double B = 0;
};

struct CLevelSetting
{
    static constexpr CSettingRange<int> kLevel{0, 255};

    int Min = 0;
    int Max = 255;
};

struct CUnsharpSetting
{
    // The blur kernel divides by the radius.
    static constexpr CSettingRange<double> kRadius{0.01, 100.0};
    // Below 0 blurs.
    static constexpr CSettingRange<double> kAmount{-100.0, 100.0};

    double Radius = 0.5;
    double Amount = 1.0;
};

struct CMosaicSetting
{
    // Pixels per tile; the mosaic divides by it.
    static constexpr CSettingRange<int> kSize{1, 1000};
    // Pixels between grid lines.
    static constexpr CSettingRange<int> kGridSize{1, 1000};

    int Size = 4;
    int GridSize = 4;
};

struct CSpotlightSetting
{
    // The light falls off over the radius.
    static constexpr CSettingRange<int> kRadius{1, 100000};
    // The lower value is Min / 255.
    static constexpr CSettingRange<int> kMin{0, 255};
    // The edge sharpness is 2 to this power.
    static constexpr CSettingRange<int> kPower{-16, 16};

    int Radius = 300;
    int Min = 50;
    int Power = 7;
};

}  // namespace fvt

// The filters of the image and loupe renderers; Flags says which are on.
struct CFilterSetting
{
    DWORD Flags = 0;
    fvt::CColorBalanceSetting ColorBalance;
    fvt::CLevelSetting Level;
    fvt::CUnsharpSetting Unsharp;
    fvt::CMosaicSetting Mosaic;
    fvt::CSpotlightSetting Spotlight;

    void ClampToRanges()
    {
        Level.Min = fvt::CLevelSetting::kLevel.Clamp(Level.Min);
        Level.Max = fvt::CLevelSetting::kLevel.Clamp(Level.Max);
        for (double* channel : {&ColorBalance.R, &ColorBalance.G, &ColorBalance.B})
            *channel = fvt::CColorBalanceSetting::kChannel.Clamp(*channel);
        Unsharp.Radius = fvt::CUnsharpSetting::kRadius.Clamp(Unsharp.Radius);
        Unsharp.Amount = fvt::CUnsharpSetting::kAmount.Clamp(Unsharp.Amount);
        Mosaic.Size = fvt::CMosaicSetting::kSize.Clamp(Mosaic.Size);
        Mosaic.GridSize = fvt::CMosaicSetting::kGridSize.Clamp(Mosaic.GridSize);
        Spotlight.Radius = fvt::CSpotlightSetting::kRadius.Clamp(Spotlight.Radius);
        Spotlight.Min = fvt::CSpotlightSetting::kMin.Clamp(Spotlight.Min);
        Spotlight.Power = fvt::CSpotlightSetting::kPower.Clamp(Spotlight.Power);
    }
};
