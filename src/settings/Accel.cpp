/*
 * Turns accelerator resources into lists of editable records and such lists back into Win32
 * tables. LoadResource copies the table's entries, wraps each in a record and names it from the
 * string table or a source list; CreateAcceleratorTable goes the other way. The list methods here
 * accept null records.
 */
#include "settings/Accel.h"

#include "atl/AtlModule.h"
#include "foundation/Exception.h"
#include "resources/strings/foundation.h"

#include <algorithm>

namespace {

constexpr BYTE kKeyFlagsMask = FVIRTKEY | FSHIFT | FCONTROL | FALT;

// Frees the loaded table on every way out.
class CAccelTableHolder
{
public:
    explicit CAccelTableHolder(HACCEL table) : m_table(table) {}
    ~CAccelTableHolder()
    {
        if (m_table)
            DestroyAcceleratorTable(m_table);
    }
    // A copy would destroy the same table a second time.
    CAccelTableHolder(const CAccelTableHolder&) = delete;
    CAccelTableHolder& operator=(const CAccelTableHolder&) = delete;

    HACCEL Get() const { return m_table; }

private:
    HACCEL m_table;
};

std::vector<ACCEL> CopyEntries(HACCEL table)
{
    // Without a buffer the call returns the number of entries; the second call's result then trims
    // the vector to what was really copied.
    const int count = CopyAcceleratorTableW(table, nullptr, 0);
    std::vector<ACCEL> entries(count > 0 ? count : 0);
    if (!entries.empty())
        entries.resize(std::max(0, CopyAcceleratorTableW(table, entries.data(), count)));
    return entries;
}

}  // namespace

void CAccel::Assign(const CAccel& other)
{
    m_menuPath = other.m_menuPath;
    m_description = other.m_description;
    m_index = other.m_index;
}

void CAccel::LoadCommandName()
{
    m_description.clear();
    // The command id doubles as string id. Without a newline, find returns npos, the largest
    // size_t, so min keeps the full length; "Open\nOpens a file" is cut to 4 characters.
    if (LoadResourceString(m_description, cmd, false))
        m_description.resize(std::min(m_description.size(), m_description.find(L'\n')));
}

bool CAccel::IsSameKey(const CAccel& other) const
{
    // Unlike operator==, this ignores command and texts, so records of two different commands can
    // match.
    return key == other.key && (fVirt & kKeyFlagsMask) == (other.fVirt & kKeyFlagsMask);
}

int CAccel::GetModifierIndex() const
{
    // Indexed by Ctrl | Alt << 1 | Shift << 2.
    static constexpr int kIndexes[] = {0, 1, 2, 4, 3, 5, 6, 7};
    const int bits = ((fVirt & FCONTROL) ? 1 : 0) | ((fVirt & FALT) ? 2 : 0) | ((fVirt & FSHIFT) ? 4 : 0);
    // Ctrl+Alt gives bits 3 and index 4, Shift alone bits 4 and index 3, which puts single
    // modifiers before pairs.
    return kIndexes[bits];
}

void CAccels::Assign(const CAccels& other)
{
    // Clearing first would otherwise destroy the records about to be copied.
    if (this == &other)
        return;
    clear();
    reserve(other.size());
    for (const CAccelPtr& accel : other)
        push_back(accel ? std::make_shared<CAccel>(*accel) : nullptr);
}

bool CAccels::operator==(const CAccels& other) const
{
    // Lists of different length are unequal, and a null record equals only another null.
    return std::equal(begin(), end(), other.begin(), other.end(),
                      [](const CAccelPtr& a, const CAccelPtr& b) { return a && b ? *a == *b : a == b; });
}

void CAccels::LoadResource(UINT id, const CAccels* source, bool loadDescriptions)
{
    // The list stays empty if loading throws. For the same reason source must be another list.
    clear();
    const CAccelTableHolder table(LoadAcceleratorsW(ATL::_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(id)));
    if (!table.Get())
        throw my::CException(IDS_RESOURCE_DATA_MISSING, LastErrorHresult(), L"ACCELERATORS", ToDecString(id));
    for (const ACCEL& entry : CopyEntries(table.Get())) {
        auto accel = std::make_shared<CAccel>(entry.fVirt, entry.key, entry.cmd);
        if (loadDescriptions)
            accel->LoadCommandName();
        // Names from source replace a description loaded just above.
        if (source) {
            if (const CAccel* named = source->FindCommand(accel->cmd))
                accel->Assign(*named);
        }
        push_back(std::move(accel));
    }
}

HACCEL CAccels::CreateAcceleratorTable() const
{
    std::vector<ACCEL> entries;
    entries.reserve(size());
    for (const CAccelPtr& accel : *this) {
        if (accel)
            entries.push_back({accel->fVirt, accel->key, accel->cmd});
    }
    // A list of nothing but null records also ends here.
    if (entries.empty())
        return nullptr;
    return ::CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
}

void CAccels::Renumber()
{
    // Null records still use up a position: with a null in the middle of three, the others get 0
    // and 2.
    for (size_t i = 0; i < size(); ++i) {
        if ((*this)[i])
            (*this)[i]->m_index = i;
    }
}

// The list keeps ownership of the record behind the returned pointer.
const CAccel* CAccels::FindCommand(WORD cmd) const
{
    for (const CAccelPtr& accel : *this) {
        if (accel && accel->cmd == cmd)
            return accel.get();
    }
    return nullptr;
}
