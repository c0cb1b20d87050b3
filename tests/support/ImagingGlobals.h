#pragma once

#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace fvt_test {

// The imaging factory for a scope, where code under test loads pictures.
class CImagingFactoryScope
{
public:
    CImagingFactoryScope() { wic::CreateImagingFactory(); }
    ~CImagingFactoryScope() { wic::ReleaseImagingFactory(); }
    CImagingFactoryScope(const CImagingFactoryScope&) = delete;
    CImagingFactoryScope& operator=(const CImagingFactoryScope&) = delete;
};

// The start-up steps a test program stands on and the imaging factory, for
// the whole run.
template <const CGlobalsStep&... Steps>
class CImagingGlobals : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_globals.emplace(std::initializer_list<CGlobalsStep>{Steps...});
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

}  // namespace fvt_test
