#pragma once

#include "document/Target.h"
#include "render/dx/DxDevice.h"

#include <windows.h>

namespace fvt {

class CTargetTextureRange;

// Makes the texture of the first target in [from, to) whose resized frame has
// none yet, as the page's draw would make it (the whole frame, when it fits
// the back buffer), and widens the range that releases it later. True when it
// made one: one upload per call, so that a key is not kept waiting behind a
// run of them. The draw after a page turn then finds its picture on the
// device: under Wine an upload costs 10-100 ms on a busy machine.
bool PrefetchPageTexture(const dx::DeviceHandle& device, SIZE backBuffer, const CTargets& targets, int from, int to,
                         CTargetTextureRange& range);

}  // namespace fvt
