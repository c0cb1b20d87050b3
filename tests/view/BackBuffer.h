#pragma once

#include "render/DxDevice.h"
#include "support/Screenshot.h"
#include "view/MainView.h"

namespace view_test {

// The view's last frame, read from its back buffer: Wine shows a Direct3D
// child window black to a screen read-back.
fvt_test::CPixels ReadBackBuffer(const dx::DeviceHandle& device);

// The frame the view draws, read before it is presented: a presented back
// buffer is discarded. A device that answers lost refuses the present.
fvt_test::CPixels DrawWithoutPresent(fvt::CMainView& view);

}  // namespace view_test
