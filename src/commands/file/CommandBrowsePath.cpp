#include "commands/file/CommandBrowsePath.h"

#include "foundation/ResString.h"
#include "resources/strings/commands.h"

#include <shlwapi.h>

namespace {

bool EndsWithSeparator(const std::wstring& path)
{
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// A path that exists stays; another is cut back to its folder, which keeps
// or gets a trailing "\".
std::wstring ExistingPathOrFolder(const std::wstring& path)
{
    if (::PathFileExistsW(path.c_str()))
        return path;
    const size_t separator = path.find_last_of(L"\\/");
    std::wstring folder = separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
    if (!folder.empty() && !EndsWithSeparator(folder))
        folder += L'\\';
    return folder;
}

}  // namespace

CCommandBrowsePath::CCommandBrowsePath(bool folderMode, CMsg* msg)
    : CCommand(msg), m_folderMode(folderMode), m_dlg(true, kMaxPath)
{
    // The folder mode accepts a name that does not exist.
    m_dlg.m_ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | (folderMode ? 0 : OFN_FILEMUSTEXIST);
}

void CCommandBrowsePath::ExecImpl(bool doIt)
{
    // A file is picked by its own name: the folder mode's typed name and
    // cut-back would hand a file picker's caller a folder.
    const std::wstring start = m_dlg.GetPath();
    if (m_folderMode && EndsWithSeparator(start))
        m_dlg.SetPath(start + CResString(IDS_SELECT_THIS_FOLDER).Get());
    if (!doIt)
        return;
    m_result = m_dlg.Run(::GetActiveWindow());
    if (m_folderMode)
        m_dlg.SetPath(ExistingPathOrFolder(m_dlg.GetPath()));
}
