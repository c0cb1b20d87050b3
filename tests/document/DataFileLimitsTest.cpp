/*
 * Feeds the database and the folder cache files that are damaged, oversized or very large, and
 * puts a ceiling on the processor time spent on them. Damaged and oversized files must end in a
 * specific error. Large ones are built through the program's own Save, loaded, saved again and
 * compared byte for byte, so a lost or reordered entry shows up as a difference.
 */
#include "document/Database.h"
#include "document/FolderCache.h"
#include "resources/strings/document.h"
#include "resources/strings/foundation.h"
#include "resources/strings/settings.h"

#include "DatabaseTestSupport.h"
#include "archive/FileItem.h"
#include "settings/XmlDocument.h"
#include "support/ProcessorTime.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using database_test::Header;
using database_test::Record;
using database_test::U16;
using database_test::U32;
using fvt::CFolderCaches;

// A distinct 16-byte key per index.
std::string KeyOf(UINT32 index)
{
    // 4 bytes of index and 12 of filler make 16; the index alone keeps the keys apart.
    return U32(index) + std::string(12, '\x5A');
}

// The first file claims 2,147,483,647 slots with two bytes behind the count, the second a key of
// 0xFFFFFFF0 bytes with four present; both have to fail on the check against the bytes left. The
// third holds its whole 16-byte key but ends where the orientation should follow, so the checks
// pass and the read itself fails.
TEST(DataFileLimits, LyingCountsAndLengthsOfTheDatabaseAreItsErrors)
{
    const struct
    {
        const char* name;
        std::string bytes;
        UINT id;
        const wchar_t* text;  // checked when not null
    } cases[] = {
        {"count of two billion slots", Header(0x7FFFFFFF) + U16(0), IDS_TOO_MANY_OBJECTS, nullptr},
        // On a file of 4 GiB or more this allocated 4 GiB before reading.
        {"key length of 4 GiB", Header(1) + U16(0x8001) + std::string(8, '\x01') + U32(0xFFFFFFF0) + "abcd",
         IDS_TOO_MANY_OBJECTS, nullptr},
        {"slot cut short", Header(2) + U16(0x8001) + std::string(8, '\x01') + U32(16) + KeyOf(1),
         IDS_FAILED_READ_STREAM, L"Failed to read from stream - unexpected end of file"},
    };
    fvt_test::CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = dir.WriteFile(L"db.dat", c.bytes);
        fvt_test::ExpectWithinProcessorTime(20.0, [&] {
            fvt::CDatabase db;
            // Something to lose: a failed load has to leave the table empty, not with the earlier
            // record in it.
            db.Set(Record(77, KeyOf(77)), 3);
            try {
                db.Load(path);
                // Reached only if Load accepts the damaged file.
                ADD_FAILURE() << "no error";
            } catch (const my::CException& e) {
                EXPECT_EQ(c.id, e.m_id);
                if (c.text) {
                    EXPECT_EQ(c.text, e.m_text);
                }
            }
            EXPECT_TRUE(db.GetTable().empty());
        });
    }
}

TEST(DataFileLimits, ALargeDatabaseLoadsAndSavesByteForByte)
{
    // Five unbuffered stream calls per record made a million records take
    // half a minute.
    constexpr UINT32 kCount = 200000;
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"db.dat";
    {
        fvt::CDatabase db;
        // Sizes and keys are distinct, so no two records share an entry. The orientation cycles
        // through 2 to 8 (i = 6 gives 8, i = 7 gives 2 again) and avoids 1, for which Set would
        // store nothing and the count would fall short.
        for (UINT32 i = 0; i < kCount; ++i)
            db.Set(Record(1000 + i, KeyOf(i)), 2 + static_cast<int>(i % 7));
        ASSERT_TRUE(db.Save(path));
    }
    // Building the table is left out of the measurement; loading and the second save are in it.
    fvt_test::ExpectWithinProcessorTime(30.0, [&] {
        fvt::CDatabase loaded;
        loaded.Load(path);
        EXPECT_EQ(kCount, loaded.GetTable().size());
        const std::wstring again = dir / L"again.dat";
        ASSERT_TRUE(loaded.Save(again));
        EXPECT_EQ(fvt_test::ReadFileBytes(path), fvt_test::ReadFileBytes(again));
    });
}

// The padding alone is 64 * 1,048,576 + 1 = 67,108,865 bytes. It is plain white space between
// matching tags, so the XML is well formed and its size is the one reason to refuse it, which the
// error id confirms.
TEST(DataFileLimits, AFolderCacheAboveTheCeilingIsRefusedUnparsed)
{
    fvt_test::CTempDir dir;
    const std::string head = "<FotivaFolderCache><Version>1.0.0.0</Version><FolderCaches>";
    const std::string tail = "</FolderCaches></FotivaFolderCache>";
    const std::wstring path =
        dir.WriteFile(L"FolderCache64.config", head + std::string((64u << 20) + 1, ' ') + tail);
    fvt_test::ExpectWithinProcessorTime(20.0, [&] {
        CFolderCaches cache;
        CXmlDocument doc;
        DWORD version = 0;
        EXPECT_FALSE(cache.Load(doc, path, version));
        EXPECT_EQ(doc.m_err.m_id, IDS_XML_DOCUMENT_TOO_LARGE) << doc.m_err.m_text;
    });
}

TEST(DataFileLimits, ALargeFolderCacheLoadsAndSavesByteForByte)
{
    // Each date compiled 28 expressions: 20,000 entries took 40 seconds.
    constexpr int kCount = 20000;
    fvt_test::CTempDir dir;
    const std::wstring path = dir / CFolderCaches::GetFileName();
    {
        CFolderCaches cache;
        // The name holds <, > and &, characters that XML has to escape, so the byte comparison
        // covers escaping and unescaping too.
        CFileItem chosen;
        chosen.SetName(L"title <01> & more.jpg");
        // Path, date and number all vary with i, so no entry can be served by the result for
        // another one.
        for (int i = 0; i < kCount; ++i)
            cache.Put(L"::/Z:\\/photos/" + std::to_wstring(i), chosen, FILETIME{0x12345678u + i, 0x01D9A000u}, i);
        CXmlDocument doc;
        ASSERT_TRUE(cache.Save(doc, path)) << doc.m_err.m_text;
    }
    fvt_test::ExpectWithinProcessorTime(60.0, [&] {
        CFolderCaches loaded;
        CXmlDocument doc;
        DWORD version = 0;
        ASSERT_TRUE(loaded.Load(doc, path, version)) << doc.m_err.m_text;
        EXPECT_EQ(static_cast<size_t>(kCount), loaded.GetCount());
        const std::wstring again = dir / L"again.config";
        // A separate document for saving, so nothing left over from loading can end up in the
        // second file.
        CXmlDocument saveDoc;
        ASSERT_TRUE(loaded.Save(saveDoc, again)) << saveDoc.m_err.m_text;
        EXPECT_EQ(fvt_test::ReadFileBytes(path), fvt_test::ReadFileBytes(again));
    });
}

}  // namespace
