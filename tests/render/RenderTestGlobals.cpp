#include "GpuFixture.h"

#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"
#include "render/dx/DxInit.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What start-up builds before the view exists, for the whole run: the
// foundation's tables, the imaging factory, the Direct3D object and the root
// settings. The device is made by the first test that needs it.
class CRenderGlobals : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_globals.emplace(std::initializer_list<CGlobalsStep>{kFoundationGlobals});
        wic::CreateImagingFactory();
        m_init.emplace(dx::INIT_D3D9);
        m_setting.emplace();
        m_settingScope.emplace(*m_setting);
    }
    void TearDown() override
    {
        fvt_test::CGpu::Drop();
        m_settingScope.reset();
        m_setting.reset();
        m_init.reset();
        wic::ReleaseImagingFactory();
        m_globals.reset();
    }

private:
    std::optional<CStartupGlobals> m_globals;
    std::optional<dx::CInit> m_init;
    std::optional<CSetting> m_setting;
    std::optional<CCurrentSettingScope> m_settingScope;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CRenderGlobals);

}  // namespace
