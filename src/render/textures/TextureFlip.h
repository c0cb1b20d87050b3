#pragma once

namespace dx {

// Flip flags of the draws: 1 mirrors across, 2 mirrors up and down.
enum FlipFlags : int { FLIP_NONE = 0, FLIP_HORIZONTAL = 1, FLIP_VERTICAL = 2 };

}  // namespace dx
