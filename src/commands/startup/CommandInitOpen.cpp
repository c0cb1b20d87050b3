/*
 * Decides what the program shows first and passes it to the inherited open as a navigation record.
 * A command line path wins over the initial path of the settings, and both take their order from
 * the same start-up sort rule. The split title and extension are left in a global that other code
 * reads through GetFirstOpenTexts.
 */
#include "commands/startup/CommandInitOpen.h"

#include "archive/ArchiverManager.h"
#include "commands/table/CommandRegistry.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <optional>

namespace fvt {

namespace {

// Empty outside the span between the two functions of kCommandsGlobals, which is how an access
// that comes too early is noticed.
std::optional<CFirstOpenTexts> g_firstOpenTexts;

// The start-up sort reset: asked for, and the default differs from the
// stored order.
bool IsSortReset(const CSetting& setting)
{
    // With the flag set but both orders equal this is false, so the initial path's item name is
    // kept.
    return (setting.UI.UIFlags & UIFlags::ResetSortTypeOnStart) &&
           setting.UI.DefaultSortType != setting.InitialPath.SortType;
}

SortType GetStartSortType(const CSetting& setting)
{
    return IsSortReset(setting) ? setting.UI.DefaultSortType : setting.InitialPath.SortType;
}

}  // namespace

CCommandInitOpen::CCommandInitOpen(::CMsg* msg) : CCommandOpen(msg)
{
    m_keepSortType = true;
}

void CCommandInitOpen::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    SetNavi(m_path.empty() ? MakeInitialPathNavi() : MakeCommandLineNavi(m_path));
    CCommandOpen::ExecImpl(doIt);
}

CNaviPtr CCommandInitOpen::MakeCommandLineNavi(const std::wstring& path) const
{
    CFirstOpenTexts& texts = GetFirstOpenTexts();
    SplitFileTitle(path, texts.title, texts.extension);
    // The archiver is created only to see whether one accepts the path; the result decides between
    // opening the path itself and focusing it in its folder.
    const bool openable = CArchiverManager::GetInstance().CreateArchiver(nullptr, path, texts.extension) != nullptr;
    auto navi = std::make_shared<CNavi>();
    SetNaviPath(*navi, path, openable);
    navi->m_sortType = GetStartSortType(GetCurrentSetting());
    return navi;
}

CNaviPtr CCommandInitOpen::MakeInitialPathNavi() const
{
    const CSetting& setting = GetCurrentSetting();
    const CInitialPathSetting& initial = setting.InitialPath;
    auto navi = std::make_shared<CNavi>();
    navi->m_sideViewIndex = initial.SideViewIndex;
    navi->SplitPath(initial.Path);
    // An empty pattern leaves the record without a filter. A clone is used so that later changes
    // to the record's filter do not reach the settings.
    if (!initial.SearchFilter.GetPattern().empty())
        navi->m_searchFilter = initial.SearchFilter.Clone();
    // Has to follow SplitPath, so that a name taken from the path is dropped as well.
    if (IsSortReset(setting))
        navi->m_itemName.clear();
    navi->m_sortType = GetStartSortType(setting);
    return navi;
}

std::shared_ptr<::CCommand> MakeCommandInitOpen(::CMsg* msg)
{
    return std::make_shared<CCommandInitOpen>(msg);
}

CFirstOpenTexts& GetFirstOpenTexts()
{
    if (!g_firstOpenTexts)
        ThrowInternalError(L"the first open's texts before start-up");
    return *g_firstOpenTexts;
}

}  // namespace fvt

const CGlobalsStep kCommandsGlobals{
    [] { fvt::g_firstOpenTexts.emplace(); },
    [] { fvt::g_firstOpenTexts.reset(); },
};

namespace fvt {

void RegisterCommandInitOpen(CCommandRegistry& registry)
{
    registry.Slot(kInitOpenSlot, 0, &MakeCommandInitOpen);
}

}  // namespace fvt
