/*
 * Turns a load error into the message for the user, and cuts that message down for a placeholder.
 * ReasonOf picks a reason string, JoinLines flattens the cause's text, and both go with the name
 * into one resource format. The placeholder's cut relies on the first line feed of the result.
 */
#include "document/LoadFailureText.h"

#include "imaging/DecoderOrder.h"
#include "imaging/ImageLimits.h"
#include "resources/strings/document.h"

#include <iterator>

namespace fvt {

namespace {

// The cause's text on one line: every run of line feeds becomes " - ".
std::wstring JoinLines(const std::wstring& text)
{
    std::wstring line;
    line.reserve(text.size());
    bool inRun = false;
    for (const wchar_t c : text) {
        // Leading line feeds add nothing, as line is still empty. "A\n\nB\n" becomes "A - B - ",
        // and the trim after the loop leaves "A - B".
        if (c == L'\n' && !inRun && !line.empty())
            line += L" - ";
        else if (c != L'\n')
            line += c;
        inRun = c == L'\n';
    }
    while (line.ends_with(L" - "))
        line.resize(line.size() - 3);
    return line;
}

bool IsWin32Error(HRESULT hr, std::initializer_list<DWORD> codes)
{
    for (const DWORD code : codes) {
        if (hr == HRESULT_FROM_WIN32(code))
            return true;
    }
    return false;
}

// The platform's file errors a user can meet, by the code the system gave.
struct CFileReason
{
    // Refers to an array it does not own; the entries below are initialized in place, so their
    // arrays last as long as the table.
    std::initializer_list<DWORD> codes;
    UINT reason;
};
const CFileReason kFileReasons[] = {
    {{ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME, ERROR_BAD_NETPATH}, IDS_LOAD_REASON_GONE},
    {{ERROR_ACCESS_DENIED}, IDS_LOAD_REASON_DENIED},
    {{ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION}, IDS_LOAD_REASON_IN_USE},
};

UINT ReasonOf(const CSimpleErr& cause)
{
    if (IsNoDecoderError(cause.m_id, cause.m_hr))
        return IDS_LOAD_REASON_NO_DECODER;
    // Must precede the facility test: these codes are Win32 errors too, as ERROR_ACCESS_DENIED (5)
    // is 0x80070005, and would all end as unreadable.
    for (const CFileReason& file : kFileReasons) {
        if (IsWin32Error(cause.m_hr, file.codes))
            return file.reason;
    }
    if (HRESULT_FACILITY(cause.m_hr) == FACILITY_WIN32 && FAILED(cause.m_hr))
        return IDS_LOAD_REASON_UNREADABLE;
    if (IsImageLimitError(cause.m_id))
        return IDS_LOAD_REASON_TOO_LARGE;
    return IDS_LOAD_REASON_DAMAGED;
}

}  // namespace

std::wstring LoadFailureText(const std::wstring& name, const CSimpleErr& cause)
{
    std::wstring reason;
    LoadResourceString(reason, ReasonOf(cause));
    std::wstring text;
    FormatResourceString(text, IDS_FAILED_LOAD_IMAGE, name, reason, JoinLines(cause.m_text));
    return text;
}

std::wstring LoadFailurePlaceholderText(const std::wstring& text)
{
    const size_t firstLineEnd = text.find(L'\n');
    // Text without a line feed comes back whole.
    return firstLineEnd == std::wstring::npos ? text : text.substr(firstLineEnd + 1);
}

}  // namespace fvt
