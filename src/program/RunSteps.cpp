/*
 * Defines how the long-lived objects of a run are made and released, as pairs of small functions
 * listed in one table. CBuiltSteps walks that table forward to build and backward to release, and
 * the functions share state only through the CRunObjects record and a few process-wide services. A
 * step may use what earlier steps left in the record, so the table's order is also the dependency
 * order.
 */
#include "program/RunSteps.h"

#include "app/GlobalResources.h"
#include "app/MainFrame.h"
#include "app/TipSelector.h"
#include "archive/LzmaDll.h"
#include "commands/table/CommandTable.h"
#include "document/Database.h"
#include "document/Doc.h"
#include "document/FolderCache.h"
#include "foundation/AppInfo.h"
#include "foundation/ErrorGuard.h"
#include "foundation/TimerResolution.h"
#include "imaging/WicFactory.h"
#include "program/MainFrameCommandHost.h"
#include "program/RunObjects.h"
#include "render/dx/DxInit.h"
#include "render/filters/FilterManager.h"
#include "render/filters/SceneFilter.h"
#include "resources/Pictures.h"
#include "resources/strings/foundation.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "uikit/windows/Dpi.h"

#include <objidl.h>
#include <gdiplus.h>

// Constructor and destructor are defined here, where the types the header only declares are
// complete; unique_ptr needs that to delete them.
CRunObjects::CRunObjects() = default;
CRunObjects::~CRunObjects() = default;

namespace {

constexpr UINT kTimerPeriodMs = 1;

// Free functions rather than lambdas: each step reads as its own line of
// the table below.
void MakeLoop(CRunObjects& o) { o.loop.emplace(_Module); }
void ReleaseLoop(CRunObjects& o) { o.loop.reset(); }

// This step and the next fill process-wide application info rather than the record, so they have
// no release.
void InitAppInfo(CRunObjects&) { GetAppInfo().Init(IDS_COMPANY_NAME, IDS_PRODUCT_NAME, IDS_PROGRAM_TITLE, IDI_PROGRAM); }
void SetHomepage(CRunObjects&) { GetAppInfo().SetHomepageId(IDS_HOMEPAGE_ADDRESS); }

void MakeDpi(CRunObjects& o)
{
    o.dpi = std::make_unique<CDpi>();
    // Create is a second stage after construction; the object is already in the record when it
    // runs.
    o.dpi->Create();
}
void ReleaseDpi(CRunObjects& o) { o.dpi.reset(); }

// Its status is not examined: a GDI+ that failed to start reports itself
// where it is first used.
void StartGdiplus(CRunObjects& o)
{
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&o.gdiplusToken, &input, nullptr);
}
void ShutdownGdiplus(CRunObjects& o)
{
    // A token of 0 means there is no started GDI+ to shut down.
    if (o.gdiplusToken)
        Gdiplus::GdiplusShutdown(o.gdiplusToken);
    // Cleared so that a second call does nothing.
    o.gdiplusToken = 0;
}

// The factory is kept by the wic functions, not by the record, so both steps ignore their
// argument.
void MakeImagingFactory(CRunObjects&) { wic::CreateImagingFactory(); }
void ReleaseImagingFactory(CRunObjects&) { wic::ReleaseImagingFactory(); }

// The object is made while the windows are; the view's device creation waits
// for it and reports a missing one.
void MakeD3D(CRunObjects& o) { o.d3d = std::make_unique<dx::CInit>(dx::INIT_D3D9, dx::Making::Meanwhile); }
void ReleaseD3D(CRunObjects& o) { o.d3d.reset(); }

void MakeResources(CRunObjects& o) { o.resources = std::make_unique<CGlobalResources>(); }
void ReleaseResources(CRunObjects& o) { o.resources.reset(); }

void MakeTips(CRunObjects& o)
{
    // Reads the number of tips from the resources, so the resources step must come first.
    o.tips = std::make_unique<CTipSelector>(SizeToInt(o.resources->GetTips().size()));
}
void ReleaseTips(CRunObjects& o) { o.tips.reset(); }

void MakeSetting(CRunObjects& o)
{
    o.setting = std::make_unique<CSetting>();
    // The scope refers to the setting just made, which therefore has to exist first and outlive
    // it.
    o.currentSetting.emplace(*o.setting);
}
void ReleaseSetting(CRunObjects& o)
{
    // The scope goes before the setting it refers to; the other order would leave the current
    // setting pointing at a deleted object.
    o.currentSetting.reset();
    o.setting.reset();
}

void MakeSettingManager(CRunObjects& o) { o.settingManager = std::make_unique<fvt::CSettingManager>(); }
void ReleaseSettingManager(CRunObjects& o) { o.settingManager.reset(); }

void MakeFolderCaches(CRunObjects& o) { o.folderCaches = std::make_unique<fvt::CFolderCaches>(); }
void ReleaseFolderCaches(CRunObjects& o) { o.folderCaches.reset(); }

void MakeFilterManager(CRunObjects& o)
{
    // Takes the render part of the resources, as the scene filters do below; both steps must
    // therefore stand after the resources in the table.
    o.filterManager = std::make_unique<fvt::CFilterManager>(o.resources->GetRender());
}
void ReleaseFilterManager(CRunObjects& o) { o.filterManager.reset(); }

void MakeSceneFilters(CRunObjects& o)
{
    o.sceneFilters = std::make_unique<fvt::CSceneFilterManager>(o.resources->GetRender());
}
void ReleaseSceneFilters(CRunObjects& o) { o.sceneFilters.reset(); }

void MakeTimerResolution(CRunObjects& o) { o.timerResolution = std::make_unique<CTimerResolution>(kTimerPeriodMs); }
void ReleaseTimerResolution(CRunObjects& o) { o.timerResolution.reset(); }

void MakeSevenZip(CRunObjects& o) { o.sevenZip = std::make_unique<CDll>(); }
void ReleaseSevenZip(CRunObjects& o) { o.sevenZip.reset(); }

// The table is made on first use and lives on; its step empties it.
void MakeDatabase(CRunObjects&) { fvt::GetDatabase(); }
void ReleaseDatabase(CRunObjects&) { fvt::GetDatabase().Clear(); }

// The resources outlive the document, whose window releases their Direct3D
// objects when it is destroyed, before the teardown.
void MakeDoc(CRunObjects& o)
{
    o.doc = std::make_unique<fvt::CDoc>();
    // The document gets a plain pointer while the record keeps ownership, so the resources must
    // not be reset before the document.
    o.doc->SetDeviceObjects(o.resources.get());
}
void ReleaseDoc(CRunObjects& o) { o.doc.reset(); }

void MakeFrame(CRunObjects& o)
{
    // The frame is built on the document, which must have been made by the step before.
    o.frame = std::make_unique<fvt::CMainFrame>(*o.doc);
    // Constructing the host publishes it, so from here on commands can reach the frame.
    o.frameHost = std::make_unique<CMainFrameCommandHost>(*o.frame);
}
void ReleaseFrame(CRunObjects& o)
{
    // The host holds a reference to the frame, so it is withdrawn first and no command can find a
    // host whose frame is gone.
    o.frameHost.reset();
    o.frame.reset();
}

void MakeCommands(CRunObjects& o) { o.commands = std::make_unique<CCommandTable>(); }
void ReleaseCommands(CRunObjects& o) { o.commands.reset(); }

// Order matters in both directions. MakeDoc is step 18 and MakeResources step 8: the document
// finds the resources made, and on the way back it is released ten steps before them. If
// MakeFrame, step 19, throws, steps 18 down to 1 are undone, and those with a null release are
// only reported to the observer. Inserting a step shifts the numbers that observers see for the
// ones after it. Place a new step after everything its make function reads from the record.
const CRunStep kRunSteps[] = {
    {&MakeLoop, &ReleaseLoop},
    {&InitAppInfo, nullptr},
    {&SetHomepage, nullptr},
    {&MakeDpi, &ReleaseDpi},
    {&StartGdiplus, &ShutdownGdiplus},
    {&MakeImagingFactory, &ReleaseImagingFactory},
    {&MakeD3D, &ReleaseD3D},
    {&MakeResources, &ReleaseResources},
    {&MakeTips, &ReleaseTips},
    {&MakeSetting, &ReleaseSetting},
    {&MakeSettingManager, &ReleaseSettingManager},
    {&MakeFolderCaches, &ReleaseFolderCaches},
    {&MakeFilterManager, &ReleaseFilterManager},
    {&MakeSceneFilters, &ReleaseSceneFilters},
    {&MakeTimerResolution, &ReleaseTimerResolution},
    {&MakeSevenZip, &ReleaseSevenZip},
    {&MakeDatabase, &ReleaseDatabase},
    {&MakeDoc, &ReleaseDoc},
    {&MakeFrame, &ReleaseFrame},
    {&MakeCommands, &ReleaseCommands},
};

}  // namespace

std::span<const CRunStep> GetRunSteps()
{
    // The span views a static array, so it stays valid while CBuiltSteps keeps it for the later
    // release.
    return kRunSteps;
}
