#pragma once

#include <cstddef>

// Gives every page of a committed block its memory now, for writing, before
// the block is filled: one call a megabyte where first writes would fault
// page by page (see the source for why that matters).
void PrefaultPages(void* base, size_t size);
