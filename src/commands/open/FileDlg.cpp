/*
 * Wraps the Windows common dialogs for opening or saving a file. The constructor fills the dialog
 * structure, SetPath and SetFilter prepare a run, Run shows the dialog, and GetPath reads the
 * result from the buffer that SetPath also fills. The structure holds raw pointers into this
 * object's own strings, so Bind has to run again whenever one of them may have moved.
 */
#include "commands/open/FileDlg.h"

#include "atl/AtlModule.h"
#include "foundation/Exception.h"
#include "foundation/ResString.h"
#include "imaging/ImageFileTypes.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <algorithm>

namespace {

constexpr int kImageTypeCount = 7;

constexpr DWORD kBaseFlags = OFN_EXPLORER | OFN_ENABLESIZING;

UINT_PTR CALLBACK NoHook(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

// An entry is two NUL-terminated strings, the shown text and the pattern: "PNG" with "*.png" gives
// "PNG (*.png)" and then "*.png".
void AppendEntry(std::wstring& filter, const std::wstring& description, const std::wstring& pattern)
{
    filter += description;
    filter += L" (";
    filter += pattern;
    filter += L')';
    filter += L'\0';
    filter += pattern;
    filter += L'\0';
}

}  // namespace

std::wstring BuildFileFilter(UINT flags, const CFileDlgType* first, const CFileDlgType* last)
{
    std::wstring filter;
    const bool hasTypes = first != last;
    // The combined entry comes first and joins the patterns, as in "*.jpg;*.png". An empty range
    // leaves it out, since its pattern would be empty.
    if ((flags & FILE_FILTER_ALL_TYPES) && hasTypes) {
        std::wstring all;
        for (const CFileDlgType* type = first; type != last; ++type) {
            if (type != first)
                all += L';';
            all += type->pattern;
        }
        AppendEntry(filter, LoadResourceText(IDS_ALL_TYPES), all);
    }
    for (const CFileDlgType* type = first; type != last; ++type)
        AppendEntry(filter, type->description, type->pattern);
    if (flags & FILE_FILTER_ALL_FILES)
        AppendEntry(filter, LoadResourceText(IDS_ALL_FILES), L"*.*");
    // The dialog finds the end of the list by an empty string, so this NUL is needed after the one
    // that closes the last entry.
    filter += L'\0';
    return filter;
}

std::vector<CFileDlgType> GetImageFileDlgTypes()
{
    std::vector<CFileDlgType> types;
    for (int i = 0; i < kImageTypeCount; ++i)
        types.push_back({GetSaveFormatFilter(i), GetSaveFormatPattern(i)});
    return types;
}

// The buffer gets at least one character even for a maxPath of 0; otherwise the size minus one in
// SetPath would wrap around.
CFileDlg::CFileDlg(bool open, size_t maxPath) : m_open(open), m_file(maxPath > 0 ? maxPath : 1, L'\0')
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hInstance = ATL::_AtlBaseModule.GetModuleInstance();
    m_ofn.lpfnHook = NoHook;
    m_ofn.Flags = kBaseFlags | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    m_filter = BuildFileFilter(FILE_FILTER_ALL_FILES, nullptr, nullptr);
    Bind();
}

void CFileDlg::Bind()
{
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
    m_ofn.lpstrFileTitle = m_fileTitle;
    m_ofn.nMaxFileTitle = static_cast<DWORD>(kTitleLength);
}

void CFileDlg::SetPath(const std::wstring& path)
{
    // The dialog and GetPath read up to the NUL, so one must always stay.
    const size_t length = std::min(path.size(), m_file.size() - 1);
    // Clearing the whole buffer removes the tail of a longer earlier path and leaves the closing
    // NUL. A buffer of 5 keeps at most 4 characters of the path.
    std::fill(m_file.begin(), m_file.end(), L'\0');
    std::copy_n(path.begin(), length, m_file.begin());
}

std::wstring CFileDlg::GetPath() const
{
    return std::wstring(m_file.data());
}

void CFileDlg::SetFilter(std::wstring filter)
{
    m_filter = std::move(filter);
    Bind();
}

int CFileDlg::Run(HWND owner)
{
    if (!m_ofn.hwndOwner)
        m_ofn.hwndOwner = owner;
    Bind();
    const BOOL confirmed = m_open ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    if (confirmed)
        return IDOK;
    // Both dialog functions return FALSE for Cancel and for a failure alike; an extended error of
    // zero tells that the user cancelled.
    if (const DWORD error = ::CommDlgExtendedError())
        throw my::CException(IDS_FAILED_SHOW_COMMON_COMBOBOX, ToHexString(error));
    return IDCANCEL;
}
