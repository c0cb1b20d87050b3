/*
 * Keeps one process-wide pointer to the live settings notifier and passes a change on to the
 * listener list that belongs to it, with the manager as sender and the caller's argument handed
 * through unread. FireAll goes through the virtual single-list operations rather than the lists
 * themselves. Apart from that, the archiver factory list is rebuilt here under the application's
 * lock.
 */
#include "settings/SettingManager.h"

#include "foundation/Lock.h"
#include "settings/ArchiverFactories.h"

namespace fvt {

namespace {

CSettingManager* g_settingManager = nullptr;

}  // namespace

CSettingManager::CSettingManager()
{
    g_settingManager = this;
}

CSettingManager::~CSettingManager()
{
    // The lists go in the reverse of their firing order, and the instance pointer is cleared only
    // after the last one.
    m_loupeListeners.Destroy();
    m_fileFilterListeners.Destroy();
    m_filterListeners.Destroy();
    m_layoutListeners.Destroy();
    m_list1.Destroy();
    // A manager constructed later has taken over the pointer; destroying an older one must not
    // unregister it.
    if (g_settingManager == this)
        g_settingManager = nullptr;
}

CSettingManager* CSettingManager::Get()
{
    return g_settingManager;
}

void CSettingManager::FireAll(void* argument)
{
    FireList1(argument);
    FireLayoutChanged(argument);
    FireFilterChanged(argument);
    FireFileFilterChanged(argument);
    FireLoupeChanged(argument);
}

void CSettingManager::FireList1(void* argument)
{
    m_list1.Fire(this, argument);
}

void CSettingManager::FireLayoutChanged(void* argument)
{
    m_layoutListeners.Fire(this, argument);
}

void CSettingManager::FireFilterChanged(void* argument)
{
    m_filterListeners.Fire(this, argument);
}

void CSettingManager::FireFileFilterChanged(void* argument)
{
    m_fileFilterListeners.Fire(this, argument);
}

void CSettingManager::FireLoupeChanged(void* argument)
{
    m_loupeListeners.Fire(this, argument);
}

void CSettingManager::RebuildArchiverFactories(CArchiverFactories& factories, const std::wstring& specialFnameFirst)
{
    // Held to the end of the function, so code taking the same lock never meets the list between
    // Clear and the last factory.
    const CNamedLock lock(&GetAppCriticalSection());
    factories.Clear();
    factories.AddLinkFactory(specialFnameFirst);
    factories.AddZipFactory();
    factories.AddLzmaFactories();
    factories.AddDirFactory();
}

}  // namespace fvt
