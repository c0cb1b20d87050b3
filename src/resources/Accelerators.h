#pragma once

// The ids of Accelerators.rc.

// The default shortcut keys.
#define IDR_DEFAULT_KEYS 144
