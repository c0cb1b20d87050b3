/*
 * Provides the shell tests with scratch folders on drive Z:, one-byte files and id lists parsed
 * from paths.
 */
#include "ShellTestSupport.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

namespace shell_test {

CUnixTempDir::CUnixTempDir()
{
    static std::atomic<unsigned> counter{0};
    for (;;) {
        const std::filesystem::path candidate = L"Z:\\tmp\\fotiva-shell-" + std::to_wstring(::GetCurrentProcessId()) +
                                                L"-" + std::to_wstring(counter++);
        std::error_code ec;
        // With ec clear, false means that the name is already taken, so the loop tries the next
        // number. A real error is thrown instead, since retrying could go on forever.
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
        if (ec)
            throw std::runtime_error("cannot create a folder on drive Z: " + ec.message());
    }
}

CUnixTempDir::~CUnixTempDir()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void MakeFile(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "x";
}

CItemIDList ListOf(const std::filesystem::path& path)
{
    CItemIDList list;
    list.ParseDisplayNameOrThrow(path.wstring());
    return list;
}

}  // namespace shell_test
