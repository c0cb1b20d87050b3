#pragma once

#include "settings/SettingEnums.h"
#include "settings/SettingFields.h"
#include "uikit/bound_controls/SettingRange.h"

// The display filters, a bit each, and the names the settings file writes
// them by, in bit order: a new filter adds its bit and its name here, beside
// its record below.
struct FilterFlags
{
    enum : DWORD
    {
        Unsharp = 0x1,
        Mosaic = 0x2,
        Level = 0x4,
        Mono = 0x8,
        InvertColor = 0x10,
        InvertX = 0x20,
        InvertY = 0x40,
        Spotlight = 0x80,
        ColorBalance = 0x100,
        // The filters that read neighbouring pixels: one at a time, and none
        // in the loupe.
        kSpatial = Unsharp | Mosaic,
    };
};
inline constexpr const wchar_t* kFilterFlagNames[] = {L"Unsharp", L"Mosaic",  L"Level",     L"Mono",        L"InvertColor",
                                                      L"InvertX", L"InvertY", L"Spotlight", L"ColorBalance"};

namespace fvt {

struct CColorBalanceSetting
{
    // Each channel is scaled by 2 to its value: beyond 10 no channel shows
    // anything but black or white, and 2 to a huge value is infinite.
    static constexpr CSettingRange<double> kChannel{-10.0, 10.0};

    double R = 0;
    double G = 0;
    double B = 0;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"R", &CColorBalanceSetting::R, kChannel),
                          Field(L"G", &CColorBalanceSetting::G, kChannel),
                          Field(L"B", &CColorBalanceSetting::B, kChannel)};
    }
};

struct CLevelSetting
{
    static constexpr CSettingRange<int> kLevel{0, 255};

    int Min = 0;
    int Max = 255;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"Min", &CLevelSetting::Min, kLevel), Field(L"Max", &CLevelSetting::Max, kLevel)};
    }
};

struct CUnsharpSetting
{
    // The blur kernel divides by the radius.
    static constexpr CSettingRange<double> kRadius{0.01, 100.0};
    // Below 0 blurs.
    static constexpr CSettingRange<double> kAmount{-100.0, 100.0};

    double Radius = 0.5;
    double Amount = 1.0;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"Radius", &CUnsharpSetting::Radius, kRadius),
                          Field(L"Amount", &CUnsharpSetting::Amount, kAmount)};
    }
};

struct CMosaicSetting
{
    // Pixels per tile; the mosaic divides by it.
    static constexpr CSettingRange<int> kSize{1, 1000};
    // Pixels between grid lines.
    static constexpr CSettingRange<int> kGridSize{1, 1000};

    int Size = 4;
    int GridSize = 4;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"Size", &CMosaicSetting::Size, kSize),
                          Field(L"GridSize", &CMosaicSetting::GridSize, kGridSize)};
    }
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

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"Radius", &CSpotlightSetting::Radius, kRadius),
                          Field(L"Min", &CSpotlightSetting::Min, kMin),
                          Field(L"Power", &CSpotlightSetting::Power, kPower)};
    }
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

    void ClampToRanges() { ClampFields(*this); }

    static constexpr auto Fields()
    {
        return std::tuple{FlagBits<FilterFlags>(L"Flags", &CFilterSetting::Flags),
                          Field(L"ColorBalance", &CFilterSetting::ColorBalance),
                          Field(L"Level", &CFilterSetting::Level),
                          Field(L"Unsharp", &CFilterSetting::Unsharp),
                          Field(L"Mosaic", &CFilterSetting::Mosaic),
                          Field(L"Spotlight", &CFilterSetting::Spotlight)};
    }
};
