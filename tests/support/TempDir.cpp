/*
 * Makes uniquely named folders for tests, removes them again, and writes and reads whole files in
 * binary. CTempFolderScope owns a CTempDir and points TMP at it, so a CTempDir made while a scope
 * lives lands inside the scope's folder and adds to its entry count.
 */
#include "support/TempDir.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fvt_test {

CTempDir::CTempDir()
{
    // One counter for the whole process, joined to the process id, keeps names apart between
    // threads and between test programs that run at once.
    static std::atomic<unsigned> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / (L"fotiva-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(counter++));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
        // An existing folder makes create_directory return false without an error, so the loop
        // tries the next number and only a real failure throws.
        if (ec)
            throw std::runtime_error("cannot create a temporary folder: " + ec.message());
    }
}

CTempDir::~CTempDir()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::wstring CTempDir::WriteFile(const std::wstring& name, const std::string& bytes) const
{
    const auto file = m_path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this check covers it too.
    if (!out)
        throw std::runtime_error("cannot write a test file");
    return file.wstring();
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring CTempDir::MakeLongFolder(size_t minLength) const
{
    std::filesystem::path folder = m_path;
    for (int level = 1; folder.wstring().size() < minLength; ++level)
        folder /= L"level " + std::to_wstring(level) + L" of a folder path longer than the old limit";
    std::filesystem::create_directories(folder);
    return folder.wstring();
}

CTempFolderScope::CTempFolderScope()
{
    wchar_t previous[MAX_PATH + 1] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"TMP", previous, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH)
        m_previous = previous;
    ::SetEnvironmentVariableW(L"TMP", m_dir.Path().c_str());
}

CTempFolderScope::~CTempFolderScope()
{
    ::SetEnvironmentVariableW(L"TMP", m_previous ? m_previous->c_str() : nullptr);
}

size_t CTempFolderScope::EntryCount() const
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(m_dir.Path()),
                                             std::filesystem::directory_iterator()));
}

}  // namespace fvt_test
