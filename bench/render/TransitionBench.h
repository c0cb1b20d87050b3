#pragma once

// Frames per second of each page transition at 1280 × 1024, composing two
// prepared pages; the process's exit code.
int RunTransitionBench();
