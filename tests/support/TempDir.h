#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace fvt_test {

// A fresh folder under the test prefix's temporary folder, removed with
// everything in it when the object goes.
class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::wstring operator/(const std::wstring& name) const { return (m_path / name).wstring(); }

    // Writes bytes to a file below the folder, creating sub-folders.
    std::wstring WriteFile(const std::wstring& name, const std::string& bytes) const;
    // Makes nested folders of long names below this one until the deepest
    // one's path has at least minLength characters; its path.
    std::wstring MakeLongFolder(size_t minLength) const;

private:
    std::filesystem::path m_path;
};

// The whole file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);

// Points the process's temporary folder (TMP) at a fresh, empty folder for
// its life, so that a test can see what code leaves there.
class CTempFolderScope
{
public:
    CTempFolderScope();
    ~CTempFolderScope();
    CTempFolderScope(const CTempFolderScope&) = delete;
    CTempFolderScope& operator=(const CTempFolderScope&) = delete;

    // The files and folders in the folder now.
    size_t EntryCount() const;

private:
    CTempDir m_dir;
    std::optional<std::wstring> m_previous;
};

}  // namespace fvt_test
