#include "support/ImagingGlobals.h"

namespace {

// What start-up builds before the document exists: the foundation's tables
// and the imaging factory (the orientation tests turn real pixels).
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new fvt_test::CImagingGlobals<kFoundationGlobals>);

}  // namespace
