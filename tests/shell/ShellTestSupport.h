#pragma once

#include "shell/ItemIDList.h"
#include "support/ThrownId.h"

#include <filesystem>
#include <string>

namespace shell_test {

// A fresh folder on drive Z: (the Linux root), removed with its contents.
class CUnixTempDir
{
public:
    CUnixTempDir();
    ~CUnixTempDir();
    CUnixTempDir(const CUnixTempDir&) = delete;
    CUnixTempDir& operator=(const CUnixTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void MakeFile(const std::filesystem::path& path);
// The absolute list of an existing path, parsed by the desktop.
CItemIDList ListOf(const std::filesystem::path& path);

using fvt_test::ThrownId;

}  // namespace shell_test
