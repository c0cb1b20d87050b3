/*
 * Checks the order in which the program's factories enter the registry, with and without the 7-Zip
 * library. That order matters because the registry prefers the earlier of two equal answers.
 */
#include "ArchiveTestSupport.h"

#include "archive/ArchiverRegistryFactories.h"
#include "archive/LzmaDll.h"
#include "shell/ShellListTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace archive_test;

namespace {

std::vector<std::wstring> RegisteredNames()
{
    std::vector<std::wstring> names;
    for (const auto& factory : CArchiverManager::GetInstance().GetFactories())
        names.push_back(factory->GetName());
    return names;
}

class CListClient : public CShellListTaskClient
{
};

// Clears first, so that a rebuild replaces the earlier factories and does not add to them. The
// folder factory goes in last.
void Rebuild(CArchiverRegistryFactories& factories)
{
    factories.Clear();
    factories.AddLinkFactory(L"");
    factories.AddZipFactory();
    factories.AddLzmaFactories();
    factories.AddDirFactory();
}

}  // namespace

TEST(ArchiverRegistryFactoriesTest, RegistersLinkZipEveryLibraryFormatThenFolders)
{
    CRegistryScope scope;
    CListClient client;
    CArchiverRegistryFactories factories(&client);

    // Without the 7-Zip library only folders, shortcuts and zip remain.
    ASSERT_EQ(CDll::GetInstance(), nullptr);
    Rebuild(factories);
    EXPECT_EQ(RegisteredNames(), (std::vector<std::wstring>{L"Link", L"Zip", L"Dir"}));

    // Loaded only after the first check. From then on AddLzmaFactories finds its handlers.
    CDll library;
    library.Load(L"7z.dll");
    Rebuild(factories);
    std::vector<std::wstring> expected{L"Link", L"Zip"};
    for (const auto& handler : library.GetHandlers())
        expected.push_back(handler->GetName());
    expected.push_back(L"Dir");
    EXPECT_EQ(RegisteredNames(), expected);
    // The registered factories refer to handlers of the local library, so they go before it is
    // destroyed.
    CArchiverManager::GetInstance().Clear();
}
