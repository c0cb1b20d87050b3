#pragma once

#include "atl/AtlComPtr.h"
#include "shell/ItemIDList.h"

#include <shlobj.h>

#include <vector>

// Two one-level lists in the folder's own order: an empty list first, else
// the sign of the folder's CompareIDs on the name column; -2 when that fails.
int CompareItemIDs(IShellFolder* folder, const CItemIDListHandle& a, const CItemIDListHandle& b);

// Like CompareItemIDs, but a pair the folder cannot compare is ordered by its
// bytes, so that sorting and searching always see a consistent order.
int CompareItemIDsOrdered(IShellFolder* folder, const CItemIDListHandle& a, const CItemIDListHandle& b);

// Sorts the range in the folder's order (lists that compare equal may change places).
void SortItemIDLists(std::vector<CItemIDList>::iterator first, std::vector<CItemIDList>::iterator last,
                     ATL::CComPtr<IShellFolder> folder);
