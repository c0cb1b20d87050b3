#pragma once

#include "foundation/Lock.h"

#include <objidl.h>
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fvt {

// What the program remembers of one file, recognised by its content: its
// size and the MD5 digest of 1,024 bytes from its middle. Records are shared
// by the database, targets and tasks.
class CData
{
public:
    // Reads the sample from the stream and leaves it after the sample. An
    // empty stream leaves the key empty and the size as it was.
    void ComputeKey(IStream* stream);
    bool IsValid() const { return m_size > 0 && !m_key.empty(); }
    // Same size and key; the orientation is not compared.
    bool IsSameFile(const CData& other) const;
    bool HasOrientation() const { return m_orientation > 1; }
    // "[label] size, key in hexadecimal, O:orientation", indented by four
    // blanks a level; no line end.
    void Dump(std::wostream& out, int indent, const wchar_t* label) const;

    INT64 m_size = 0;
    std::string m_key;  // 16 raw digest bytes
    INT32 m_orientation = 1;  // 1 as stored, 2 to 8 as EXIF orientations
};

using CDataPtr = std::shared_ptr<CData>;
using CDataList = std::vector<CDataPtr>;

// Record order: ascending size, then the keys as unsigned bytes, a shorter
// key first when one is the start of the other.
bool IsRecordBefore(const CData& a, const CData& b);

// Lists kept in record order. An invalid record is appended at the end (true);
// a valid one is inserted unless a record of the same file is in the list.
bool InsertUniqueRecord(CDataList& list, const CDataPtr& record);
bool ContainsRecord(const CDataList& list, const CDataPtr& record);

// The process-wide table of files shown in an orientation other than 1,
// sorted in record order, one record per file. Find and Set may run on
// different threads; Load, Save and Clear only while nothing loads.
class CDatabase
{
public:
    CDatabase();

    // The stored record of the same file; null for an invalid record.
    CDataPtr Find(const CData& record);
    // Composes the orientation into each file's stored one, in list order. An
    // invalid record throws IDS_FILE_SIZE_ZERO; the records before it stay
    // applied.
    void Set(const CDataList& records, int orientation);
    // False when no record of the file is stored, none was before, and the
    // orientation is 1 or less.
    bool Set(const CDataPtr& record, int orientation);
    void Clear();
    void Dump(std::wostream& out, int indent, const wchar_t* label) const;

    // Load and Save live beside the file format (DatabaseFile.cpp).
    // Reads "db.dat"; on any error the table is empty and the error thrown.
    void Load(const std::wstring& path);
    // Writes through a temporary file. After a failed load of the same path
    // an empty table is not written (false); any other table is, after the
    // unreadable file was moved to its kept name ("db.dat.kept"), so that
    // the records it holds are never overwritten.
    bool Save(const std::wstring& path);

    // For the file format: the table, and a new one put in record order with
    // the records Set could not have stored dropped.
    const CDataList& GetTable() const { return m_table; }
    void ReplaceTable(CDataList records);

private:
    // Taken alone: nothing else is locked or called out to while it is held.
    CAutoCriticalSection m_lock;
    CDataList m_table;  // guarded by m_lock; Find runs on load workers
    // The file the last load failed on, until a save kept it aside.
    std::wstring m_failedPath;
};

// The process's one table: load tasks look records up in it from any thread.
CDatabase& GetDatabase();

}  // namespace fvt
