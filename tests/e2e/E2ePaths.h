#pragma once

#include <string>

namespace e2e {

// The program file the build made, as Wine names it.
std::wstring ProgramFile();
// A folder the photo maker made ("photos", "archives", "broken"), or a file
// in it.
std::wstring PhotoPath(const std::wstring& name);
// Where a step's screenshot goes, in the build folder.
std::wstring ShotPath(const std::wstring& name);

}  // namespace e2e
