#pragma once

#include "settings/DesignSetting.h"
#include "settings/FilterSetting.h"
#include "settings/GeneralSettings.h"
#include "settings/MruStrings.h"
#include "settings/LayoutSetting.h"
#include "settings/LoupeSetting.h"
#include "settings/MotionSetting.h"
#include "settings/PlaySetting.h"
#include "settings/UISetting.h"

// Every user setting: one record per section of the settings file, in the
// file's order, then the two history lists. The program keeps one current
// root from start-up to shut-down; the settings dialog edits a second one
// and assigns it back on OK.
class CSetting
{
public:
    CSetting() = default;
    CSetting(const CSetting&) = delete;
    // Section by section, each with its own assignment.
    CSetting& operator=(const CSetting&) = default;

    void Assign(const CSetting& other) { *this = other; }
    // Clamps every section's values to their valid ranges; readers of a
    // stored file call it so that a bad file cannot reach the code that
    // divides by them.
    void ClampToRanges() { ClampFields(*this); }

    CInitialPathSetting InitialPath;
    CMainFrameSetting MainFrame;
    CSystemSetting System;
    CLoadSetting Load;
    CSearchSetting Search;
    CPlaySetting Play;
    fvt::CUISetting UI;
    fvt::CLoupeSetting Loupe;
    fvt::CDesignSetting Design;
    fvt::CLayoutSetting Layout;
    fvt::CMotionSetting Motion;
    CFilterSetting Filter;
    CMruStrings OpenPathes;
    CMruStrings SearchTexts;

    // The sections of the settings file in its order.
    static constexpr auto Fields()
    {
        return std::tuple{Field(L"InitialPath", &CSetting::InitialPath),
                          Field(L"MainFrame", &CSetting::MainFrame),
                          Field(L"System", &CSetting::System),
                          Field(L"Load", &CSetting::Load),
                          Field(L"Search", &CSetting::Search),
                          Field(L"Play", &CSetting::Play),
                          Field(L"UI", &CSetting::UI),
                          Since(MakeVersion(1, 0, 7, 0), Field(L"Loupe", &CSetting::Loupe)),
                          Field(L"Design", &CSetting::Design),
                          Field(L"Layout", &CSetting::Layout),
                          Field(L"Motion", &CSetting::Motion),
                          Field(L"Filter", &CSetting::Filter),
                          Field(L"OpenPathes", &CSetting::OpenPathes),
                          Field(L"SearchTexts", &CSetting::SearchTexts)};
    }
};
