#pragma once

#include "program/AutoMessageLoop.h"
#include "settings/CurrentSetting.h"

#include <windows.h>

#include <memory>
#include <optional>

class CCommandTable;
class CMainFrameCommandHost;
class CDll;
class CDpi;
class CGlobalResources;
class CSetting;
class CTimerResolution;
class CTipSelector;
namespace dx {
class CInit;
}
namespace fvt {
class CDoc;
class CFilterManager;
class CFolderCaches;
class CMainFrame;
class CSceneFilterManager;
class CSettingManager;
}  // namespace fvt

// The long-lived objects of one run, each made and released by its step
// (RunSteps.cpp). Most publish a process-wide pointer to themselves while
// they live; the record is what owns them.
struct CRunObjects
{
    CRunObjects();
    ~CRunObjects();
    CRunObjects(const CRunObjects&) = delete;
    CRunObjects& operator=(const CRunObjects&) = delete;

    std::optional<CAutoMessageLoop> loop;
    std::unique_ptr<CDpi> dpi;
    ULONG_PTR gdiplusToken = 0;
    std::unique_ptr<dx::CInit> d3d;
    std::unique_ptr<CGlobalResources> resources;
    std::unique_ptr<CTipSelector> tips;
    std::unique_ptr<CSetting> setting;
    std::optional<CCurrentSettingScope> currentSetting;
    std::unique_ptr<fvt::CSettingManager> settingManager;
    std::unique_ptr<fvt::CFolderCaches> folderCaches;
    std::unique_ptr<fvt::CFilterManager> filterManager;
    std::unique_ptr<fvt::CSceneFilterManager> sceneFilters;
    std::unique_ptr<CTimerResolution> timerResolution;
    std::unique_ptr<CDll> sevenZip;
    std::unique_ptr<fvt::CDoc> doc;
    std::unique_ptr<fvt::CMainFrame> frame;
    std::unique_ptr<CMainFrameCommandHost> frameHost;
    std::unique_ptr<CCommandTable> commands;
};
