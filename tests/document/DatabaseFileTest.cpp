/*
 * Pins down the database file format and the rules for replacing the file. Expected files are put
 * together by hand from little byte helpers, then compared with what Save writes or handed to
 * Load. Broken input has to raise a specific error and leave the table empty. The last tests
 * follow Save on disk: when it leaves a file alone, when it sets the old one aside, and what
 * remains after a write that fails.
 */
#include "document/Database.h"
#include "resources/strings/document.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

#include "DatabaseTestSupport.h"
#include "foundation/Exception.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using fvt::CData;
using fvt::CDataPtr;
using database_test::Header;
using database_test::Record;
using database_test::U16;
using database_test::U32;
using database_test::U64;

// One record as stored: tag 0x8001, 8 bytes of file size, 4 bytes of key length, the key, 4 bytes
// of orientation. With a 16-byte key that is 2 + 8 + 4 + 16 + 4 = 34 bytes.
std::string Slot(INT64 size, const std::string& key, INT32 orientation)
{
    return U16(0x8001) + U64(static_cast<UINT64>(size)) + U32(static_cast<UINT32>(key.size())) + key +
           U32(static_cast<UINT32>(orientation));
}

// Chosen to sort A before B only when bytes compare as unsigned; as signed chars 0xEE is -18 and
// would come first.
const std::string kKeyA(16, '\x11');
const std::string kKeyB(16, '\xEE');

// Save writes in record order, whatever the order of the Set calls: 5000/A, 1000/B, 1000/A come
// out as 1000/A, 1000/B, 5000/A.
TEST(DatabaseFileTest, WrittenByteForByteAndReadBack)
{
    struct Case
    {
        const char* name;
        std::vector<CDataPtr> records;  // set in this order with their orientation
        std::string expected;
    };
    const Case cases[] = {
        {"empty", {}, Header(0)},
        {"one record", {Record(1000, kKeyA, 6)}, Header(1) + Slot(1000, kKeyA, 6)},
        {"many, written in record order",
         {Record(5000, kKeyA, 8), Record(1000, kKeyB, 3), Record(1000, kKeyA, 2)},
         Header(3) + Slot(1000, kKeyA, 2) + Slot(1000, kKeyB, 3) + Slot(5000, kKeyA, 8)},
    };
    fvt_test::CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fvt::CDatabase db;
        // A fresh record is passed because Set composes the rotation with what the record already
        // has and writes the result back into it. Handing over the case's own record, which
        // carries 6, would turn 6 into 3.
        for (const CDataPtr& record : c.records)
            db.Set(Record(record->m_size, record->m_key), record->m_orientation);
        const std::wstring path = dir / L"db.dat";
        EXPECT_TRUE(db.Save(path));
        EXPECT_EQ(c.expected, fvt_test::ReadFileBytes(path));

        fvt::CDatabase loaded;
        // Load replaces the table and does not merge into it, so this record must be gone
        // afterwards.
        loaded.Set(Record(77, "stale"), 2);
        loaded.Load(path);
        ASSERT_EQ(c.records.size(), loaded.GetTable().size());
        for (const CDataPtr& record : c.records)
            EXPECT_EQ(record->m_orientation, loaded.Find(*record)->m_orientation);
        EXPECT_EQ(nullptr, loaded.Find(*Record(77, "stale")));

        // Saving what was loaded has to reproduce the same bytes.
        const std::wstring again = dir / L"again.dat";
        loaded.Save(again);
        EXPECT_EQ(c.expected, fvt_test::ReadFileBytes(again));
    }
    // 9 bytes of magic, 4 of version, 2 of table tag and 4 of count.
    EXPECT_EQ(19u, Header(0).size());
    EXPECT_EQ(34u, Slot(1, kKeyA, 2).size());
}

// The cases follow the file from front to back: magic, version, table tag, count, record tag, key
// length, orientation, end of file. In the two tag errors the number is the tag found, in decimal:
// 0x8001 is 32769 and 0x8002 is 32770.
TEST(DatabaseFileTest, FormatErrors)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        UINT id;
        std::wstring text;  // checked when not empty
    };
    // A valid slot of 34 bytes to cut from. Its first 20 bytes end 6 bytes into the key, so the
    // length 16 exceeds what is left and the count error is raised. Without its last 2 bytes the
    // key is complete and half the orientation is missing, which is a read error. One byte added
    // after it is an error as well.
    const std::string one = Slot(1000, kKeyA, 6);
    const Case cases[] = {
        {"wrong magic", "fotiva_dx" + U32(0x01000000) + U16(0x8000) + U32(0), IDS_UNKNOWN_FILE_FORMAT,
         L"Unknown file format"},
        {"shorter than the magic", "foti", IDS_FAILED_READ_STREAM, L""},
        {"newer version", Header(0, 0x01000001), IDS_UNKNOWN_FILE_VERSION, L"Unknown file version"},
        {"table tag", "fotiva_db" + U32(0x01000000) + U16(0x8001) + U32(0), IDS_UNKNOWN_CLASS_ID,
         L"Unknown class ID\n\n32769"},
        {"record tag", Header(1) + U16(0x8002), IDS_UNKNOWN_CLASS_ID, L"Unknown class ID\n\n32770"},
        {"count above the file length", Header(1000), IDS_TOO_MANY_OBJECTS,
         L"Unknown file format (too many objects)"},
        {"key length above the file length", Header(1) + U16(0x8001) + U64(1000) + U32(4096), IDS_TOO_MANY_OBJECTS,
         L""},
        // A count or length is checked against the bytes left first.
        {"slot missing", Header(1), IDS_TOO_MANY_OBJECTS, L""},
        {"slot cut short", Header(1) + one.substr(0, 20), IDS_TOO_MANY_OBJECTS, L""},
        {"orientation cut short", Header(1) + one.substr(0, one.size() - 2), IDS_FAILED_READ_STREAM,
         L"Failed to read from stream - unexpected end of file"},
        {"trailing byte", Header(1) + one + "x", IDS_FILE_TOO_LARGE, L"The file is too large"},
    };
    fvt_test::CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = dir.WriteFile(L"db.dat", c.bytes);
        fvt::CDatabase db;
        // Present before the failing load and expected to be gone after it.
        db.Set(Record(77, "kept?"), 2);
        try {
            db.Load(path);
            ADD_FAILURE() << "no error";
        } catch (const my::CException& e) {
            EXPECT_EQ(c.id, e.m_id);
            if (!c.text.empty()) {
                EXPECT_EQ(c.text, e.m_text);
            }
        }
        EXPECT_TRUE(db.GetTable().empty());
    }
}

// A lower version number is accepted, unlike a higher one. A tag of 0 is an empty slot: two bytes
// with nothing behind them, which use up one of the three counted slots and add no record.
TEST(DatabaseFileTest, OlderVersionsAndEmptySlotsAreRead)
{
    fvt_test::CTempDir dir;
    const std::wstring path =
        dir.WriteFile(L"db.dat", Header(3, 0x00090000) + U16(0) + Slot(1000, kKeyA, 6) + U16(0));
    fvt::CDatabase db;
    db.Load(path);
    ASSERT_EQ(1u, db.GetTable().size());
    EXPECT_EQ(6, db.Find(*Record(1000, kKeyA))->m_orientation);
}

// Three of the six slots drop out: the second 9000/B, the one without a key and the one with
// orientation 1. What is left must be sorted as 1000/B, 4000/A, 9000/B, or the lookups could miss
// records.
TEST(DatabaseFileTest, DisorderedFileIsStillSearchedCorrectly)
{
    // Out of order, a file twice, a record without key and one shown as stored.
    const std::string bytes = Header(6) + Slot(9000, kKeyB, 5) + Slot(1000, kKeyB, 3) + Slot(9000, kKeyB, 7) +
                              Slot(0, "", 6) + Slot(1000, kKeyA, 1) + Slot(4000, kKeyA, 8);
    fvt_test::CTempDir dir;
    fvt::CDatabase db;
    db.Load(dir.WriteFile(L"db.dat", bytes));
    const fvt::CDataList& table = db.GetTable();
    ASSERT_EQ(3u, table.size());
    // Strictly before, so equal neighbours fail as well.
    for (size_t i = 0; i + 1 < table.size(); ++i)
        EXPECT_TRUE(fvt::IsRecordBefore(*table[i], *table[i + 1])) << i;
    EXPECT_EQ(3, db.Find(*Record(1000, kKeyB))->m_orientation);
    EXPECT_EQ(8, db.Find(*Record(4000, kKeyA))->m_orientation);
    EXPECT_EQ(5, db.Find(*Record(9000, kKeyB))->m_orientation);  // the first of the two
    EXPECT_EQ(nullptr, db.Find(*Record(1000, kKeyA)));
    // Set keeps one entry per file.
    db.Set(Record(9000, kKeyB), 6);
    // The record was found and its entry reused, not added as a fourth.
    EXPECT_EQ(3u, db.GetTable().size());
}

// The user continued past a file that failed to load: quitting without a
// change leaves it alone; after a rotation it is moved to its kept name and
// the new table takes its place.
TEST(DatabaseFileTest, AFileThatFailedToLoadIsKeptBeforeTheFirstSave)
{
    // The first file is intact but has a higher version; the second promises two slots and holds
    // one plus a stray byte. Either way the user's old file must survive byte for byte.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"newer version", Header(1, 0x02000000) + Slot(1000, kKeyA, 6)},
        {"damaged", Header(2) + Slot(1000, kKeyA, 6) + "\x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fvt_test::CTempDir dir;
        const std::wstring path = dir.WriteFile(L"db.dat", c.bytes);
        fvt::CDatabase db;
        EXPECT_THROW(db.Load(path), my::CException);
        // False means that nothing was written: the load failed and the table has not changed
        // since.
        EXPECT_FALSE(db.Save(path));
        EXPECT_EQ(c.bytes, fvt_test::ReadFileBytes(path));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / L"db.dat.kept"));

        // This change is what entitles the next Save to replace the file.
        db.Set(Record(2000, kKeyB), 3);
        EXPECT_TRUE(db.Save(path));
        EXPECT_EQ(c.bytes, fvt_test::ReadFileBytes(dir / L"db.dat.kept"));
        fvt::CDatabase reread;
        reread.Load(path);
        EXPECT_EQ(3, reread.Find(*Record(2000, kKeyB))->m_orientation);

        // Saved once, the file is the program's own again: the kept copy
        // stays as it is.
        db.Set(Record(3000, kKeyA), 6);
        // If this second Save set the file aside again, the program's own table would overwrite
        // the user's kept copy.
        EXPECT_TRUE(db.Save(path));
        EXPECT_EQ(c.bytes, fvt_test::ReadFileBytes(dir / L"db.dat.kept"));
    }
}

TEST(DatabaseFileTest, SaveGoesThroughATemporaryFile)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"db.dat", "old contents");
    fvt::CDatabase db;
    db.Set(Record(1000, kKeyA), 6);
    EXPECT_TRUE(db.Save(path));
    EXPECT_EQ(Header(1) + Slot(1000, kKeyA, 6), fvt_test::ReadFileBytes(path));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / L"db.dat.tmp"));

    // A place that cannot take the file keeps what it had, and no temporary
    // file stays behind.
    const std::wstring folder = dir / L"folder";
    // A folder in the place of the target cannot be replaced by a file, so the write fails at its
    // destination.
    std::filesystem::create_directory(folder);
    try {
        db.Save(folder);
        ADD_FAILURE() << "no error";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_WRITE_FILE, e.m_id);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The temporary file is named after the target with .tmp added and lies beside it, so this is
    // where a leftover would be.
    EXPECT_FALSE(std::filesystem::exists(folder + L".tmp"));

    // Here the parent folder does not exist, and the error is the same one.
    try {
        db.Save(dir / L"missing\\db.dat");
        ADD_FAILURE() << "no error";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_WRITE_FILE, e.m_id);
    }
}

}  // namespace
