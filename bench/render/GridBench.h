#pragma once

// Frames per second of a page of count thumbnails with selection marks,
// drawn through the whole renderer tree at 1280 x 1024 on a real device.
// Returns the program's exit code.
int RunGridBench(int count);
