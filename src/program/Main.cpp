#include "program/Entry.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand)
{
    return RunEntry(instance, commandLine, showCommand);
}
