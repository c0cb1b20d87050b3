#include "foundation/StartupGlobals.h"
#include "settings/NamedValueLists.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The start-up steps the settings stand on, for the whole run.
class CSettingsGlobals : public ::testing::Environment
{
public:
    void SetUp() override { m_globals.emplace(std::initializer_list<CGlobalsStep>{kFoundationGlobals, kSettingsGlobals}); }
    void TearDown() override { m_globals.reset(); }

private:
    std::optional<CStartupGlobals> m_globals;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CSettingsGlobals);

}  // namespace
