#pragma once

#include "support/HiddenWindow.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace fvt_test {

// Pumps until a message posted now has been handled, so that every message
// posted or sent to this thread before it has arrived.
inline void Settle()
{
    bool done = false;
    CHiddenWindow marker([&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        done = done || msg == WM_APP;
        return false;
    });
    ::PostMessageW(marker.Handle(), WM_APP, 0, 0);
    ASSERT_TRUE(PollUntil([&] { return done; }));
}

}  // namespace fvt_test
