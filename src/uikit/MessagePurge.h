#pragma once

// The purge lives in foundation, where the task threads use it too.
#include "foundation/MessagePurge.h"
