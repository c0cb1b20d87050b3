#include "program/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The program's own readers check what the viewer left; they stand on the
// start-up steps the program builds, for the whole run.
class CE2eGlobals : public ::testing::Environment
{
public:
    void SetUp() override { BuildProgramGlobals(m_globals); }
    void TearDown() override { m_globals.reset(); }

private:
    std::optional<CStartupGlobals> m_globals;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CE2eGlobals);

}  // namespace
