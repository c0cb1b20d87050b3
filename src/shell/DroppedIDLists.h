#pragma once

#include "shell/ItemIDList.h"

#include <objidl.h>

#include <vector>

// The absolute lists of a dropped "Shell IDList Array", in the block's order
// or, when sort is set, in the desktop's order. The output is cleared first;
// a null data object leaves it empty. Throws 53703 when the object has no
// such data, 53704 when the block holds no list or cannot be read.
void ReadDroppedIDLists(IDataObject* data, std::vector<CItemIDList>& lists, bool sort);
