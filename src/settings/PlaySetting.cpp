/*
 * Keeps the slideshow and auto-scroll values consistent as they are set: the parsed steps follow
 * their text, and AutoSkip and Loop are never both left on by a setter.
 */
#include "settings/PlaySetting.h"

#include "foundation/Exception.h"

const DWORD kAutoScrollSpeedPresets[13] = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 420, 600, 900};

CPlaySetting::CPlaySetting()
{
    SetAutoScrollDirs(L"D|F");
}

void CPlaySetting::SetAutoScrollDirs(const std::wstring& text)
{
    AutoScrollDirsString = text;
    try {
        ParseScrollDirs(text, m_autoScrollDirs);
    } catch (const my::CException&) {
        // The list is already empty: auto-scroll then has no steps.
    }
}

void CPlaySetting::CheckScrollDirs(const std::wstring& text)
{
    fvt::CScrollSteps scratch;
    ParseScrollDirs(text, scratch);
}

void CPlaySetting::SetAutoSkip(bool on)
{
    AutoSkip = on;
    Normalize();
}

void CPlaySetting::SetLoop(bool on)
{
    // Normalize would not do here: with both on it lets AutoSkip win and would clear the Loop just
    // set.
    Loop = on;
    if (on)
        AutoSkip = false;
}

void CPlaySetting::Normalize()
{
    if (AutoSkip)
        Loop = false;
}
