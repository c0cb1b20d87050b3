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
    CSetting& operator=(const CSetting&) = delete;

    // Section by section, each with its own assignment.
    void Assign(const CSetting& other);
    // Clamps every section's values to their valid ranges; readers of a
    // stored file call it so that a bad file cannot reach the code that
    // divides by them.
    void ClampToRanges();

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
};
