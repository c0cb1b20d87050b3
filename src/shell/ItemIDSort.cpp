/*
 * Sorts one-level item lists by their folder's own order, with a byte comparison as the fallback
 * for pairs the folder fails to compare, so the sort gets an answer for such pairs too.
 */
#include "shell/ItemIDSort.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsNullOrEmpty(const CItemIDListHandle& list)
{
    return list.IsNull() || list.IsEmpty();
}

int CompareBytes(const CItemIDListHandle& a, const CItemIDListHandle& b)
{
    const size_t sizeA = a.GetSize();
    const size_t sizeB = b.GetSize();
    // A null list has size 0 and skips memcmp. When the common bytes match, the shorter list goes
    // first.
    const int bytes = sizeA && sizeB ? std::memcmp(a.Get(), b.Get(), std::min(sizeA, sizeB)) : 0;
    if (bytes != 0)
        return bytes < 0 ? -1 : 1;
    return sizeA == sizeB ? 0 : (sizeA < sizeB ? -1 : 1);
}

}  // namespace

int CompareItemIDs(IShellFolder* folder, const CItemIDListHandle& a, const CItemIDListHandle& b)
{
    const bool emptyA = IsNullOrEmpty(a);
    const bool emptyB = IsNullOrEmpty(b);
    if (emptyA || emptyB)
        return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
    const HRESULT hr = folder->CompareIDs(0, a, b);
    if (FAILED(hr))
        return -2;
    // CompareIDs returns its signed result in the low 16 bits of the HRESULT. The cast restores
    // the sign: 0xFFFF becomes -1.
    const short code = static_cast<short>(HRESULT_CODE(hr));
    return code == 0 ? 0 : (code < 0 ? -1 : 1);
}

int CompareItemIDsOrdered(IShellFolder* folder, const CItemIDListHandle& a, const CItemIDListHandle& b)
{
    const int result = CompareItemIDs(folder, a, b);
    return result == -2 ? CompareBytes(a, b) : result;
}

void SortItemIDLists(std::vector<CItemIDList>::iterator first, std::vector<CItemIDList>::iterator last,
                     ATL::CComPtr<IShellFolder> folder)
{
    // The merge sort never leaves its range, even should the shell's order
    // not be transitive; an introsort may.
    std::stable_sort(first, last, [&folder](const CItemIDList& a, const CItemIDList& b) {
        return CompareItemIDsOrdered(folder, a, b) < 0;
    });
}
