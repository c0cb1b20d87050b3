#pragma once

#include <filesystem>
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

}  // namespace fvt_test
