#include "program/Entry.h"

// The run parses the whole line, the program's path first, not the tail
// wWinMain is given.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    return RunEntry(instance, ::GetCommandLineW(), showCommand);
}
