#include "commands/fixture/ProgramBed.h"

namespace {

// The program's start-up steps and the imaging factory: the frame test
// builds the whole program, the other dialogs read the application record.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new commands_test::CProgramGlobals);

}  // namespace
