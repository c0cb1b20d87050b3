#pragma once

#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace fvt_test {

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
