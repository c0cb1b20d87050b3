/*
 * Walks, compares, copies and joins shell item identifier lists: runs of records that begin with a
 * two-byte count covering the record itself, closed by a count of zero. CItemIDListHandle reads a
 * list, and its NextItem and GetLastItem point into that same block; CItemIDList holds a block and
 * releases it with CoTaskMemFree. Assign, AssignBytes and the clones build their block through
 * CopyPrefix, and the comparisons go through ItemsMatch. The walks stop at a zero count and know
 * no block size, so a list must be properly terminated before it gets here.
 */
#include "shell/ItemIDList.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"

#include <cstring>

namespace {

// Item records carry no alignment guarantee, so counts are read bytewise.
USHORT CountAt(const void* item) noexcept
{
    USHORT count;
    std::memcpy(&count, item, sizeof(count));
    return count;
}

const BYTE* Advance(const void* item) noexcept
{
    return static_cast<const BYTE*>(item) + CountAt(item);
}

// The terminator is not part of the sum; callers that need the full size add its two bytes.
size_t SumCounts(const void* item) noexcept
{
    size_t sum = 0;
    for (USHORT count; (count = CountAt(item)) != 0; item = Advance(item))
        sum += count;
    return sum;
}

LPITEMIDLIST AllocateZeroed(size_t bytes)
{
    void* block = ::CoTaskMemAlloc(bytes);
    if (!block)
        ThrowError(IDS_FAILED_SHELL_ALLOC);
    std::memset(block, 0, bytes);
    return static_cast<LPITEMIDLIST>(block);
}

// A new block with the first n bytes of source; the zero fill terminates it.
CItemIDList CopyPrefix(const void* source, size_t bytes)
{
    LPITEMIDLIST block = AllocateZeroed(bytes + sizeof(USHORT));
    std::memcpy(block, source, bytes);
    return CItemIDList(block);
}

// On a terminator the count is 0, and the clone is an empty list, not a null one.
CItemIDList CloneItemAt(const void* item)
{
    return CopyPrefix(item, CountAt(item));
}

// Equal ids never allocate: the shell is asked only when the bytes differ.
bool ItemsMatch(const void* a, const void* b, CItemIDList* cloneA = nullptr, CItemIDList* cloneB = nullptr)
{
    // Items of different length are unequal without asking the shell. The clones are handed out
    // only if the lengths agree and the bytes differ; otherwise the caller's lists stay untouched.
    const USHORT count = CountAt(a);
    if (count != CountAt(b))
        return false;
    if (count == 0 || std::memcmp(a, b, count) == 0)
        return true;
    CItemIDList first = CloneItemAt(a);
    CItemIDList second = CloneItemAt(b);
    const bool same = ::ILIsEqual(first, second) != FALSE;
    if (cloneA)
        *cloneA = std::move(first);
    if (cloneB)
        *cloneB = std::move(second);
    return same;
}

// The count's own bytes are written too, low byte first: a three-byte item holding 1F gives
// "03001F".
void AppendHex(std::wstring& text, const void* item)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    const BYTE* bytes = static_cast<const BYTE*>(item);
    for (USHORT i = 0, count = CountAt(item); i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
}

}  // namespace

bool CItemIDListHandle::IsSingleItem() const noexcept
{
    // Without the middle test an empty list would pass, since Advance does not move past a zero
    // count.
    return m_pidl && CountAt(m_pidl) != 0 && CountAt(Advance(m_pidl)) == 0;
}

LPITEMIDLIST CItemIDListHandle::NextItem() const noexcept
{
    if (!m_pidl || CountAt(m_pidl) == 0)
        return nullptr;
    // From the last item this is the address of the terminator, not null; the call after that
    // returns null.
    return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(Advance(m_pidl)));
}

UINT CItemIDListHandle::GetItemCount() const noexcept
{
    UINT items = 0;
    if (m_pidl) {
        for (const void* item = m_pidl; CountAt(item) != 0; item = Advance(item))
            ++items;
    }
    return items;
}

LPITEMIDLIST CItemIDListHandle::GetLastItem() const noexcept
{
    if (!m_pidl || CountAt(m_pidl) == 0)
        return nullptr;
    const void* last = m_pidl;
    // last trails one record behind item, so it rests on the final record when item meets the
    // terminator.
    for (const void* item = Advance(last); CountAt(item) != 0; item = Advance(item))
        last = item;
    return static_cast<LPITEMIDLIST>(const_cast<void*>(last));
}

size_t CItemIDListHandle::GetSize() const noexcept
{
    // Items of 20 and 30 bytes give 52, an empty list gives 2 and a null one 0.
    return m_pidl ? SumCounts(m_pidl) + sizeof(USHORT) : 0;
}

size_t CItemIDListHandle::GetParentSize() const noexcept
{
    LPITEMIDLIST last = GetLastItem();
    // The distance to the last item is the size of all before it: 20 for items of 20 and 30 bytes.
    // A single item gives 0, for which CopyParent returns a null list.
    return last ? static_cast<size_t>(reinterpret_cast<BYTE*>(last) - reinterpret_cast<BYTE*>(m_pidl)) : 0;
}

CItemIDList CItemIDListHandle::CloneFirstItem() const
{
    return m_pidl ? CloneItemAt(m_pidl) : CItemIDList();
}

CItemIDList CItemIDListHandle::CopyParent() const
{
    const size_t parentSize = GetParentSize();
    if (parentSize == 0)
        return CItemIDList();
    SizeToInt(parentSize);
    return CopyPrefix(m_pidl, parentSize);
}

bool CItemIDListHandle::IsSameItem(const CItemIDListHandle& other) const
{
    // Two null lists count as the same; a null and a non-null one do not.
    if (!m_pidl || !other.m_pidl)
        return m_pidl == other.m_pidl;
    return ItemsMatch(m_pidl, other.m_pidl);
}

bool CItemIDListHandle::IsSameItem(const CItemIDListHandle& other, CItemIDList& firstClone,
                                   CItemIDList& secondClone) const
{
    if (!m_pidl || !other.m_pidl)
        return m_pidl == other.m_pidl;
    return ItemsMatch(m_pidl, other.m_pidl, &firstClone, &secondClone);
}

bool IsSameItem(const CItemIDListHandle& a, const CItemIDListHandle& b)
{
    return a.IsSameItem(b);
}

bool CItemIDListHandle::IsPrefixOf(const CItemIDListHandle& other) const
{
    if (!m_pidl || !other.m_pidl)
        return false;
    const void* p = m_pidl;
    const void* q = other.m_pidl;
    for (;; p = Advance(p), q = Advance(q)) {
        // Testing this list's end first makes a list a prefix of itself, and an empty list a
        // prefix of any non-null one.
        if (CountAt(p) == 0)
            return true;
        if (CountAt(q) == 0 || !ItemsMatch(p, q))
            return false;
    }
}

CItemIDList CItemIDListHandle::GetRelative(const CItemIDListHandle& ancestor) const
{
    if (!m_pidl || !ancestor.m_pidl)
        return CItemIDList();
    const void* p = m_pidl;
    for (const void* q = ancestor.m_pidl; CountAt(q) != 0; p = Advance(p), q = Advance(q)) {
        if (CountAt(p) == 0 || !ItemsMatch(p, q))
            return CItemIDList();
    }
    // If both lists are equal, p stands on the terminator and the result is an empty list, which
    // differs from the null list returned when the ancestor does not match.
    CItemIDList rest;
    rest.Assign(static_cast<LPCITEMIDLIST>(p));
    return rest;
}

std::wstring CItemIDListHandle::FormatCounts() const
{
    std::wstring text;
    if (m_pidl) {
        for (const void* item = m_pidl; CountAt(item) != 0; item = Advance(item))
            text += L"(" + ToDecString(CountAt(item)) + L")";
    }
    return text + L"(0)";
}

std::wstring CItemIDListHandle::FormatHex() const
{
    if (!m_pidl)
        return L"NULL";
    std::wstring text;
    for (const void* item = m_pidl; CountAt(item) != 0; item = Advance(item)) {
        if (item != m_pidl)
            text += L'/';
        AppendHex(text, item);
    }
    return text;
}

void CItemIDList::Attach(LPITEMIDLIST adopted) noexcept
{
    // Attaching the block already held must not free it.
    if (m_pidl != adopted)
        Free();
    m_pidl = adopted;
}

LPITEMIDLIST CItemIDList::Detach() noexcept
{
    LPITEMIDLIST held = m_pidl;
    m_pidl = nullptr;
    return held;
}

void CItemIDList::Free() noexcept
{
    if (m_pidl) {
        ::CoTaskMemFree(m_pidl);
        m_pidl = nullptr;
    }
}

void CItemIDList::Allocate(size_t bytes)
{
    // Freed first, so the list is null, not dangling, if the allocation throws.
    Free();
    m_pidl = AllocateZeroed(bytes);
}

void CItemIDList::SetEmpty()
{
    Allocate(sizeof(USHORT));
}

void CItemIDList::Assign(const CItemIDListHandle& other)
{
    // Covers assignment to itself as well as null to null.
    if (m_pidl == other.Get())
        return;
    if (other.IsNull()) {
        Free();
        return;
    }
    // Copied before the old block goes: the other list may lie inside it.
    const size_t bytes = SumCounts(other.Get());
    SizeToUlong(bytes + sizeof(USHORT));
    Attach(CopyPrefix(other.Get(), bytes).Detach());
}

// The byte count leaves out the terminator and must end on a record boundary, and the source must
// have that many readable bytes. CopyListAt establishes this with ListSizeAt.
void CItemIDList::AssignBytes(const CItemIDListHandle& other, size_t bytes)
{
    SizeToUlong(bytes);
    Attach(CopyPrefix(other.Get(), bytes).Detach());
}

CItemIDList CItemIDList::Combine(const CItemIDListHandle& other) const
{
    const size_t a = static_cast<size_t>(SizeToInt(GetSize()));
    const size_t b = static_cast<size_t>(SizeToInt(other.GetSize()));
    size_t total = a + b;
    if (total == 0)
        return CItemIDList();
    // Both sizes include a terminator and the result needs one. Lists of 22 and 32 bytes make 52,
    // the second copied to offset 20 over the first one's terminator.
    if (a > 0 && b > 0)
        total -= sizeof(USHORT);
    BYTE* block = static_cast<BYTE*>(::CoTaskMemAlloc(total));
    if (!block)
        return CItemIDList();
    size_t at = 0;
    if (a > 0) {
        std::memcpy(block, m_pidl, a);
        at = a - sizeof(USHORT);
    }
    if (b > 0)
        std::memcpy(block + at, other.Get(), b);
    return CItemIDList(reinterpret_cast<LPITEMIDLIST>(block));
}

// Combine finishes its new block before this list changes, so the argument may be this list or a
// part of it.
void CItemIDList::Append(const CItemIDListHandle& other)
{
    *this = Combine(other);
}

CItemIDList CItemIDList::PopLastItem()
{
    if (!m_pidl)
        return CItemIDList();
    // An empty list hands over its block as the result and becomes null itself.
    if (CountAt(m_pidl) == 0)
        return CItemIDList(Detach());
    LPITEMIDLIST last = GetLastItem();
    CItemIDList item = CloneItemAt(last);
    const USHORT terminator = 0;
    // Cuts the list in place, after the item was cloned from these bytes. With items of 20 and 30
    // bytes the zero goes to offset 20 and GetSize falls from 52 to 22; the block keeps its
    // allocated size.
    std::memcpy(last, &terminator, sizeof(terminator));
    return item;
}
