#pragma once

#include "foundation/Exception.h"

#include <cstddef>
#include <exception>
#include <string>

// Turns the exception being handled into the record. Call only inside a catch
// block. A my::CCtrlException record keeps the control of a caught
// my::CCtrlException; the other kinds give it a null control.
void CaptureCurrentException(CSimpleErr& err);
void CaptureCurrentException(my::CException& err);
void CaptureCurrentException(my::CCtrlException& err);

void ClearError(CSimpleErr& err);
void ClearError(my::CCtrlException& err);

// Runs body and turns whatever escapes it into err; err is cleared first, so
// an id of 0 afterwards means the body ran through. The body's result is
// discarded.
template <class TErr, class TBody>
void InvokeCapturingError(TErr& err, TBody&& body)
{
    ClearError(err);
    try {
        body();
    } catch (...) {
        CaptureCurrentException(err);
    }
}

// The handler that our window procedures and COM methods hand what they caught
// to: the guard turns it into a record, which is traced; the answer is the
// record's HRESULT when it has a failed one, else the layer's default.
HRESULT CaptureEdgeException(std::exception_ptr caught) noexcept;
void InstallEdgeExceptionHandler();

// The narrow what() text widened byte by byte, at most 255 characters.
std::wstring ExceptionWhatW(const std::exception& e);

[[noreturn]] void ThrowError(UINT id);
[[noreturn]] void ThrowErrorText(UINT id, CMsgArg text);
[[noreturn]] void ThrowErrorHr(UINT id, HRESULT hr, CMsgArg text1 = {}, CMsgArg text2 = {});
[[noreturn]] void ThrowResourceAddressError(CMsgArg type, CMsgArg name);
[[noreturn]] void ThrowInternalError(CMsgArg text);
[[noreturn]] void ThrowTerminated();
[[noreturn]] void ThrowCastError(CMsgArg from, CMsgArg to, CMsgArg value);
[[noreturn]] void ThrowComCreateError(HRESULT hr, CMsgArg className);
[[noreturn]] void ThrowBufferOverrun(CMsgArg text);
[[noreturn]] void ThrowOpenClipboardError();
[[noreturn]] void ThrowCtrlTextError(int ctrlId);
[[noreturn]] void ThrowNumberFormatInvalid(CMsgArg text);
[[noreturn]] void ThrowNumberTooSmall(CMsgArg text);
[[noreturn]] void ThrowNumberTooLarge(CMsgArg text);
[[noreturn]] void ThrowUnknownName(CMsgArg typeName, CMsgArg name);
[[noreturn]] void ThrowUnknownValue(CMsgArg typeName, CMsgArg value);
[[noreturn]] void ThrowKeyExists(CMsgArg container, CMsgArg key);
[[noreturn]] void ThrowKeyNotFound(CMsgArg container, CMsgArg key);
[[noreturn]] void ThrowValueNotFound(CMsgArg container, CMsgArg value);
[[noreturn]] void ThrowComboBoxError(DWORD code);

// Range-tested narrowing: the value unchanged, or the cast error
// IDS_CAST_ERROR.
int SizeToInt(size_t value);
DWORD SizeToDword(size_t value);
UINT CheckedSizeToUint(size_t value);
ULONG SizeToUlong(size_t value);
size_t LongLongToSize(LONGLONG value);
LONGLONG ULongLongToLongLong(ULONGLONG value);
WORD IntToWord(INT value);
