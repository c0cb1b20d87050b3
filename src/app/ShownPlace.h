#pragma once

#include "document/DocChangeEvent.h"

namespace fvt {

// What a bar made after the first open missed: the place the view shows, as
// the document's listeners heard of it. False when the view shows nothing.
bool GetShownPlaceChange(CDocChangeEvent& event);

}  // namespace fvt
