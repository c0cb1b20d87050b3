#pragma once

#include "settings/SettingEnums.h"
#include "settings/SettingFields.h"
#include "uikit/bound_controls/SettingRange.h"

namespace fvt {

// The magnifier drawn at the cursor.
struct CLoupeSetting
{
    // The loupe shows Size / Rate pixels of the image.
    static constexpr CSettingRange<double> kRate{0.01, 100.0};
    static constexpr CSettingRange<LONG> kSize{1, 10000};
    static constexpr CSettingRange<int> kPosMargin{-10000, 10000};
    // Tenths of a pixel.
    static constexpr CSettingRange<int> kLineWidth{0, 1000};
    // The edge sharpness is 2 to this power; the edge margin is searched
    // pixel by pixel, longer the lower it is.
    static constexpr CSettingRange<int> kPower{-8, 16};

    DWORD Flags = LoupeFlags::InvertPos;
    double Rate = 1.0;
    LoupeShape Shape = LoupeShape::Circle;
    LoupePos Pos = LoupePos::Center;
    // Pixels between the cursor and the loupe.
    int PosMargin = 24;
    SIZE Size = {300, 300};
    // Tenths of a pixel.
    int LineWidth = 10;
    COLORREF LineColor = 0;
    int Power = 0;

    void ClampToRanges() { ClampFields(*this); }

    static constexpr auto Fields()
    {
        return std::tuple{FlagBits<LoupeFlags>(L"Flags", &CLoupeSetting::Flags),
                          Field(L"Rate", &CLoupeSetting::Rate, kRate),
                          Field(L"Shape", &CLoupeSetting::Shape),
                          Field(L"Pos", &CLoupeSetting::Pos),
                          Field(L"PosMargin", &CLoupeSetting::PosMargin, kPosMargin),
                          Field(L"Size", &CLoupeSetting::Size, kSize),
                          Field(L"LineWidth", &CLoupeSetting::LineWidth, kLineWidth),
                          Color(L"LineColor", &CLoupeSetting::LineColor),
                          Field(L"Power", &CLoupeSetting::Power, kPower)};
    }
};

}  // namespace fvt
