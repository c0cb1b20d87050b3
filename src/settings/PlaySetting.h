#pragma once

#include "settings/ScrollDirs.h"
#include "settings/SettingEnums.h"
#include "settings/SettingFields.h"
#include "uikit/bound_controls/SettingRange.h"

#include <string>

// Slideshow and auto-scroll; times in milliseconds.
struct CPlaySetting
{
    // Auto-scroll divides the run time, less its pauses, into the distance.
    static constexpr CSettingRange<DWORD> kRunTime{1, 86400000};
    static constexpr CSettingRange<DWORD> kPause{0, 86400000};
    // Pixels per second.
    static constexpr CSettingRange<DWORD> kSpeed{1, 100000};

    CPlaySetting();

    // Stores the text and its parsed steps; a text that does not parse
    // leaves no steps and reports nothing.
    void SetAutoScrollDirs(const std::wstring& text);
    // Throws the direction errors (IDS_UNKNOWN_SCROLL_CHARACTER to
    // IDS_SAME_SCROLL_DIRECTION_TWICE) of the text.
    static void CheckScrollDirs(const std::wstring& text);
    const fvt::CScrollSteps& GetAutoScrollDirs() const { return m_autoScrollDirs; }

    // AutoSkip and Loop exclude each other: switching one on switches the
    // other off.
    void SetAutoSkip(bool on);
    void SetLoop(bool on);
    // The same rule for values read together; AutoSkip wins.
    void Normalize();
    // The low two bits of AutoScrollFlags.
    DWORD GetAutoScrollMode() const { return AutoScrollFlags & 3; }
    void SetAutoScrollMode(DWORD mode) { AutoScrollFlags = (AutoScrollFlags & ~DWORD{3}) | (mode & 3); }

    void ClampToRanges() { ClampFields(*this); }

    DWORD SlideshowTime = 1000;
    bool AutoSkip = false;
    bool Loop = false;
    DWORD AutoScrollFlags = fvt::AutoScrollFlags::LoopOnMovie;
    DWORD AutoScrollSpeed = 300;
    DWORD AutoScrollTime = 5000;
    DWORD AutoScrollStartTime = 1000;
    DWORD AutoScrollTurnTime = 0;
    DWORD AutoScrollEndTime = 1000;
    std::wstring AutoScrollDirsString;

    // The settings file's elements in file order, each number with its range.
    static constexpr auto Fields()
    {
        return std::tuple{
            Field(L"SlideshowTime", &CPlaySetting::SlideshowTime, kRunTime),
            Field(L"AutoSkip", &CPlaySetting::AutoSkip),
            Field(L"Loop", &CPlaySetting::Loop),
            Since(MakeVersion(1, 0, 4, 0),
                  FlagBits<fvt::AutoScrollFlags>(L"AutoScrollFlags", &CPlaySetting::AutoScrollFlags),
                  Field(L"AutoScrollSpeed", &CPlaySetting::AutoScrollSpeed, kSpeed),
                  Field(L"AutoScrollTime", &CPlaySetting::AutoScrollTime, kRunTime),
                  Field(L"AutoScrollStartTime", &CPlaySetting::AutoScrollStartTime, kPause),
                  Field(L"AutoScrollTurnTime", &CPlaySetting::AutoScrollTurnTime, kPause),
                  Field(L"AutoScrollEndTime", &CPlaySetting::AutoScrollEndTime, kPause),
                  Via(L"AutoScrollDirsString", &CPlaySetting::AutoScrollDirsString, &CPlaySetting::SetAutoScrollDirs)),
            NotStored(&CPlaySetting::m_autoScrollDirs)};
    }

private:
    // AutoScrollDirsString parsed.
    fvt::CScrollSteps m_autoScrollDirs;
};

// The speeds the slideshow page offers, in pixels per second.
extern const DWORD kAutoScrollSpeedPresets[13];
