#include "commands/fixture/ProgramBed.h"

namespace {

// The program's start-up steps and the imaging factory (the global resources
// read pictures).
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new commands_test::CProgramGlobals);

}  // namespace
