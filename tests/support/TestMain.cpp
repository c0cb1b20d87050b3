#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

// Every test program runs its tests on one OLE apartment thread, as the
// program's user-interface thread does.
int wmain(int argc, wchar_t** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (FAILED(::OleInitialize(nullptr)))
        return 2;
    const int result = RUN_ALL_TESTS();
    ::OleUninitialize();
    return result;
}
