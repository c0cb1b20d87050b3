#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

// One file type of a file dialog's filter: a description and its patterns
// joined by ";".
struct CFileDlgType
{
    std::wstring description;
    std::wstring pattern;
};

// Flags of BuildFileFilter.
enum FileFilterFlags : UINT {
    FILE_FILTER_ALL_TYPES = 1,  // first an entry with the patterns of every type
    FILE_FILTER_ALL_FILES = 2,  // last an entry for "*.*"
};

// A filter in the common dialog's format: pairs of NUL-terminated texts,
// "description (patterns)" and "patterns", ended by one more NUL.
std::wstring BuildFileFilter(UINT flags, const CFileDlgType* first, const CFileDlgType* last);

// The seven image types of the open dialog (JPEG, PNG, GIF, TIFF, BMP, ICO,
// HD Photo) with their string-table descriptions.
std::vector<CFileDlgType> GetImageFileDlgTypes();

// Prepares and runs the common open or save dialog over a path buffer of a
// fixed length; the default filter lists all files. The parameter block
// points into the record, which therefore is neither copied nor moved.
class CFileDlg
{
public:
    // maxPath: the buffer's length in characters, the NUL included.
    CFileDlg(bool open, size_t maxPath);
    CFileDlg(const CFileDlg&) = delete;
    CFileDlg& operator=(const CFileDlg&) = delete;

    // A text as long as the buffer or longer is cut to leave room for the NUL.
    void SetPath(const std::wstring& path);
    // The buffer up to its first NUL.
    std::wstring GetPath() const;
    void SetFilter(std::wstring filter);
    const std::wstring& GetFilter() const { return m_filter; }

    // Takes owner when no owner is set yet and runs the dialog: IDOK when the
    // user confirmed it, IDCANCEL otherwise; IDS_FAILED_SHOW_COMMON_COMBOBOX
    // with the dialog's error code when it failed.
    int Run(HWND owner);

    OPENFILENAMEW m_ofn{};
    bool m_open;

private:
    static constexpr size_t kTitleLength = 256;

    void Bind();

    wchar_t m_fileTitle[kTitleLength]{};
    std::vector<wchar_t> m_file;
    std::wstring m_filter;
};
