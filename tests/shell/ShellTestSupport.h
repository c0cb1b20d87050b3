#pragma once

#include "shell/ItemIDList.h"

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
// The message id of the my::CException the body throws (0 when none).
template <class TBody>
UINT ThrownId(TBody&& body);

}  // namespace shell_test

#include "foundation/Exception.h"

template <class TBody>
UINT shell_test::ThrownId(TBody&& body)
{
    try {
        body();
    } catch (const my::CException& e) {
        return e.m_id;
    }
    return 0;
}
