#pragma once

#include <windows.h>

// The global resources hold texts that other parts of the program bring
// (" pixel" 176 with the margin notices, "rows" 216 with the main view's
// menu); until they are in the module, nothing can build the resources.
inline bool HasAllGlobalTexts()
{
    wchar_t text[8];
    return LoadStringW(GetModuleHandleW(nullptr), 176, text, 8) > 0 &&
           LoadStringW(GetModuleHandleW(nullptr), 216, text, 8) > 0;
}

#define SKIP_WITHOUT_GLOBAL_TEXTS()                                              \
    if (!HasAllGlobalTexts())                                                    \
    GTEST_SKIP() << "texts 176 and 216 are not in this build's string table"
