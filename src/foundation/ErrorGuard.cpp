#include "foundation/ErrorGuard.h"

#include "atl/AtlException.h"

#include <boost/regex/pattern_except.hpp>

#include <limits>

namespace {

constexpr UINT kStdExceptionId = 53603;
constexpr UINT kAtlExceptionId = 53604;
constexpr UINT kUnknownExceptionId = 53605;
constexpr UINT kRegexErrorId = 54355;

struct RegexMessage
{
    int code;
    UINT id;
};

// Boost.Regex error codes that have a message of their own.
constexpr RegexMessage kRegexMessages[] = {
    {2, 54370}, {3, 54357}, {4, 54358}, {5, 54359}, {6, 54360}, {7, 54361}, {8, 54362},
    {9, 54363}, {10, 54364}, {11, 54365}, {12, 54366}, {13, 54367}, {18, 54368}, {19, 54369},
};

// Rethrows the exception being handled and fills the record part of err from
// it. Returns the control of a caught my::CCtrlException, else null.
HWND CaptureRecord(CSimpleErr& err)
{
    try {
        throw;
    } catch (const my::CCtrlException& e) {
        err = e;
        return e.m_ctrl;
    } catch (const my::CException& e) {
        err = e;
    } catch (const boost::regex_error& e) {
        err.SetRegexError(e);
    } catch (const std::exception& e) {
        err.Set(kStdExceptionId, ExceptionWhatW(e));
    } catch (const ATL::CAtlException& e) {
        err.SetHr(kAtlExceptionId, e.m_hr);
    } catch (...) {
        err.Set(kUnknownExceptionId);
    }
    return nullptr;
}

// Throws the cast error when the size does not fit the narrower type.
template <class To>
To CheckedSizeCast(size_t value, const wchar_t* toName)
{
    if (value > static_cast<size_t>(std::numeric_limits<To>::max()))
        ThrowCastError(L"size_t", toName, ULongLongToWString(value));
    return static_cast<To>(value);
}

}  // namespace

void CSimpleErr::SetRegexError(const boost::regex_error& error)
{
    for (const RegexMessage& message : kRegexMessages) {
        if (message.code == static_cast<int>(error.code())) {
            Set(message.id);
            return;
        }
    }
    Set(kRegexErrorId, ExceptionWhatW(error));
}

void CaptureCurrentException(CSimpleErr& err)
{
    CSimpleErr record;
    CaptureRecord(record);
    err = record;
}

void CaptureCurrentException(my::CException& err)
{
    CSimpleErr record;
    CaptureRecord(record);
    err = my::CException(record);
}

void CaptureCurrentException(my::CCtrlException& err)
{
    CSimpleErr record;
    const HWND ctrl = CaptureRecord(record);
    err = my::CCtrlException(record);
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
    return FAILED(err.m_hr) ? err.m_hr : ATL::AtlHResultFromException(caught);
}

void InstallEdgeExceptionHandler()
{
    ATL::AtlSetCaughtExceptionHandler(&CaptureEdgeException);
}

std::wstring ExceptionWhatW(const std::exception& e)
{
    constexpr size_t kMaxLength = 255;
    std::wstring text;
    for (const char* p = e.what(); p && *p && text.size() < kMaxLength; ++p)
        text += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return text;
}

void ThrowError(UINT id) { throw my::CException(id); }
void ThrowErrorText(UINT id, CMsgArg text) { throw my::CException(id, text); }
void ThrowErrorHr(UINT id, HRESULT hr, CMsgArg text1, CMsgArg text2) { throw my::CException(id, hr, text1, text2); }
void ThrowResourceAddressError(CMsgArg type, CMsgArg name) { throw my::CException(53630, type, name); }
void ThrowInternalError(CMsgArg text) { throw my::CException(53602, text); }
void ThrowTerminated() { throw my::CException(53606); }
void ThrowCastError(CMsgArg from, CMsgArg to, CMsgArg value) { throw my::CException(53607, from, to, value); }
void ThrowComCreateError(HRESULT hr, CMsgArg className) { throw my::CException(53673, hr, className); }
void ThrowBufferOverrun(CMsgArg text) { throw my::CException(53608, text); }
void ThrowOpenClipboardError() { throw my::CException(53825, LastErrorHresult()); }
void ThrowCtrlTextError(int ctrlId) { throw my::CException(53621, IntToWString(ctrlId)); }
void ThrowNumberFormatInvalid(CMsgArg text) { throw my::CException(53623, text); }
void ThrowNumberTooSmall(CMsgArg text) { throw my::CException(53624, text); }
void ThrowNumberTooLarge(CMsgArg text) { throw my::CException(53625, text); }
void ThrowUnknownName(CMsgArg typeName, CMsgArg name) { throw my::CException(53924, typeName, name); }
void ThrowUnknownValue(CMsgArg typeName, CMsgArg value) { throw my::CException(53923, typeName, value); }
void ThrowKeyExists(CMsgArg container, CMsgArg key) { throw my::CException(53925, container, key); }
void ThrowKeyNotFound(CMsgArg container, CMsgArg key) { throw my::CException(53926, container, key); }
void ThrowValueNotFound(CMsgArg container, CMsgArg value) { throw my::CException(53927, container, value); }
void ThrowComboBoxError(DWORD code) { throw my::CException(53635, ToHexStringInt(static_cast<INT32>(code))); }

int SizeToInt(size_t value) { return CheckedSizeCast<int>(value, L"int"); }

DWORD SizeToDword(size_t value) { return CheckedSizeCast<DWORD>(value, L"DWORD"); }

UINT CheckedSizeToUint(size_t value) { return CheckedSizeCast<UINT>(value, L"UINT"); }

ULONG SizeToUlong(size_t value) { return CheckedSizeCast<ULONG>(value, L"ULONG"); }

size_t LongLongToSize(LONGLONG value)
{
    if (value < 0)
        ThrowCastError(L"LONGLONG", L"size_t", LongLongToWString(value));
    return static_cast<size_t>(value);
}

LONGLONG ULongLongToLongLong(ULONGLONG value)
{
    if (value > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max()))
        ThrowCastError(L"ULONGLONG", L"LONGLONG", ULongLongToWString(value));
    return static_cast<LONGLONG>(value);
}

WORD IntToWord(INT value)
{
    if (value < 0 || value > 0xFFFF)
        ThrowCastError(L"INT", L"WORD", IntToWString(value));
    return static_cast<WORD>(value);
}
