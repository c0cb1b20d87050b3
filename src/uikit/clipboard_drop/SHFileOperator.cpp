#include "uikit/clipboard_drop/SHFileOperator.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/Strings.h"
#include "resources/strings/foundation.h"
#include "resources/strings/uikit.h"
#include "shell/FileFunctions.h"
#include "shell/ShellLink.h"

#include <shlwapi.h>

namespace {

// The shell's own code for an operation the user cancelled.
constexpr int kDeOpCancelled = 0x75;
constexpr size_t kMaxListedFailures = 10;
// More digits than this are not taken for a number, so that counting on
// cannot overflow.
constexpr size_t kMaxNumberDigits = 9;

bool IsUserCancel(int result, BOOL aborted)
{
    return aborted || result == ERROR_CANCELLED || result == kDeOpCancelled;
}

// A title ending in " (digits)": the part before it and the number; else the
// whole title and no number (-1).
void SplitNumberedTitle(const std::wstring& title, std::wstring& base, long& number)
{
    base = title;
    number = -1;
    if (title.size() < 4 || title.back() != L')')
        return;
    size_t first = title.size() - 1;
    while (first > 0 && title[first - 1] >= L'0' && title[first - 1] <= L'9')
        --first;
    const size_t digits = title.size() - 1 - first;
    if (digits == 0 || digits > kMaxNumberDigits || first < 2 || title.compare(first - 2, 2, L" (") != 0)
        return;
    number = std::stol(title.substr(first, digits));
    base = title.substr(0, first - 2);
}

std::wstring LinkName(const std::wstring& base, long number)
{
    return number < 0 ? base + L".lnk" : base + L" (" + std::to_wstring(number) + L").lnk";
}

}  // namespace

CSHFileOperator::CSHFileOperator(HWND hwnd) : m_msg(&m_defaultMsg), m_hwnd(hwnd)
{
}

void CSHFileOperator::Execute()
{
    if (m_flags & FOF_NOERRORUI)
        ExecuteImpl();
    else
        ExecuteGuarded();
    if (m_hwnd) {
        // Lets the shell's own windows go before the owner takes the focus back.
        ::Sleep(100);
        ::SetFocus(m_hwnd);
    }
}

bool CSHFileOperator::ExecuteGuarded()
{
    my::CCtrlException err(nullptr, 0);
    InvokeCapturingError(err, [this] { ExecuteImpl(); });
    if (err.m_id == 0)
        return true;
    if (err.m_ctrl)
        ::SetFocus(err.m_ctrl);
    m_msg->ShowError(err);
    return false;
}

void CSHFileOperator::ExecuteImpl()
{
    if (m_op == OP_NONE)
        return;
    if (m_op == OP_LINK)
        return ExecuteLinkImpl();
    RunShellOperation();
}

void CSHFileOperator::RunShellOperation()
{
    std::wstring to = m_to;
    if (m_op == OP_MOVE || m_op == OP_COPY) {
        RemovePathSeparator(to);
        // The shell would make a single source into a file of the folder's name.
        if (!IsExistingFolder(to))
            ThrowErrorText(IDS_DESTINATION_FOLDER_NOT_FOUND, to);
    }
    std::wstring from;
    MakeDoubleNullList(m_from, from);
    to.append(2, L'\0');

    SHFILEOPSTRUCTW operation{};
    operation.hwnd = m_hwnd;
    operation.wFunc = m_op >= OP_MOVE && m_op <= OP_RENAME ? static_cast<UINT>(m_op) : 0;
    operation.pFrom = from.c_str();
    operation.pTo = to.c_str();
    operation.fFlags = m_flags;
    const int result = ::SHFileOperationW(&operation);
    if (result == 0)
        return;
    // Without FOF_NOERRORUI the shell may have shown the error itself, but a
    // failure it did not show must not look like success.
    if ((m_flags & FOF_NOERRORUI) || !IsUserCancel(result, operation.fAnyOperationsAborted))
        ThrowErrorText(IDS_FILE_OPERATION_ERROR, ToHexString(static_cast<UINT32>(result)));
}

void CSHFileOperator::ExecuteLinkImpl()
{
    if (m_from.empty() || m_to.empty())
        ThrowInternalError(L"CSHFileOperator::ExecuteLinkImpl\nInvalid args m_from or m_to");
    CStringList failed;
    for (const std::wstring& source : m_from) {
        CSimpleErr err;
        InvokeCapturingError(err, [&] { CreateLinkFile(source); });
        if (err.m_id != 0)
            failed.push_back(source);
    }
    if (!failed.empty())
        ThrowErrorText(IDS_FAILED_COPY_AS_SHORTCUT, JoinCapped(failed, L"\n", kMaxListedFailures));
}

void CSHFileOperator::CreateLinkFile(const std::wstring& source)
{
    ATL::CComPtr<IShellLinkW> link;
    CreateShellLink(link);
    SetShellLinkPathOrThrow(link, source);

    std::wstring title;
    std::wstring extension;
    if (!SplitFileTitle(source, title, extension) || title.empty())
        ThrowErrorText(IDS_FILENAME_MISSING_PATH, source);
    std::wstring base = title;
    long number = -1;
    if (extension.size() == 3 && EqualsNoCase(extension.c_str(), L"lnk", 3))
        SplitNumberedTitle(title, base, number);
    else if (!extension.empty())
        base = title + L"." + extension;

    std::wstring candidate = m_to;
    AppendBackslash(candidate, LinkName(base, number));
    while (::PathFileExistsW(candidate.c_str())) {
        if (!(m_flags & FOF_RENAMEONCOLLISION))
            ThrowErrorText(IDS_FILE_ALREADY_EXISTS, candidate);
        number = number < 0 ? 1 : number + 1;
        candidate = m_to;
        AppendBackslash(candidate, LinkName(base, number));
    }
    SaveShellLink(link, candidate);
}
