#pragma once

#include "UserSession.h"

#include <gtest/gtest.h>

namespace e2e {

// Reads the view back as fast as it can from the frame's first showing
// until the photos show: once the frame's first paint reached the screen no
// picture may be all black, and the first one shows the view's background.
::testing::AssertionResult StartUpFramesAreDrawn(CUserSession& session);

// Shows a notice over the view (the loupe's rate) and reads the screen
// under it until it is gone: every picture shows each pixel as the notice
// or as the view under it, never darker.
::testing::AssertionResult NoticeFadesWithoutDarkening(CUserSession& session);

// Makes the frame a step larger, as one step of a dragged edge: the view
// shows the photos in the whole new area at once, and no picture after it
// shows the loading animation again (what was loaded stays shown).
::testing::AssertionResult ResizeStepIsDrawn(CUserSession& session);

// Switches to full screen: the first picture of the view in the new size
// shows the photos where they settle, neither stretched nor cut, and none
// after it shows the loading animation.
::testing::AssertionResult FullScreenFirstFrameIsDrawn(CUserSession& session);

}  // namespace e2e
