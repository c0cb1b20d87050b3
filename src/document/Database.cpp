/*
 * Keeps a sorted table of file orientations and looks files up by bisection. FindPosition gives
 * the place where a record stands or belongs, and IsHit tells which of the two it is; searches and
 * insertions go through that pair. Find and Set take the lock, while ReplaceTable restores the
 * order that bisection relies on for records that come from a file.
 */
#include "document/Database.h"

#include "foundation/ErrorGuard.h"
#include "foundation/StreamDigest.h"
#include "imaging/ImgInfo.h"
#include "resources/strings/document.h"

#include <algorithm>
#include <iomanip>

namespace fvt {

namespace {

constexpr size_t kSampleSize = 1024;

// Null is ruled out first, so sorting and comparing can dereference what is left. Orientation 1 is
// not storable: a file without a record already counts as 1.
bool IsStorable(const CDataPtr& record)
{
    return record && record->IsValid() && record->m_orientation >= 2 && record->m_orientation <= 8;
}

bool RecordPtrLess(const CDataPtr& a, const CDataPtr& b)
{
    return IsRecordBefore(*a, *b);
}

// Invalid records only ever stand at the end of a list, so the valid ones
// form a sorted prefix that can be bisected.
CDataList::const_iterator EndOfValid(const CDataList& list)
{
    return std::partition_point(list.begin(), list.end(), [](const CDataPtr& r) { return r->IsValid(); });
}

// The first record of the sorted prefix not before the given one.
CDataList::const_iterator FindPosition(const CDataList& list, const CData& record)
{
    return std::lower_bound(list.begin(), EndOfValid(list), record,
                            [](const CDataPtr& stored, const CData& r) { return IsRecordBefore(*stored, r); });
}

bool IsHit(const CDataList& list, CDataList::const_iterator it, const CData& record)
{
    // The position may be the end, the first invalid record or the next larger file, so each is
    // ruled out in turn.
    return it != list.end() && (*it)->IsValid() && (*it)->IsSameFile(record);
}

void WriteIndent(std::wostream& out, int indent)
{
    for (int i = 0; i < indent; ++i)
        out << L"    ";
}

}  // namespace

void CData::ComputeKey(IStream* stream)
{
    ComputeStreamDigest(m_key, m_size, stream, kSampleSize, DigestSampleAt::MIDDLE);
}

bool CData::IsSameFile(const CData& other) const
{
    return m_size == other.m_size && m_key == other.m_key;
}

void CData::Dump(std::wostream& out, int indent, const wchar_t* label) const
{
    WriteIndent(out, indent);
    if (label && *label)
        out << L"[" << label << L"] ";
    out << m_size << L", " << std::hex << std::setfill(L'0');
    // Going through unsigned char stops sign extension: where char is signed, the byte AB would
    // otherwise print as ffffffab.
    for (const char byte : m_key)
        out << std::setw(2) << static_cast<unsigned>(static_cast<unsigned char>(byte));
    // Base and fill stay set on the caller's stream, so both are put back before the orientation
    // is written.
    out << std::dec << std::setfill(L' ') << L", O:" << m_orientation;
}

bool IsRecordBefore(const CData& a, const CData& b)
{
    if (a.m_size != b.m_size)
        return a.m_size < b.m_size;
    // std::string compares its chars as unsigned bytes, a prefix first.
    return a.m_key.compare(b.m_key) < 0;
}

bool InsertUniqueRecord(CDataList& list, const CDataPtr& record)
{
    // Without a usable key there is nothing to compare, so repeats are let in; at the end they
    // leave the sorted prefix whole.
    if (!record->IsValid()) {
        list.push_back(record);
        return true;
    }
    const auto it = FindPosition(list, *record);
    if (IsHit(list, it, *record))
        return false;
    list.insert(it, record);
    return true;
}

bool ContainsRecord(const CDataList& list, const CDataPtr& record)
{
    return record->IsValid() && IsHit(list, FindPosition(list, *record), *record);
}

CDatabase::CDatabase() : m_lock(L"fvt::CDatabase") {}

CDataPtr CDatabase::Find(const CData& record)
{
    if (!record.IsValid())
        return nullptr;
    CAutoLock<CAutoCriticalSection> lock(m_lock);
    const auto it = FindPosition(m_table, record);
    // The shared pointer keeps the record alive even if the table drops it after the lock is
    // released.
    return IsHit(m_table, it, record) ? *it : nullptr;
}

void CDatabase::Set(const CDataList& records, int orientation)
{
    // Held over the whole list, so no Find sees it half applied. The inner Set takes the same lock
    // again, which therefore has to be re-entrant.
    CAutoLock<CAutoCriticalSection> lock(m_lock);
    for (const CDataPtr& record : records)
        Set(record, orientation);
}

bool CDatabase::Set(const CDataPtr& record, int orientation)
{
    CAutoLock<CAutoCriticalSection> lock(m_lock);
    if (!record->IsValid())
        ThrowError(IDS_FILE_SIZE_ZERO);
    // FindPosition returns a const iterator; its offset is turned into a mutable one, because the
    // slot may be assigned below.
    const auto it = m_table.begin() + (FindPosition(m_table, *record) - m_table.cbegin());
    if (IsHit(m_table, it, *record)) {
        // The orientation the record came with is ignored. It receives the composed value and
        // takes the stored record's place; if the composition comes to 1, the entry is erased
        // instead.
        record->m_orientation = ComposeOrientation((*it)->m_orientation, orientation);
        if (record->HasOrientation())
            *it = record;
        else
            m_table.erase(it);
        return true;
    }
    record->m_orientation = orientation;
    // Nothing was stored and nothing needs to be, so the table stays unchanged.
    if (!record->HasOrientation())
        return false;
    m_table.insert(it, record);
    return true;
}

void CDatabase::Clear()
{
    m_table.clear();
}

void CDatabase::Dump(std::wostream& out, int indent, const wchar_t* label) const
{
    WriteIndent(out, indent);
    out << (label ? label : L"") << L" {\n";
    for (const CDataPtr& record : m_table) {
        record->Dump(out, indent + 1, L"CData");
        out << L"\n";
    }
    WriteIndent(out, indent);
    out << L"}\n";
}

void CDatabase::ReplaceTable(CDataList records)
{
    // A file written by hand or by another program may be out of order or
    // repeat a file; bisection needs order and uniqueness.
    std::erase_if(records, [](const CDataPtr& r) { return !IsStorable(r); });
    // Sorting brings records of the same file together, which unique needs as it compares only
    // neighbours. Being stable, it lets the first in the file win: of orientations 6 and then 3
    // for one file, 6 stays.
    std::stable_sort(records.begin(), records.end(), RecordPtrLess);
    const auto last = std::unique(records.begin(), records.end(),
                                  [](const CDataPtr& a, const CDataPtr& b) { return a->IsSameFile(*b); });
    records.erase(last, records.end());
    m_table = std::move(records);
}

// First calls may come from several threads at once; the language constructs a local static only
// once.
CDatabase& GetDatabase()
{
    // Made on first use, so that no start-up order ties it to the settings.
    static CDatabase database;
    return database;
}

}  // namespace fvt
