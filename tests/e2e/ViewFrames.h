#pragma once

#include "UserSession.h"

#include <gtest/gtest.h>

namespace e2e {

// Reads the view back as fast as it can from the frame's first showing
// until the photos show: no picture may be all black, and the first one
// shows the view's background.
::testing::AssertionResult StartUpFramesAreDrawn(CUserSession& session);

// Shows a notice over the view (the loupe's rate) and reads the screen
// under it until it is gone: every picture shows each pixel as the notice
// or as the view under it, never darker.
::testing::AssertionResult NoticeFadesWithoutDarkening(CUserSession& session);

}  // namespace e2e
