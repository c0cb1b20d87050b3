// Holds a file open without sharing until told to let go, so that tests can
// list a folder with a file another process holds.
// Usage: archive_hold_file.exe PATH READY_EVENT QUIT_EVENT

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    const HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    const HANDLE quit = ::OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (!ready || !quit)
        return 4;
    ::SetEvent(ready);
    const DWORD waited = ::WaitForSingleObject(quit, 60000);
    ::CloseHandle(file);
    return waited == WAIT_OBJECT_0 ? 0 : 5;
}
