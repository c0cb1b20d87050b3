/*
 * Pins how the registry chooses an archiver for a file, a shell item list or a name. Scripted
 * factories give fixed answers and record how they were asked, and each test registers them inside
 * its own CRegistryScope. The choice takes up to two passes: factories are first asked without
 * bytes, and only when several remain unsure is the start of the file read and shown to them. The
 * order of registration settles ties, so the order of the AddScripted calls is part of each test.
 */
#include "ArchiveTestSupport.h"
#include "ScriptedArchiver.h"
#include "resources/strings/foundation.h"

#include "archive/ArchiverDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace archive_test;

namespace {

// A factory's name with the answers it is to give; the name is what the tests compare to see who
// won.
struct CFactoryLine
{
    const wchar_t* name;
    CFactoryScript script;
};

// One row of the table below. The order of the factories is the order in which they are registered
// and so asked.
struct CWinnerCase
{
    const char* title;
    std::vector<CFactoryLine> factories;
    // "" when no archiver results.
    std::wstring winner;
    // Whether the file's header was read (pass 2 ran on the file).
    bool headerRead;
};

// The registry and the caller share the factory, so a test can look at what it recorded after
// CreateArchiver has returned.
std::shared_ptr<CScriptedFactory> AddScripted(const CFactoryLine& line)
{
    auto factory = std::make_shared<CScriptedFactory>(line.name, line.script);
    CArchiverManager::GetInstance().AddFactory(factory);
    return factory;
}

bool AnyHeaderRead(const std::vector<std::shared_ptr<CScriptedFactory>>& factories)
{
    for (const auto& factory : factories) {
        for (int length : factory->m_headerLengths) {
            // A recorded length of -1 means that the factory was asked without bytes. Zero counts
            // as a header read, because an empty file still goes through the second pass.
            if (length >= 0)
                return true;
        }
    }
    return false;
}

// The first value answers a question without bytes, the second one with bytes. A script with a
// magic text uses the second value only for headers that do not start with that text.
const CFactoryScript kSure{ARCHIVER_SUPPORTED, ARCHIVER_SUPPORTED};
const CFactoryScript kUnsure{ARCHIVER_MAYBE, ARCHIVER_MAYBE};
const CFactoryScript kNo{};
const CFactoryScript kThrows{ARCHIVER_SUPPORTED, ARCHIVER_SUPPORTED, "", true};
// Unsure without bytes; sure only of a header that starts with its magic.
const CFactoryScript kPkMagic{ARCHIVER_MAYBE, ARCHIVER_UNSUPPORTED, "PK"};
const CFactoryScript kRarMagic{ARCHIVER_MAYBE, ARCHIVER_UNSUPPORTED, "Rar!"};

}  // namespace

TEST(ArchiverManagerTest, PicksTheWinnerInTwoPasses)
{
    // In "header decides" Rar and Zip both say maybe, so the file is read; it starts with PK, Rar
    // drops out and Zip wins. In "header rules both out" neither magic fits, and the result is
    // null although the header was read. A single maybe wins without a read, since no other
    // factory competes with it.
    const CWinnerCase cases[] = {
        {"nobody", {{L"A", kNo}, {L"B", kNo}}, L"", false},
        {"first sure answer", {{L"A", kNo}, {L"B", kSure}, {L"C", kSure}}, L"B", false},
        {"sure beats an earlier maybe", {{L"A", kUnsure}, {L"B", kSure}}, L"B", false},
        {"one maybe needs no header", {{L"A", kNo}, {L"B", kUnsure}}, L"B", false},
        {"header decides", {{L"Rar", kRarMagic}, {L"Zip", kPkMagic}, {L"Dir", kNo}}, L"Zip", true},
        {"still unsure: first registered", {{L"A", kUnsure}, {L"B", kUnsure}}, L"A", true},
        {"header rules both out", {{L"Rar", kRarMagic}, {L"7z", {ARCHIVER_MAYBE, 0, "7z"}}}, L"", true},
        {"a throwing factory is passed over", {{L"Bad", kThrows}, {L"Good", kSure}}, L"Good", false},
    };
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"photos.cbz", "PK\x03\x04 rest of a zip");
    for (const CWinnerCase& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh scope for each case keeps the factories of the previous row out of the choice.
        CRegistryScope registry;
        std::vector<std::shared_ptr<CScriptedFactory>> factories;
        for (const CFactoryLine& line : c.factories)
            factories.push_back(AddScripted(line));
        const CCountdownCanceller canceller;

        const auto archiver = CArchiverManager::GetInstance().CreateArchiver(nullptr, path, L"cbz", &canceller);

        if (c.winner.empty()) {
            EXPECT_EQ(archiver, nullptr);
        } else {
            ASSERT_NE(archiver, nullptr);
            ASSERT_NE(archiver->GetFactory(), nullptr);
            EXPECT_EQ(std::wstring(archiver->GetFactory()->GetName()), c.winner);
            // The caller's canceller becomes the parent of the new archiver, so a later stop by
            // the user can reach it.
            EXPECT_EQ(archiver->GetParent(), &canceller);
        }
        EXPECT_EQ(AnyHeaderRead(factories), c.headerRead);
    }
}

// Two unsure factories force the second pass. Sizes 0, 2 and 5000 cover an empty file, one shorter
// than the limit and one beyond it.
TEST(ArchiverManagerTest, SecondPassGetsTheFirstBytesOfTheFile)
{
    fvt_test::CTempDir dir;
    const std::string big(5000, 'x');
    const std::string cases[] = {"", "PK", big};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        const std::wstring path = dir.WriteFile(L"file.bin", bytes);
        CRegistryScope registry;
        const auto first = AddScripted({L"A", kUnsure});
        const auto second = AddScripted({L"B", kUnsure});

        const auto archiver = CArchiverManager::GetInstance().CreateArchiver(nullptr, path, L"bin");

        ASSERT_NE(archiver, nullptr);
        EXPECT_EQ(std::wstring(archiver->GetFactory()->GetName()), L"A");
        // At most 2048 bytes are shown to a factory: a file of 2 bytes gives 2, and the one of
        // 5000 gives 2048.
        const int expected = static_cast<int>(std::min<size_t>(bytes.size(), 2048));
        EXPECT_EQ(first->m_headerLengths, (std::vector<int>{-1, expected}));
        EXPECT_EQ(second->m_headerLengths, (std::vector<int>{-1, expected}));
    }
}

// The desktop has no file to read, so the second pass cannot run. The first unsure factory wins,
// and the single -1 in its record shows that it was asked just once.
TEST(ArchiverManagerTest, UnsureFactoriesWithoutAPathTakeTheFirstUnread)
{
    CRegistryScope registry;
    const auto first = AddScripted({L"A", kUnsure});
    AddScripted({L"B", kUnsure});
    CItemIDList desktop;
    desktop.SetDesktop();

    const auto archiver = CArchiverManager::GetInstance().CreateArchiver(desktop, L"", L"");

    ASSERT_NE(archiver, nullptr);
    EXPECT_EQ(std::wstring(archiver->GetFactory()->GetName()), L"A");
    EXPECT_EQ(first->m_headerLengths, (std::vector<int>{-1}));
}

// Both factories have to be unsure, as otherwise the missing file would never be opened. The
// failure is thrown and not turned into "no archiver".
TEST(ArchiverManagerTest, UnreadableHeaderEndsTheCall)
{
    fvt_test::CTempDir dir;
    CRegistryScope registry;
    AddScripted({L"A", kUnsure});
    AddScripted({L"B", kUnsure});

    EXPECT_EQ(ThrownId([&] { CArchiverManager::GetInstance().CreateArchiver(nullptr, dir / L"missing.bin", L"bin"); }),
              IDS_FAILED_OPEN_FILE);
}

// A countdown of 0 stops at the first check. All three forms of CreateArchiver must look at the
// canceller before they ask a factory, which the empty record at the end proves for a factory that
// would have said yes.
TEST(ArchiverManagerTest, CancelledBeforeAnyFactoryIsAsked)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"a.zip", "PK");
    CRegistryScope registry;
    const auto factory = AddScripted({L"Zip", kSure});
    const CCountdownCanceller stopped(0);
    CArchiverManager& manager = CArchiverManager::GetInstance();

    EXPECT_EQ(ThrownId([&] { manager.CreateArchiver(nullptr, path, L"zip", &stopped); }), IDS_TERMINATED_BY_USER);
    EXPECT_EQ(ThrownId([&] { manager.CreateArchiver(ListOf(path), &stopped); }), IDS_TERMINATED_BY_USER);
    EXPECT_EQ(ThrownId([&] { manager.CreateArchiver(std::wstring(L"Zip"), &stopped); }), IDS_TERMINATED_BY_USER);
    EXPECT_TRUE(factory->m_headerLengths.empty());
}

// The extension is what follows the last dot, without the dot and in the file's own case:
// "Album.Photos.ZIP" gives "ZIP". The path is only searched for the file name, so the spelling of
// the folder before it does not matter.
TEST(ArchiverManagerTest, ListFormTakesPathAndExtensionFromTheList)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"Album.Photos.ZIP", "PK");
    CRegistryScope registry;
    const auto factory = AddScripted({L"Zip", kSure});

    const auto archiver = CArchiverManager::GetInstance().CreateArchiver(ListOf(path));

    ASSERT_NE(archiver, nullptr);
    EXPECT_EQ(factory->m_lastExtension, L"ZIP");
    EXPECT_TRUE(factory->m_lastHadList);
    EXPECT_NE(factory->m_lastPath.find(L"Album.Photos.ZIP"), std::wstring::npos);
}

// The computer folder exists only in the shell and has no path on disk. The factory is still
// asked, with empty texts, and may accept on the strength of the list alone.
TEST(ArchiverManagerTest, ListFormOfAVirtualFolderHasNoPath)
{
    CRegistryScope registry;
    const auto factory = AddScripted({L"Dir", kSure});
    CItemIDList drives;
    drives.SetComputer();

    ASSERT_NE(CArchiverManager::GetInstance().CreateArchiver(drives), nullptr);
    EXPECT_EQ(factory->m_lastPath, L"");
    EXPECT_EQ(factory->m_lastExtension, L"");
}

// Both factories refuse every file, yet "Dir" is made, so a lookup by name does not depend on what
// a factory supports. The match respects case, and an unknown name gives null, not an exception.
TEST(ArchiverManagerTest, ByNameMatchesExactly)
{
    CRegistryScope registry;
    AddScripted({L"Zip", kNo});
    AddScripted({L"Dir", kNo});
    const CCountdownCanceller canceller;
    CArchiverManager& manager = CArchiverManager::GetInstance();

    const auto archiver = manager.CreateArchiver(std::wstring(L"Dir"), &canceller);
    ASSERT_NE(archiver, nullptr);
    EXPECT_EQ(std::wstring(archiver->GetFactory()->GetName()), L"Dir");
    EXPECT_EQ(archiver->GetParent(), &canceller);
    EXPECT_EQ(manager.CreateArchiver(std::wstring(L"dir")), nullptr);
    EXPECT_EQ(manager.CreateArchiver(std::wstring(L"Rar5")), nullptr);
}

// The real folder factory is used here, with no client. It accepts a folder given as a list or as
// a bare path, and a plain file leaves the call with null.
TEST(ArchiverManagerTest, FolderFactoryTakesFoldersAndTheDesktop)
{
    fvt_test::CTempDir dir;
    const std::wstring file = dir.WriteFile(L"a.jpg", "x");
    CRegistryScope registry;
    CArchiverManager& manager = CArchiverManager::GetInstance();
    manager.AddFactory(std::make_shared<CArchiverFactoryDir>(nullptr));
    CItemIDList desktop;
    desktop.SetDesktop();

    EXPECT_NE(manager.CreateArchiver(ListOf(dir.Path().wstring())), nullptr);
    EXPECT_NE(manager.CreateArchiver(desktop), nullptr);
    EXPECT_NE(manager.CreateArchiver(nullptr, dir.Path().wstring(), L""), nullptr);
    EXPECT_EQ(manager.CreateArchiver(nullptr, file, L"jpg"), nullptr);
}

TEST(ArchiverManagerTest, ZipLikeFactoryWinsBeforeTheFolderFactory)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"photo.ZIP", "PK");
    CRegistryScope registry;
    CArchiverManager& manager = CArchiverManager::GetInstance();
    // The last field limits the script to the extension ZIP. This factory is registered ahead of
    // the folder factory, so its sure answer comes first.
    AddScripted({L"Zip", {ARCHIVER_SUPPORTED, ARCHIVER_SUPPORTED, "", false, L"ZIP"}});
    manager.AddFactory(std::make_shared<CArchiverFactoryDir>(nullptr));

    const auto archiver = manager.CreateArchiver(ListOf(path));

    ASSERT_NE(archiver, nullptr);
    EXPECT_EQ(std::wstring(archiver->GetFactory()->GetName()), L"Zip");
}
