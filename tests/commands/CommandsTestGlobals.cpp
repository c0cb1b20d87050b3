#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"
#include "settings/NamedValueLists.h"
#include "uikit/UikitGlobals.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The start-up steps the commands stand on and the imaging factory (the
// global resources read pictures), for the whole run.
class CCommandsGlobals : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_globals.emplace(std::initializer_list<CGlobalsStep>{kFoundationGlobals, kUikitGlobals, kSettingsGlobals});
        wic::CreateImagingFactory();
    }
    void TearDown() override
    {
        wic::ReleaseImagingFactory();
        m_globals.reset();
    }

private:
    std::optional<CStartupGlobals> m_globals;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CCommandsGlobals);

}  // namespace
