#include "foundation/StartupGlobals.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The foundation's start-up tables, which the data files' readers use.
class CAppGlobals : public ::testing::Environment
{
public:
    void SetUp() override { m_globals.emplace(std::initializer_list<CGlobalsStep>{kFoundationGlobals}); }
    void TearDown() override { m_globals.reset(); }

private:
    std::optional<CStartupGlobals> m_globals;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CAppGlobals);

}  // namespace
