/*
 * Gives archive tests an empty process-wide factory registry for the lifetime of a scope object,
 * and helpers that turn a path into an item list and drain a stream.
 */
#include "ArchiveTestSupport.h"

namespace archive_test {

// The factories are copied by the initialiser, before the body clears the registry.
CRegistryScope::CRegistryScope() : m_saved(CArchiverManager::GetInstance().GetFactories())
{
    CArchiverManager::GetInstance().Clear();
}

CRegistryScope::~CRegistryScope()
{
    CArchiverManager& registry = CArchiverManager::GetInstance();
    registry.Clear();
    for (const CArchiverManager::FactoryPtr& factory : m_saved)
        registry.AddFactory(factory);
}

CItemIDList ListOf(const std::wstring& path)
{
    CItemIDList list;
    list.ParseDisplayNameOrThrow(path);
    return list;
}

std::string ReadAll(IStream* stream)
{
    std::string bytes;
    char buffer[256];
    ULONG read = 0;
    // A stream at its end may return S_OK or S_FALSE, both successes, so the zero count is what
    // ends the loop.
    while (SUCCEEDED(stream->Read(buffer, sizeof(buffer), &read)) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

}  // namespace archive_test
