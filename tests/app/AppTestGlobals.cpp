#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What start-up builds before the global resources: the foundation's tables
// and the imaging factory their pictures are read with.
class CAppGlobals : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_globals.emplace(std::initializer_list<CGlobalsStep>{kFoundationGlobals});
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
    ::testing::AddGlobalTestEnvironment(new CAppGlobals);

}  // namespace
