#include "commands/file/CommandShellOpen.h"

#include "archive/FileItem.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "document/Target.h"
#include "foundation/AppInfo.h"
#include "foundation/Exception.h"
#include "foundation/Path.h"
#include "foundation/ShellExecute.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/document.h"
#include "resources/strings/view.h"
#include "shell/Wallpaper.h"
#include "uikit/messages/Msg.h"
#include "view/MainView.h"

namespace {

constexpr UINT kQuestionBox = MB_OKCANCEL | MB_ICONQUESTION;
// AD_APPLY_ALL | AD_APPLY_BUFFERED_REFRESH.
constexpr DWORD kWallpaperApply = 23;
// What opens a help text that no program is registered for.
constexpr wchar_t kTextReader[] = L"notepad.exe";

}  // namespace

bool CQueryMsg::Confirm(UINT id, size_t count)
{
    return count < 2 || m_msg.ShowFormatted1(id, std::to_wstring(count), kQuestionBox) == IDOK;
}

bool CQueryMsg::ConfirmOpenFiles(size_t count)
{
    return Confirm(IDS_CONFIRM_OPEN_FILES, count);
}

bool CQueryMsg::ConfirmExploreFiles(size_t count)
{
    return Confirm(IDS_CONFIRM_EXPLORE_FILES, count);
}

void CCommandOpenUrl::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    std::wstring name;
    LoadResourceString(name, m_urlId);
    std::wstring path = GetProgramFolder();
    AppendBackslash(path, name);
    try {
        ShellExecuteOpen(path, L"");
    } catch (const my::CException& error) {
        // A Markdown file often has no program of its own. Windows 10 and 11
        // then show their "How do you want to open this file?" chooser and
        // report success; a shell that fails instead (Wine, a Windows whose
        // chooser is turned off) is met with a reader every Windows has.
        if (error.m_hr != HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION))
            throw;
        ShellExecuteOpen(kTextReader, L"\"" + path + L"\"");
    }
}

namespace fvt {

void CCommandShellOpen::ExecImpl(bool doIt)
{
    const CMainView& view = GetCommandView();
    CTargets targets;
    if (!view.GetFocusedTargets(targets))
        throw my::CException(IDS_NO_SELECTION);
    if (!doIt || !CQueryMsg(*m_msg).ConfirmOpenFiles(targets.size()))
        return;
    for (const CTargetPtr& target : targets) {
        if (target->m_item)
            ShellExecuteOpen(target->m_item->GetPath(), L"");
    }
}

void CCommandAsWallpaper::ExecImpl(bool doIt)
{
    const CMainView& view = GetCommandView();
    DWORD flags = fvt::CMainView::TargetMeant;
    const int index = view.ResolveCommandTarget(flags);
    const CTargetPtr& target = view.GetShownTargets()[static_cast<size_t>(index)];
    if (!target->m_item)
        throw my::CException(IDS_COMMAND_TARGET_NONE);
    if (doIt)
        SetWallpaper(target->m_item->GetPath(), kWallpaperApply);
}

void RegisterCommandShellOpen(CCommandRegistry& registry)
{
    registry.Slot(kOpenUrlSlot, 0, &MakeSlotCommand<::CCommandOpenUrl>);
    registry.Slot(kAsWallpaperSlot, ID_AS_WALLPAPER, &MakeSlotCommand<CCommandAsWallpaper>);
    registry.Slot(kShellOpenSlot, ID_SHELL_OPEN, &MakeSlotCommand<CCommandShellOpen>);
}

}  // namespace fvt
