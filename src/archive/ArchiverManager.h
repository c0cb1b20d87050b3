#pragma once

#include "archive/Archiver.h"
#include "foundation/Terminable.h"
#include "shell/ItemIDList.h"

#include <memory>
#include <string>
#include <vector>

// The process-wide registry of archiver factories, asked in the order they
// were added: the first sure answer wins. The list is guarded by the
// process-wide critical section; a resolution works on a copy taken under
// it, so no lock is held while factories run or files are read, and a
// rebuild never disturbs a resolution in progress.
class CArchiverManager
{
public:
    using FactoryPtr = std::shared_ptr<CArchiverFactory>;
    using Factories = std::vector<FactoryPtr>;

    static CArchiverManager& GetInstance();

    void Clear();
    void AddFactory(FactoryPtr factory);
    Factories GetFactories() const;

    // The archiver of a place (list may be null, path and extension empty),
    // not opened, its parent canceller and factory set; empty when no factory
    // takes the place. Factories answer in two passes: without the file's
    // first bytes, then, when several were unsure, with up to 2,048 of them.
    // Throws IDS_TERMINATED_BY_USER when cancelled, and IDS_FAILED_OPEN_FILE,
    // IDS_FAILED_GET_STREAM_SIZE or IDS_FAILED_READ_STREAM when the header
    // cannot be read.
    std::shared_ptr<CArchiver> CreateArchiver(const CItemIDListHandle& list, const std::wstring& path,
                                              const std::wstring& extension, const CTerminable* canceller = nullptr);
    // The same for a list, with the path and extension taken from it (none
    // for a virtual folder).
    std::shared_ptr<CArchiver> CreateArchiver(const CItemIDListHandle& list, const CTerminable* canceller = nullptr);
    // By the factory's exact name.
    std::shared_ptr<CArchiver> CreateArchiver(const std::wstring& factoryName, const CTerminable* canceller = nullptr);

private:
    CArchiverManager() = default;

    // Guarded by GetAppCriticalSection().
    Factories m_factories;
};
