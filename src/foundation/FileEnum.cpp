/*
 * Lists a folder's entries that pass an attribute filter and a regular expression. The pattern is
 * compiled once, then a recursive walk carries it down the tree with a growing relative prefix and
 * appends matches to the caller's list. Each level keeps its own find handle open while its
 * sub-folders are walked, and a throw at any depth closes them on the way out. Names appended
 * before a throw stay in the list.
 */
#include "foundation/FileEnum.h"

#include "foundation/ErrorGuard.h"
#include "foundation/LastError.h"
#include "foundation/Path.h"
#include "foundation/RegexCall.h"

#include <boost/regex.hpp>

namespace {

class CFindHandle
{
public:
    explicit CFindHandle(HANDLE handle) : m_handle(handle) {}
    ~CFindHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::FindClose(m_handle);
    }
    CFindHandle(const CFindHandle&) = delete;
    CFindHandle& operator=(const CFindHandle&) = delete;

    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool IsDotEntry(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

void EnumInto(std::list<std::wstring>& names, const std::wstring& folder, const std::wstring& prefix,
              const boost::wregex& pattern, DWORD attributeMask, DWORD attributeValue, bool recurse)
{
    std::wstring query = folder;
    AppendBackslash(query, L"*");
    WIN32_FIND_DATAW data{};
    CFindHandle find(::FindFirstFileExW(query.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (find.Get() == INVALID_HANDLE_VALUE) {
        // The root of an empty drive has no dot entries, so this code means nothing to list rather
        // than a failure.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return;
        ThrowErrorHr(53692, LastErrorOrFail(), folder);
    }
    do {
        // In a do-while, continue goes to the condition, so FindNextFileW still advances.
        if (IsDotEntry(data.cFileName))
            continue;
        const std::wstring name = data.cFileName;
        // Mask FILE_ATTRIBUTE_DIRECTORY with value 0 takes files alone, with the same bit as value
        // folders alone; mask 0 with value 0 takes both.
        if ((data.dwFileAttributes & attributeMask) == attributeValue &&
            CallRegex([&] { return boost::regex_search(name, pattern); }))
            names.push_back(prefix + name);
        // Independent of the filter above, so a folder that is not listed itself is still
        // searched. Reparse points are left out because a junction to a parent folder would make
        // the recursion endless.
        if (recurse && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            std::wstring sub = folder;
            AppendBackslash(sub, name);
            EnumInto(names, sub, prefix + name + L"\\", pattern, attributeMask, attributeValue, true);
        }
    } while (::FindNextFileW(find.Get(), &data));
    // FindNextFileW answers FALSE at the normal end too; another code means that the listing broke
    // off early.
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        ThrowErrorHr(53692, LastErrorOrFail(), folder);
}

}  // namespace

void EnumFiles(std::list<std::wstring>& names, const std::wstring& folder, const std::wstring& pattern,
               DWORD attributeMask, DWORD attributeValue, bool recurse)
{
    const boost::wregex compiled =
        CallRegex([&] { return boost::wregex(pattern, boost::regex::perl | boost::regex::icase); });
    EnumInto(names, folder, L"", compiled, attributeMask, attributeValue, recurse);
}
