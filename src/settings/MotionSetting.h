#pragma once

#include "settings/SettingEnums.h"
#include "settings/SettingFields.h"
#include "uikit/bound_controls/SettingRange.h"

namespace fvt {

// Parameters of the wipe transition.
struct CWipeSetting
{
    // The random direction turns in multiples of it.
    static constexpr CSettingRange<int> kStep{1, 360};
    // The edge sharpness is 2 to this power.
    static constexpr CSettingRange<int> kPower{-16, 16};
    // Degrees.
    static constexpr CSettingRange<int> kStart{-360, 360};

    int Power = 7;
    int Step = 30;
    // Degrees: 0 right, 90 down, 180 left, 270 up.
    int Start = 190;
    DWORD Flags = WipeFlags::InvertOnBack | WipeFlags::InvertOnRight;

    void ClampToRanges() { ClampFields(*this); }

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"Power", &CWipeSetting::Power, kPower), Field(L"Step", &CWipeSetting::Step, kStep),
                          Field(L"Start", &CWipeSetting::Start, kStart),
                          FlagBits<WipeFlags>(L"Flags", &CWipeSetting::Flags)};
    }
};

// The view's frame rate and the durations of its motions, in milliseconds.
struct CMotionSetting
{
    // The view ticks every 1000 / RefreshRate milliseconds.
    static constexpr CSettingRange<int> kRefreshRate{1, 1000};
    // Motions divide their elapsed time by their period.
    static constexpr CSettingRange<DWORD> kPeriod{1, 3600000};
    // Pixels per scroll step of a position motion.
    static constexpr CSettingRange<DWORD> kScrollPosDelta{1, 100000};

    int RefreshRate = 60;
    bool UseMultimediaTimer = true;
    DWORD DefaultPeriod = 300;
    DWORD ScrollPeriod = 1000;
    DWORD ScrollPosPeriod = 100;
    DWORD ScrollPosDelta = 120;
    DWORD PagePeriod = 1000;
    TransitionType Transition = TransitionType::Overlap;
    CWipeSetting Wipe;

    void ClampToRanges() { ClampFields(*this); }

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"RefreshRate", &CMotionSetting::RefreshRate, kRefreshRate),
                          Field(L"UseMultimediaTimer", &CMotionSetting::UseMultimediaTimer),
                          Field(L"DefaultPeriod", &CMotionSetting::DefaultPeriod, kPeriod),
                          Field(L"ScrollPeriod", &CMotionSetting::ScrollPeriod, kPeriod),
                          Field(L"ScrollPosPeriod", &CMotionSetting::ScrollPosPeriod, kPeriod),
                          Field(L"ScrollPosDelta", &CMotionSetting::ScrollPosDelta, kScrollPosDelta),
                          Field(L"PagePeriod", &CMotionSetting::PagePeriod, kPeriod),
                          Field(L"Transition", &CMotionSetting::Transition),
                          Field(L"Wipe", &CMotionSetting::Wipe)};
    }
};

}  // namespace fvt
