/*
 * Sets up and restores the process-wide state that listing tests depend on, and offers short ways
 * to list a place and find a target. CListRegistry swaps the archiver factories and CFakeNaviView
 * registers itself as the main view, each for its own lifetime, so both should live as long as the
 * test uses listings.
 */
#include "ListTestSupport.h"

#include "archive/ArchiverRegistryFactories.h"
#include "document/ListTaskChecker.h"
#include "settings/SettingManager.h"

namespace doc_test {

CListRegistry::CListRegistry() : m_saved(CArchiverManager::GetInstance().GetFactories())
{
    CArchiverRegistryFactories factories(&fvt::CListTaskChecker::GetItemChecker());
    // A manager of its own would leave the published one unset when it goes.
    if (fvt::CSettingManager* manager = fvt::CSettingManager::Get())
        manager->RebuildArchiverFactories(factories, L"");
    else
        fvt::CSettingManager().RebuildArchiverFactories(factories, L"");
}

CListRegistry::~CListRegistry()
{
    CArchiverManager& registry = CArchiverManager::GetInstance();
    registry.Clear();
    for (const CArchiverManager::FactoryPtr& factory : m_saved)
        registry.AddFactory(factory);
}

void CListRegistry::AddFirst(CArchiverManager::FactoryPtr factory)
{
    CArchiverManager& registry = CArchiverManager::GetInstance();
    // A copy, since Clear empties the manager's own list. Factories are added at the end, so
    // getting one to the front means adding it first and the others after it in their old order.
    CArchiverManager::Factories factories = registry.GetFactories();
    registry.Clear();
    registry.AddFactory(std::move(factory));
    for (const CArchiverManager::FactoryPtr& other : factories)
        registry.AddFactory(other);
}

CFakeNaviView::CFakeNaviView()
{
    fvt::SetNaviView(this);
}

CFakeNaviView::~CFakeNaviView()
{
    fvt::SetNaviView(nullptr);
}

void CFakeNaviView::Show(const std::wstring& path, fvt::SortType sortType)
{
    // Makes a new record for each call, so a holder of the earlier one keeps it unchanged.
    auto shown = std::make_shared<fvt::CNavi>();
    shown->Set(path, std::wstring());
    shown->m_sortType = sortType;
    navi = std::move(shown);
}

CItemIDList ListOf(const std::wstring& path)
{
    CItemIDList list;
    list.ParseDisplayNameOrThrow(path);
    return list;
}

fvt::CTargetPtr FindByName(const fvt::CTargets& targets, const std::wstring& name)
{
    for (const fvt::CTargetPtr& target : targets) {
        // A target may have no item; such a target is passed over.
        if (target->m_item && target->m_item->GetItemName() == name)
            return target;
    }
    return nullptr;
}

fvt::CTargets ListNow(const std::wstring& path)
{
    const auto task = std::make_shared<fvt::CListTask>();
    task->SetFolder(ListOf(path));
    task->List();
    return task->m_targets;
}

}  // namespace doc_test
