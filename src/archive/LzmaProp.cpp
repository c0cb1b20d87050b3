/*
 * Turns the 7-Zip library's answers into the program's exceptions. Failed calls come as an HRESULT
 * and failed items as an operation result; both archive paths meet in ThrowOnArchive, which joins
 * call, reason and path into one text. The two Check functions return quietly when the answer is
 * acceptable and throw otherwise.
 */
#include "archive/LzmaProp.h"

#include "archive/LzmaInterfaces.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "resources/strings/archive.h"
#include "resources/strings/imaging.h"

namespace {

struct CResultName
{
    HRESULT hr;
    const wchar_t* name;
};

// What the library means by the answers it gives; their system texts alone
// ("Invalid function." for S_FALSE) do not say it.
const CResultName kResultNames[] = {
    {S_FALSE, L"S_FALSE: not an archive of this format"},
    {E_ABORT, L"E_ABORT: stopped"},
    {E_NOTIMPL, L"E_NOTIMPL: not supported"},
    {E_OUTOFMEMORY, L"E_OUTOFMEMORY: out of memory"},
    {E_INVALIDARG, L"E_INVALIDARG: invalid argument"},
    {E_POINTER, L"E_POINTER: no object"},
    {E_FAIL, L"E_FAIL: failed"},
};

struct COperationResult
{
    INT32 result;
    HRESULT hr;
    const wchar_t* name;
};

// An item's operation results, each with the system error that tells it
// best.
const COperationResult kOperationResults[] = {
    {lzma::kUnsupportedMethod, E_NOTIMPL, L"unsupported method"},
    {lzma::kDataError, HRESULT_FROM_WIN32(ERROR_CRC), L"data error"},
    {lzma::kCrcError, HRESULT_FROM_WIN32(ERROR_CRC), L"CRC error"},
    {lzma::kUnavailable, E_FAIL, L"unavailable data"},
    {lzma::kUnexpectedEnd, HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), L"unexpected end of data"},
    {lzma::kDataAfterEnd, E_FAIL, L"data after the end"},
    {lzma::kIsNotArc, E_FAIL, L"not an archive"},
    {lzma::kHeadersError, E_FAIL, L"headers error"},
    {lzma::kWrongPassword, HRESULT_FROM_WIN32(ERROR_INVALID_PASSWORD), L"wrong password"},
};

std::wstring ResultName(HRESULT hr)
{
    for (const CResultName& known : kResultNames) {
        if (known.hr == hr)
            return known.name;
    }
    // The cast keeps the bit pattern of a failure code, which as an HRESULT is negative.
    return L"0x" + ToHexString(static_cast<UINT32>(hr));
}

[[noreturn]] void ThrowOnArchive(HRESULT hr, const wchar_t* call, const std::wstring& name, const std::wstring& path)
{
    ThrowErrorHr(IDS_7Z_ERROR, hr, std::wstring(call) + L": " + name + L"\n" + path);
}

}  // namespace

void ThrowLzmaConvertError(const PROPVARIANT& value, const wchar_t* to)
{
    // The type appears as its number: a VT_UI4 value is reported as 19.
    ThrowErrorHr(IDS_FAILED_CONVERT_VARIANT_DATA, E_FAIL, IntToWString(value.vt), to);
}

void CheckLzmaCall(HRESULT hr, const wchar_t* call)
{
    // S_FALSE counts as success here and passes; CheckLzmaOk refuses it.
    if (FAILED(hr))
        ThrowErrorHr(IDS_7Z_ERROR, hr, call);
}

void CheckLzmaOk(HRESULT hr, const wchar_t* call)
{
    if (hr != S_OK)
        ThrowErrorHr(IDS_7Z_ERROR, hr, call);
}

void ThrowLzmaArchiveError(HRESULT hr, const wchar_t* call, const std::wstring& path)
{
    ThrowOnArchive(hr, call, ResultName(hr), path);
}

void ThrowLzmaItemError(INT32 result, const wchar_t* call, const std::wstring& path)
{
    // Result 3 from a call named Extract throws the ERROR_CRC code with the text "Extract: CRC
    // error" and the path on the next line. Data and CRC errors share that code, so only the name
    // tells them apart.
    for (const COperationResult& known : kOperationResults) {
        if (known.result == result)
            ThrowOnArchive(known.hr, call, known.name, path);
    }
    // A result the table lacks, such as 10, still throws, with its number as the name.
    ThrowOnArchive(E_FAIL, call, L"operation result " + IntToWString(result), path);
}
