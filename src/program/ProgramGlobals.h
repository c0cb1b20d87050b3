#pragma once

#include "foundation/StartupGlobals.h"

#include <optional>

// Builds the program's start-up globals: every library's step, in the order
// the libraries link (the lowest first).
void BuildProgramGlobals(std::optional<CStartupGlobals>& globals);
