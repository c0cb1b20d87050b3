/*
 * Adds the factories to the process-wide manager, each call appending to the end of its list. The
 * manager asks them in that order, so the order of these calls decides which factory wins when
 * several would take the same place.
 */
#include "archive/ArchiverRegistryFactories.h"

#include "archive/ArchiverDir.h"
#include "archive/ArchiverLink.h"
#include "archive/ArchiverLzma.h"
#include "archive/ArchiverManager.h"
#include "archive/ArchiverZip.h"
#include "archive/LzmaDll.h"

void CArchiverRegistryFactories::Clear()
{
    CArchiverManager::GetInstance().Clear();
}

void CArchiverRegistryFactories::AddLinkFactory(const std::wstring& specialFnameFirst)
{
    CArchiverManager::GetInstance().AddFactory(std::make_shared<CArchiverFactoryLink>(specialFnameFirst));
}

void CArchiverRegistryFactories::AddZipFactory()
{
    CArchiverManager::GetInstance().AddFactory(std::make_shared<CArchiverFactoryZip>());
}

void CArchiverRegistryFactories::AddLzmaFactories()
{
    // Without a loaded library no 7-Zip formats are added, and the other factories work on their
    // own.
    const CDll* library = CDll::GetInstance();
    if (!library)
        return;
    for (const auto& handler : library->GetHandlers())
        CArchiverManager::GetInstance().AddFactory(std::make_shared<CArchiverFactoryLzma>(handler));
}

void CArchiverRegistryFactories::AddDirFactory()
{
    CArchiverManager::GetInstance().AddFactory(std::make_shared<CArchiverFactoryDir>(m_folderClient));
}
