#pragma once

#include <string>

// Where a help address of the program's resources leads: a URL or an
// absolute path as it stands, a bare name ("README.md") to the file beside
// the program, whatever the working folder is.
std::wstring ResolveHelpAddress(const std::wstring& address);

// Opens the resolved address with the shell. A file no program claims (a
// Markdown text on most systems) opens in Notepad; other failures throw as
// ShellExecuteOpen does.
void OpenHelpAddress(const std::wstring& address);
