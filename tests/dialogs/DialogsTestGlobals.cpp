#include "commands/fixture/ProgramBed.h"

namespace {

// The program's start-up steps and the imaging factory, for the tests that
// run the dialogs from the real commands over the program's bed.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new commands_test::CProgramGlobals);

}  // namespace
