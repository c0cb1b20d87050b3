#include "settings/NamedValueLists.h"
#include "support/ImagingGlobals.h"
#include "uikit/UikitGlobals.h"

namespace {

// The start-up steps the commands stand on and the imaging factory (the
// global resources read pictures).
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(
    new fvt_test::CImagingGlobals<kFoundationGlobals, kUikitGlobals, kSettingsGlobals>);

}  // namespace
