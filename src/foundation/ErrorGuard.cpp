/*
 * Turns exceptions of several kinds into one error record, and offers short functions that throw
 * the program's own exception or check a number before narrowing it. CaptureRecord does the
 * sorting by rethrowing the exception in flight; the CaptureCurrentException overloads wrap it for
 * their different targets and must be called from within a catch block. CaptureEdgeException
 * starts from an exception_ptr instead and reduces the error to an HRESULT. The narrowing
 * functions report a value that does not fit through ThrowCastError.
 */
#include "foundation/ErrorGuard.h"

#include "atl/AtlException.h"
#include "resources/strings/foundation.h"

#include <boost/regex/pattern_except.hpp>

#include <limits>

namespace {

// Pairs a regex error code with the resource id of its message.
struct RegexMessage
{
    int code;
    UINT id;
};

// Boost.Regex error codes that have a message of their own.
constexpr RegexMessage kRegexMessages[] = {
    {2, IDS_REGEX_UNSPECIFIED_ERROR},      {3, IDS_REGEX_BAD_COLLATING_ELEMENT},
    {4, IDS_REGEX_BAD_CHARACTER_CLASS},    {5, IDS_REGEX_BAD_ESCAPE},
    {6, IDS_REGEX_BAD_BACK_REFERENCE},     {7, IDS_REGEX_BAD_CHARACTER_SET},
    {8, IDS_REGEX_MISMATCHED_PARENTHESES}, {9, IDS_REGEX_MISMATCHED_BRACES},
    {10, IDS_REGEX_BAD_BRACE_CONTENTS},    {11, IDS_REGEX_BAD_RANGE},
    {12, IDS_REGEX_OUT_OF_MEMORY},         {13, IDS_REGEX_BAD_REPEAT},
    {18, IDS_REGEX_TOO_COMPLEX},           {19, IDS_REGEX_OUT_OF_STACK},
};

// Rethrows the exception being handled and fills the record part of err from
// it. Returns the control of a caught my::CCtrlException, else null.
HWND CaptureRecord(CSimpleErr& err)
{
    // A bare throw with no exception being handled ends the program. The order of the handlers
    // matters: boost::regex_error derives from std::exception and would lose its specific message
    // if it were caught there first.
    try {
        throw;
    } catch (const my::CCtrlException& e) {
        err = e;
        // The record has no place for the window, so it travels as the return value.
        return e.m_ctrl;
    } catch (const my::CException& e) {
        err = e;
    } catch (const boost::regex_error& e) {
        err.SetRegexError(e);
    } catch (const std::exception& e) {
        err.Set(IDS_STD_EXCEPTION, ExceptionWhatW(e));
    } catch (const ATL::CAtlException& e) {
        err.SetHr(IDS_ATL_EXCEPTION, e.m_hr);
    } catch (...) {
        err.Set(IDS_UNKNOWN_EXCEPTION);
    }
    return nullptr;
}

// Throws the cast error when the size does not fit the narrower type.
template <class To>
To CheckedSizeCast(size_t value, const wchar_t* toName)
{
    // The limit is widened to size_t, so nothing is cut before the test: 2,147,483,648 is refused
    // for int but passes for DWORD.
    if (value > static_cast<size_t>(std::numeric_limits<To>::max()))
        ThrowCastError(L"size_t", toName, ULongLongToWString(value));
    return static_cast<To>(value);
}

}  // namespace

void CSimpleErr::SetRegexError(const boost::regex_error& error)
{
    // Code 8 gets the message for mismatched parentheses. A code absent from the table, such as
    // 14, falls through to the general message, which carries the library's own text.
    for (const RegexMessage& message : kRegexMessages) {
        if (message.code == static_cast<int>(error.code())) {
            Set(message.id);
            return;
        }
    }
    Set(IDS_REGEX_ERROR, ExceptionWhatW(error));
}

void CaptureCurrentException(CSimpleErr& err)
{
    // Filling a fresh record keeps old contents of err from mixing in, and leaves err as it was if
    // CaptureRecord itself throws.
    CSimpleErr record;
    CaptureRecord(record);
    err = record;
}

void CaptureCurrentException(my::CException& err)
{
    CSimpleErr record;
    CaptureRecord(record);
    // Only the record is passed on; the window that CaptureRecord returns is dropped in this
    // overload.
    err = my::CException(record);
}

void CaptureCurrentException(my::CCtrlException& err)
{
    CSimpleErr record;
    const HWND ctrl = CaptureRecord(record);
    err = my::CCtrlException(record);
    // Set after the assignment, which replaces the whole object and with it m_ctrl.
    err.m_ctrl = ctrl;
}

void ClearError(CSimpleErr& err)
{
    err = CSimpleErr();
}

void ClearError(my::CCtrlException& err)
{
    err = my::CCtrlException(CSimpleErr());
}

// Nothing may escape, since an exception leaving a noexcept function ends the program. The pointer
// must not be null, as rethrow_exception requires a real exception.
HRESULT CaptureEdgeException(std::exception_ptr caught) noexcept
{
    CSimpleErr err;
    try {
        InvokeCapturingError(err, [&] { std::rethrow_exception(caught); });
    } catch (...) {
        // Building the record failed (a text is missing): the HRESULT remains.
        return ATL::AtlHResultFromException(caught);
    }
    ::OutputDebugStringW(err.m_text.c_str());
    ::OutputDebugStringW(L"\n");
    // A record whose HRESULT does not signal failure must not be returned as if the call had
    // succeeded, so the code is then derived from the exception itself.
    return FAILED(err.m_hr) ? err.m_hr : ATL::AtlHResultFromException(caught);
}

void InstallEdgeExceptionHandler()
{
    ATL::AtlSetCaughtExceptionHandler(&CaptureEdgeException);
}

std::wstring ExceptionWhatW(const std::exception& e)
{
    // At most 255 characters are taken, and a null or empty what() gives an empty text. Each byte
    // becomes the character of the same number; going through unsigned char keeps 0xE9 at 0x00E9
    // where a signed char would give 0xFFE9.
    constexpr size_t kMaxLength = 255;
    std::wstring text;
    for (const char* p = e.what(); p && *p && text.size() < kMaxLength; ++p)
        text += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return text;
}

// The helpers from here to ThrowComboBoxError do nothing but throw, so control does not come back
// to the caller.
void ThrowError(UINT id) { throw my::CException(id); }
void ThrowErrorText(UINT id, CMsgArg text) { throw my::CException(id, text); }
void ThrowErrorHr(UINT id, HRESULT hr, CMsgArg text1, CMsgArg text2) { throw my::CException(id, hr, text1, text2); }
void ThrowResourceAddressError(CMsgArg type, CMsgArg name)
{
    throw my::CException(IDS_FAILED_GET_RESOURCE_DATA_ADDRESS, type, name);
}
void ThrowInternalError(CMsgArg text) { throw my::CException(IDS_INTERNAL_ERROR, text); }
void ThrowTerminated() { throw my::CException(IDS_TERMINATED_BY_USER); }
void ThrowCastError(CMsgArg from, CMsgArg to, CMsgArg value) { throw my::CException(IDS_CAST_ERROR, from, to, value); }
void ThrowComCreateError(HRESULT hr, CMsgArg className)
{
    throw my::CException(IDS_FAILED_CREATE_COM_OBJECT, hr, className);
}
void ThrowBufferOverrun(CMsgArg text) { throw my::CException(IDS_BUFFER_OVERRUN, text); }
// The system's last error is read here, so this must be called directly after the failed call,
// before another one replaces the value.
void ThrowOpenClipboardError() { throw my::CException(IDS_FAILED_OPEN_CLIPBOARD, LastErrorHresult()); }
void ThrowCtrlTextError(int ctrlId) { throw my::CException(IDS_FAILED_GET_CONTROL_TEXT, IntToWString(ctrlId)); }
void ThrowNumberFormatInvalid(CMsgArg text) { throw my::CException(IDS_NUMBER_FORMAT_INVALID, text); }
void ThrowNumberTooSmall(CMsgArg text) { throw my::CException(IDS_NUMBER_TOO_SMALL, text); }
void ThrowNumberTooLarge(CMsgArg text) { throw my::CException(IDS_NUMBER_TOO_LARGE, text); }
void ThrowUnknownName(CMsgArg typeName, CMsgArg name) { throw my::CException(IDS_UNKNOWN_NAME, typeName, name); }
void ThrowUnknownValue(CMsgArg typeName, CMsgArg value) { throw my::CException(IDS_UNKNOWN_VALUE, typeName, value); }
void ThrowKeyExists(CMsgArg container, CMsgArg key) { throw my::CException(IDS_KEY_ALREADY_EXISTS, container, key); }
void ThrowKeyNotFound(CMsgArg container, CMsgArg key) { throw my::CException(IDS_KEY_NOT_FOUND, container, key); }
void ThrowValueNotFound(CMsgArg container, CMsgArg value)
{
    throw my::CException(IDS_VALUE_NOT_FOUND, container, value);
}
void ThrowComboBoxError(DWORD code)
{
    // The cast keeps all 32 bits, so a code with the top bit set still shows its own hexadecimal
    // digits.
    throw my::CException(IDS_FAILED_SHOW_COMMON_COMBOBOX, ToHexStringInt(static_cast<INT32>(code)));
}

int SizeToInt(size_t value) { return CheckedSizeCast<int>(value, L"int"); }

DWORD SizeToDword(size_t value) { return CheckedSizeCast<DWORD>(value, L"DWORD"); }

UINT CheckedSizeToUint(size_t value) { return CheckedSizeCast<UINT>(value, L"UINT"); }

ULONG SizeToUlong(size_t value) { return CheckedSizeCast<ULONG>(value, L"ULONG"); }

size_t LongLongToSize(LONGLONG value)
{
    // Unchecked, a negative value would turn into a huge size: -1 becomes the largest size_t.
    if (value < 0)
        ThrowCastError(L"LONGLONG", L"size_t", LongLongToWString(value));
    return static_cast<size_t>(value);
}

LONGLONG ULongLongToLongLong(ULONGLONG value)
{
    // The limit is compared as unsigned; 9,223,372,036,854,775,807 passes, and one more would turn
    // negative in the cast.
    if (value > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max()))
        ThrowCastError(L"ULONGLONG", L"LONGLONG", ULongLongToWString(value));
    return static_cast<LONGLONG>(value);
}

WORD IntToWord(INT value)
{
    // 0 and 65,535 are both accepted; -1 and 65,536 throw instead of wrapping to 65,535 and 0.
    if (value < 0 || value > 0xFFFF)
        ThrowCastError(L"INT", L"WORD", IntToWString(value));
    return static_cast<WORD>(value);
}
