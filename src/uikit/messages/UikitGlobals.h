#pragma once

#include "foundation/StartupGlobals.h"

#include <string>

// The UI kit's start-up step; it follows the foundation's. It makes the
// program's message sink and loads the new-item text.
extern const CGlobalsStep kUikitGlobals;

// IDS_INSERT_NEW_ITEM "Insert new item", the bookmark dialog's placeholder for
// a new entry; IDS_INTERNAL_ERROR before the step has run.
const std::wstring& GetNewItemText();
