/*
 * Covers the database in memory: how a file's key is computed, how records are ordered, how
 * rotations combine, and how sorted lists and the dump behave. Records are handled through shared
 * pointers. Set stores the very pointer it is given and writes the combined orientation into that
 * record, so several tests compare pointers and look at their own record after the call.
 */
#include "document/Database.h"
#include "resources/strings/document.h"

#include "DatabaseTestSupport.h"
#include "foundation/Exception.h"
#include "foundation/StreamDigest.h"
#include "imaging/ImageStream.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using fvt::CData;
using fvt::CDataList;
using fvt::CDataPtr;
using database_test::Record;

// The pattern repeats every 251 bytes, so a sample that starts a byte too early or too late has
// other contents and another digest.
std::string Numbered(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// For 3001 bytes the start is (3001 - 1024) / 2 = 988 after integer division, the same as for
// 3000. Both files therefore have the same sample and key, and the size keeps them apart.
TEST(DataTest, KeyIsTheDigestOfTheMiddleSample)
{
    struct Case
    {
        size_t fileSize;
        size_t sampleStart;
        size_t sampleSize;
    };
    const Case cases[] = {
        {1000, 0, 1000},   // shorter than a sample: whole
        {1024, 0, 1024},   // exactly a sample: whole
        {3000, 988, 1024}, // (3000 - 1024) / 2
        {3001, 988, 1024},
    };
    fvt_test::CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileSize);
        const std::string bytes = Numbered(c.fileSize);
        const std::wstring path = dir.WriteFile(L"f" + std::to_wstring(c.fileSize), bytes);
        ATL::CComPtr<IStream> stream;
        CreateFileReadStream(stream, path);
        CData record;
        record.ComputeKey(stream);
        std::string expected;
        ComputeMd5(expected, bytes.substr(c.sampleStart, c.sampleSize));
        EXPECT_EQ(static_cast<INT64>(c.fileSize), record.m_size);
        EXPECT_EQ(expected, record.m_key);
        EXPECT_TRUE(record.IsValid());
        // The stream is left at the end of the sample, not rewound: 988 + 1024 = 2012 for the two
        // larger files.
        EXPECT_EQ(c.sampleStart + c.sampleSize, GetStreamPosition(stream));
    }
}

TEST(DataTest, EmptyFileGetsNoKeyAndCannotBeStored)
{
    fvt_test::CTempDir dir;
    ATL::CComPtr<IStream> stream;
    CreateFileReadStream(stream, dir.WriteFile(L"empty", ""));
    CData record;
    // ComputeKey has to clear an old key, or an empty file would go on carrying that of another.
    record.m_key = "stale";
    record.ComputeKey(stream);
    EXPECT_TRUE(record.m_key.empty());
    EXPECT_EQ(0, record.m_size);
    EXPECT_FALSE(record.IsValid());

    fvt::CDatabase db;
    // Looking up a record without key finds nothing and does not throw; storing one, below,
    // throws.
    EXPECT_EQ(nullptr, db.Find(record));
    const auto shared = std::make_shared<CData>(record);
    try {
        db.Set(shared, 6);
        FAIL() << "no error";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FILE_SIZE_ZERO, e.m_id);
        EXPECT_EQ(L"The file is empty", e.m_text);
    }
}

TEST(DataTest, RecordOrder)
{
    // Size first (signed), then unsigned bytes, a prefix before a longer key.
    const CDataPtr ordered[] = {
        Record(5, "\xFF"),
        Record(6, ""),
        Record(6, "\x01"),
        Record(6, std::string("\x01\x00", 2)),
        Record(6, "\x7F"),
        Record(6, "\x80"),
        Record(6, "\xFF"),
    };
    // Checked in both directions, so a pair that compares as equal fails too. The key with a zero
    // byte is built with an explicit length, because a plain literal would end at the zero and
    // equal its neighbour.
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(fvt::IsRecordBefore(*ordered[i], *ordered[i + 1]));
        EXPECT_FALSE(fvt::IsRecordBefore(*ordered[i + 1], *ordered[i]));
    }
    // Orientation plays no part in identity; size and key do.
    EXPECT_TRUE(Record(6, "a", 2)->IsSameFile(*Record(6, "a", 5)));
    EXPECT_FALSE(Record(6, "a")->IsSameFile(*Record(7, "a")));
}

TEST(DatabaseTest, RotationsCompose)
{
    fvt::CDatabase db;
    const auto record = Record(3000, "key");
    EXPECT_FALSE(db.Set(record, 1));  // nothing stored, nothing to store
    EXPECT_EQ(nullptr, db.Find(*record));

    // From here on an entry exists, so Set returns true even for 1 and 0, which leave the
    // orientation at 6.
    EXPECT_TRUE(db.Set(record, 6));
    // The lookup uses another object with the same size and key and still returns the stored
    // pointer.
    EXPECT_EQ(record, db.Find(*Record(3000, "key")));
    EXPECT_TRUE(db.Set(record, 1));  // 1 or 0 leave the orientation
    EXPECT_TRUE(db.Set(record, 0));
    EXPECT_EQ(6, db.Find(*record)->m_orientation);

    EXPECT_TRUE(db.Set(record, 8));  // 6 then 8: as stored
    // A quarter turn and its reverse cancel out. The caller's record is set back to 1 and its
    // entry is removed, since 1 is not worth storing.
    EXPECT_EQ(1, record->m_orientation);
    EXPECT_EQ(nullptr, db.Find(*record));
    EXPECT_TRUE(db.GetTable().empty());
}

TEST(DatabaseTest, IdenticalFilesShareTheirEntry)
{
    fvt::CDatabase db;
    const auto first = Record(100, "same");
    const auto copy = Record(100, "same");
    db.Set(first, 6);
    // The copy itself starts at 1, but the entry of its twin holds 6; two quarter turns make the
    // half turn, 3. The copy's pointer then takes the place of the first one in the table.
    db.Set(copy, 6);  // the copy is shown as its twin: 6 then 6
    EXPECT_EQ(3, copy->m_orientation);
    EXPECT_EQ(copy, db.Find(*first));
    EXPECT_EQ(1u, db.GetTable().size());
}

// There is no rollback: 30 and 10 are stored before the empty record throws, and 20 is not
// reached.
TEST(DatabaseTest, ListSetStopsAtTheFirstInvalidRecord)
{
    fvt::CDatabase db;
    const CDataList records = {Record(30, "c"), Record(10, "a"), Record(0, ""), Record(20, "b")};
    EXPECT_THROW(db.Set(records, 3), my::CException);
    EXPECT_NE(nullptr, db.Find(*records[0]));
    EXPECT_NE(nullptr, db.Find(*records[1]));
    EXPECT_EQ(nullptr, db.Find(*records[3]));

    // Stored last, yet found in the middle: the table is ordered by size.
    db.Set(CDataList{records[3]}, 2);
    const CDataList& table = db.GetTable();
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ(records[1], table[0]);
    EXPECT_EQ(records[3], table[1]);
    EXPECT_EQ(records[0], table[2]);
}

// Records without key gather at the end in order of arrival and are not checked for duplicates, so
// the list ends up as 10, 20, 30, 0, 0. A valid record is still inserted in front of them, and a
// second 20/b is refused although it is another object.
TEST(DatabaseTest, SortedRecordLists)
{
    CDataList list;
    const auto b = Record(20, "b");
    EXPECT_TRUE(fvt::InsertUniqueRecord(list, b));
    EXPECT_TRUE(fvt::InsertUniqueRecord(list, Record(10, "a")));
    const auto invalid = Record(0, "");
    EXPECT_TRUE(fvt::InsertUniqueRecord(list, invalid));  // appended
    EXPECT_TRUE(fvt::InsertUniqueRecord(list, Record(30, "c")));
    EXPECT_FALSE(fvt::InsertUniqueRecord(list, Record(20, "b")));
    EXPECT_TRUE(fvt::InsertUniqueRecord(list, Record(0, "")));
    ASSERT_EQ(5u, list.size());
    EXPECT_EQ(10, list[0]->m_size);
    EXPECT_EQ(b, list[1]);
    EXPECT_EQ(30, list[2]->m_size);
    EXPECT_EQ(invalid, list[3]);

    EXPECT_TRUE(fvt::ContainsRecord(list, Record(30, "c")));
    EXPECT_FALSE(fvt::ContainsRecord(list, Record(30, "d")));
    // The record is in the list, but one without key never counts as contained.
    EXPECT_FALSE(fvt::ContainsRecord(list, invalid));
}

TEST(DatabaseTest, Dump)
{
    fvt::CDatabase db;
    // The length is given because the key starts with a zero byte, which would otherwise end the
    // string.
    db.Set(Record(1000, std::string("\x00\x0F\xA0", 3)), 6);
    db.Set(Record(5, "\xFF"), 2);
    std::wostringstream out;
    // Level 1 indents the braces by four spaces and the records by eight. Records appear in table
    // order, so 5 precedes 1000, and a key is printed as two lowercase hex digits per byte.
    db.Dump(out, 1, L"fvt::CDatabase");
    EXPECT_EQ(L"    fvt::CDatabase {\n"
              L"        [CData] 5, ff, O:2\n"
              L"        [CData] 1000, 000fa0, O:6\n"
              L"    }\n",
              out.str());
    std::wostringstream plain;
    // With a null name and level 0 the bare fields are written, without class name, indentation or
    // line break.
    Record(7, "\x01")->Dump(plain, 0, nullptr);
    EXPECT_EQ(L"7, 01, O:1", plain.str());
}

}  // namespace
