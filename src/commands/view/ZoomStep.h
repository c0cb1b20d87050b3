#pragma once

namespace fvt {

// The direction of a zoom or loupe step: larger or smaller.
enum class ZoomStep { In, Out };

}  // namespace fvt
