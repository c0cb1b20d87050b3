#pragma once

#include "settings/ArchiverFactories.h"

class CShellListTaskClient;

// Fills the process-wide archiver registry for the setting manager's
// rebuild: shortcuts, zip, every format of the loaded 7-Zip library, then
// shell folders.
class CArchiverRegistryFactories : public fvt::CArchiverFactories
{
public:
    // The folder factory borrows the listing client, which must outlive
    // every archiver the registry makes.
    explicit CArchiverRegistryFactories(CShellListTaskClient* folderClient) : m_folderClient(folderClient) {}

    void Clear() override;
    void AddLinkFactory(const std::wstring& specialFnameFirst) override;
    void AddZipFactory() override;
    void AddLzmaFactories() override;
    void AddDirFactory() override;

private:
    CShellListTaskClient* m_folderClient;
};
