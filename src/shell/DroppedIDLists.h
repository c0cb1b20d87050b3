#pragma once

#include "shell/ItemIDList.h"

#include <objidl.h>

#include <vector>

// The absolute lists of a dropped "Shell IDList Array", in the block's order
// or, when sort is set, in the desktop's order. The output is cleared first; a
// null data object leaves it empty. Throws IDS_FAILED_GET_DATA when the object
// has no such data, IDS_FAILED_GET_PATHS when the block holds no list or
// cannot be read.
void ReadDroppedIDLists(IDataObject* data, std::vector<CItemIDList>& lists, bool sort);
