/*
 * Reads and writes the orientation table as a tagged binary file, and keeps an unreadable file
 * from being lost to a later save. CDatabase::Load and Save each create a short-lived CSerializer
 * that works on the database. A failed load leaves its path in m_failedPath, which Save checks
 * before it writes.
 */
#include "document/DatabaseFile.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/TempFileWrite.h"
#include "resources/strings/document.h"
#include "resources/strings/shell.h"

namespace fvt {

namespace {

constexpr WORD kTagTable = 0x8000;
constexpr WORD kTagRecord = 0x8001;
constexpr WORD kTagEmpty = 0;
// Every slot holds at least its tag.
constexpr ULONGLONG kMinSlotBytes = sizeof(WORD);

[[noreturn]] void ThrowUnknownClass(WORD tag)
{
    ThrowErrorText(IDS_UNKNOWN_CLASS_ID, UIntToWString(tag));
}

}  // namespace

std::string CSerializer::GetMagic() const
{
    return "fotiva_db";
}

CDataList CSerializer::ReadTable(const std::wstring& path)
{
    OpenRead(path);
    ReadHeader();
    if (m_version > kVersion1000)
        ThrowError(IDS_UNKNOWN_FILE_VERSION);
    WORD tag = 0;
    Read(tag);
    if (tag != kTagTable)
        ThrowUnknownClass(tag);
    const UINT32 count = ReadCount(kMinSlotBytes);
    CDataList records;
    for (UINT32 i = 0; i < count; ++i) {
        Read(tag);
        // An empty slot uses up one of the count but adds no record: a count of 3 with one empty
        // slot gives two records.
        if (tag == kTagEmpty)
            continue;
        if (tag != kTagRecord)
            ThrowUnknownClass(tag);
        auto record = std::make_shared<CData>();
        Read(record->m_size);
        Read(record->m_key);
        Read(record->m_orientation);
        records.push_back(std::move(record));
    }
    // Bytes left after the last counted slot mean that count and content disagree, so the whole
    // file is refused.
    if (!IsAtEnd())
        ThrowError(IDS_FILE_TOO_LARGE);
    return records;
}

void CSerializer::Load(const std::wstring& path)
{
    try {
        // Records gather in a local list, so a file that breaks off midway never leaves part of
        // its records in the table.
        CDataList records = ReadTable(path);
        Close();
        m_database.ReplaceTable(std::move(records));
    } catch (...) {
        Close();
        m_database.Clear();
        throw;
    }
}

void CSerializer::Save(const std::wstring& path)
{
    const CDataList& table = m_database.GetTable();
    // Set before WriteHeader, since an earlier read may have left another version in the member.
    m_version = kVersion1000;
    OpenMemoryWrite(true);
    WriteHeader();
    Write(kTagTable);
    Write(UINT32{SizeToDword(table.size())});
    for (const CDataPtr& record : table) {
        // A null still fills a slot, so the count written above stays true.
        if (!record) {
            Write(kTagEmpty);
            continue;
        }
        Write(kTagRecord);
        Write(record->m_size);
        Write(record->m_key);
        Write(record->m_orientation);
    }
    SaveMemoryThroughTempFile(path);
    Close();
}

void CDatabase::Load(const std::wstring& path)
{
    try {
        CSerializer(*this).Load(path);
        m_failedPath.clear();
    } catch (...) {
        // The serializer has already emptied the table; the path is noted so that Save can tell
        // this emptiness from a real one.
        m_failedPath = path;
        throw;
    }
}

bool CDatabase::Save(const std::wstring& path)
{
    // An empty file holds nothing to keep: it is written over, else every
    // start would ask about it again.
    if (!m_failedPath.empty() && IsSamePathNoCase(m_failedPath, path) && FileHoldsBytes(path)) {
        if (m_table.empty())
            return false;
        // The user's records in the unreadable file survive under the kept
        // name; the new table takes the file's place.
        KeepFileAsideOrThrow(path);
        // Reached only once the file is kept aside; if that throws, the path stays noted and the
        // next save tries again.
        m_failedPath.clear();
    }
    CSerializer(*this).Save(path);
    return true;
}

}  // namespace fvt
