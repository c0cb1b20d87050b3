#pragma once

#include <windows.h>

#include <gtest/gtest.h>

// The global resources hold texts that other parts of the program bring
// (" pixel" 176 with the margin notices, "rows" 216 with the main view's
// menu). A build without them is broken: the tests that build the resources
// fail on it at once rather than run without them.
inline bool HasAllGlobalTexts()
{
    wchar_t text[8];
    return LoadStringW(GetModuleHandleW(nullptr), 176, text, 8) > 0 &&
           LoadStringW(GetModuleHandleW(nullptr), 216, text, 8) > 0;
}

#define ASSERT_GLOBAL_TEXTS() \
    ASSERT_TRUE(HasAllGlobalTexts()) << "texts 176 and 216 are not in this build's string table"
