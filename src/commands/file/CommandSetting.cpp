#include "commands/file/CommandSetting.h"

#include "app/CommandSlots.h"
#include "app/DialogRunners.h"
#include "app/FrameCommandHost.h"
#include "commands/startup/CommandInit.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/CommandTable.h"
#include "document/Navi.h"
#include "document/NaviHistory.h"
#include "foundation/ErrorGuard.h"
#include "resources/CommandIds.h"
#include "resources/SettingPages.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/messages/ProgramMsg.h"
#include "uikit/windows/Dpi.h"
#include "view/MainView.h"

namespace fvt {

namespace {

constexpr int kGeneralPage = 0;

// Image loading stays paused while the sheet is up, and is resumed on every
// way out.
class CPausedLoading
{
public:
    CPausedLoading() : m_view(FindCommandView())
    {
        if (m_view)
            m_view->PauseLoading();
    }
    ~CPausedLoading()
    {
        if (m_view)
            m_view->ResumeLoading();
    }
    CPausedLoading(const CPausedLoading&) = delete;
    CPausedLoading& operator=(const CPausedLoading&) = delete;

private:
    CMainView* m_view;
};

// The shown location listed again with the new settings, through the
// table's reload command and its own report: a failure is shown but keeps
// the new settings. With nothing shown there is nothing to list.
void ReloadShownLocation()
{
    if (!CNavi::GetCurrent(true))
        return;
    const CCommandTable* table = CCommandTable::Instance;
    if (!table)
        return;
    if (const std::shared_ptr<::CCommand>& reload = table->Slot(kReloadSlot))
        reload->::CCommand::Exec(true, false);
}

// The sheet over the frame, its preview on the main view's device at the
// view's DPI (the screen's without a view).
CSettingDialogRequest MakeSheetRequest(int startPage)
{
    CSettingDialogRequest request;
    request.owner = GetCommandFrameWindow();
    request.startPage = startPage;
    if (const CMainView* view = FindCommandView()) {
        request.previewDevice = view->GetDevice();
        request.previewDpi = view->GetDpi();
    } else if (const CDpi* dpi = CDpi::Get()) {
        request.previewDpi = dpi->GetScreenDpi().y;
    }
    return request;
}

}  // namespace

void CCommandSetting::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const SettingDialogRunner& runner = GetDialogRunners().setting;
    if (!runner)
        ThrowInternalError(L"settings dialog not available");
    {
        const CPausedLoading paused;
        IFrameCommandHost* frame = IFrameCommandHost::Instance;
        if (frame)
            frame->SaveSetting();
        const auto working = std::make_unique<CSetting>();
        if (runner(MakeSheetRequest(m_startPage), GetCurrentSetting(), *working) != IDOK)
            return;
        GetCurrentSetting().Assign(*working);
        ApplyNewSetting();
    }
    ReloadShownLocation();
}

void CCommandSetting::ApplyNewSetting()
{
    const CSetting& setting = GetCurrentSetting();
    if (IFrameCommandHost* frame = IFrameCommandHost::Instance)
        frame->ApplySetting();
    GetProgramMsg().ApplyFontSetting(setting.Design.DlgFont);
    GetNaviHistory().SetMax();
    RebuildProgramArchiverFactories();
}

std::shared_ptr<::CCommand> MakeCommandSettingGeneral(::CMsg* msg)
{
    return std::make_shared<CCommandSetting>(msg, kGeneralPage);
}

std::shared_ptr<::CCommand> MakeCommandSettingDesign(::CMsg* msg)
{
    return std::make_shared<CCommandSetting>(msg, IDD_PAGE_DESIGN);
}

std::shared_ptr<::CCommand> MakeCommandSettingSlideshow(::CMsg* msg)
{
    return std::make_shared<CCommandSetting>(msg, IDD_PAGE_SLIDESHOW);
}

void RegisterCommandSetting(CCommandRegistry& registry)
{
    registry.Slot(kSettingSlot, ID_SETTING, &MakeCommandSettingGeneral);
    registry.Slot(kSettingDesignSlot, ID_SETTING_DESIGN, &MakeCommandSettingDesign);
    registry.Slot(kSettingSlideshowSlot, ID_SETTING_SLIDESHOW, &MakeCommandSettingSlideshow);
}

}  // namespace fvt
