/*
 * Turns a message id and its arguments into the text of an error record, which the exception
 * classes carry to their handler. Set or SetHr stores the id and HRESULT, then FormatMsg loads the
 * format from the string table and fills in the placeholders. Arguments are borrowed pointers that
 * must stay valid until that formatting is done. A missing message text is itself reported by an
 * exception, which then leaves the constructor in place of the intended one.
 */
#include "foundation/Exception.h"

#include "atl/AtlModule.h"
#include "resources/strings/foundation.h"

#include <cwctype>

namespace {

constexpr size_t kMaxFormatGrowth = 1023;

// Used only when the string table lacks the text of the missing-string error
// itself: the error must still be reportable, and loading it again would
// recurse without end.
constexpr const wchar_t* kMissingStringFallback = L"Resource string is missing - %s\n\nID: %s";

// One pass over the format, so a placeholder inside an argument is not expanded. With the argument
// "a", the format "%s: 5%% of %d" gives "a: 5% of %d". No argument may point into out, which is
// cleared first.
void Substitute(std::wstring& out, const std::wstring& format, const CMsgArg* args, size_t count)
{
    out.clear();
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c != L'%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const wchar_t conversion = format[i + 1];
        if (conversion == L's') {
            if (next < count && args[next].Get())
                out += args[next].Get();
            // Counted even when the argument is absent, so later placeholders keep their own
            // arguments.
            ++next;
            ++i;
        } else if (conversion == L'%') {
            out += L'%';
            ++i;
        } else {
            out += c;
        }
    }
    if (out.size() > format.size() + kMaxFormatGrowth)
        out.resize(format.size() + kMaxFormatGrowth);
}

std::wstring HresultDetail(HRESULT hr)
{
    std::wstring text;
    GetHresultText(text, hr);
    TrimIf(text, IsSpaceOrCr);
    return text;
}

[[noreturn]] void ThrowMissingString(UINT id, HRESULT hr)
{
    std::wstring format;
    if (!LoadResourceString(format, IDS_RESOURCE_STRING_MISSING, false))
        format = kMissingStringFallback;
    const std::wstring idText = ToDecString(id);
    const std::wstring hrText = HresultDetail(hr);
    const CMsgArg args[] = {hrText, idText};
    // Filled field by field: Set and SetHr load their text with throwing on and would come back
    // here when this very text is missing.
    CSimpleErr err;
    err.m_id = IDS_RESOURCE_STRING_MISSING;
    err.m_hr = hr;
    Substitute(err.m_text, format, args, 2);
    throw my::CException(err);
}

std::wstring ToHex(UINT64 value)
{
    std::wstring text;
    // Runs at least once, so 0 gives "0"; 0x1F gives "1f".
    do {
        text.insert(text.begin(), L"0123456789abcdef"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

}  // namespace

bool LoadResourceString(std::wstring& out, UINT id, bool throwIfMissing)
{
    constexpr size_t kLargestBuffer = 65536;
    const HINSTANCE module = ATL::_AtlBaseModule.GetResourceInstance();
    for (size_t size = 256;; size *= 10) {
        out.assign(size, L'\0');
        const int count = ::LoadStringW(module, id, out.data(), static_cast<int>(size));
        // LoadStringW also returns 0 for an empty string, which therefore counts as missing.
        if (count <= 0) {
            const HRESULT hr = LastErrorHresult();
            out.clear();
            if (throwIfMissing)
                ThrowMissingString(id, hr);
            return false;
        }
        // LoadStringW cuts a text that does not fit and then returns size - 1, so a count of 255
        // with 256 characters may be a cut text and the next size is tried: 2,560, 25,600 and last
        // 256,000.
        if (static_cast<size_t>(count) < size - 1) {
            out.resize(count);
            return true;
        }
        if (size > kLargestBuffer) {
            out.clear();
            if (throwIfMissing)
                throw my::CException(IDS_RESOURCE_STRING_TOO_LONG, ToDecString(id));
            return false;
        }
    }
}

bool FormatResourceStringArgs(std::wstring& out, UINT id, const CMsgArg* args, size_t count)
{
    std::wstring format;
    LoadResourceString(format, id, true);
    Substitute(out, format, args, count);
    return true;
}

void GetHresultText(std::wstring& out, HRESULT hr)
{
    DWORD code = static_cast<DWORD>(hr);
    // 0x80080005, for example, is looked up as 5.
    if ((code & 0x1FFF0000) == 0x00080000)
        code &= 0xFFFF;
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores the address of its own buffer
    // through the pointer argument, hence the cast and the LocalFree.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length != 0 && buffer) {
        out.assign(buffer, length);
        ::LocalFree(buffer);
        return;
    }
    if (buffer)
        ::LocalFree(buffer);
    out = L"Unknown HRESULT: " + ToHex(code);
}

HRESULT LastErrorHresult()
{
    return HRESULT_FROM_WIN32(::GetLastError());
}

bool IsSpaceOrCr(wchar_t c)
{
    return std::iswspace(c) || c == L'\r';
}

std::wstring ToDecString(UINT32 value) { return std::to_wstring(value); }
std::wstring UIntToWString(UINT32 value) { return std::to_wstring(value); }
std::wstring UShortToString(USHORT value) { return std::to_wstring(value); }
std::wstring IntToWString(INT32 value) { return std::to_wstring(value); }
std::wstring ToHexString(UINT32 value) { return ToHex(value); }
// Through UINT32 first, so that -1 gives "ffffffff" and is not sign-extended to sixteen digits.
std::wstring ToHexStringInt(INT32 value) { return ToHex(static_cast<UINT32>(value)); }
std::wstring ULongLongToWString(UINT64 value) { return std::to_wstring(value); }
std::wstring LongLongToWString(INT64 value) { return std::to_wstring(value); }

CSimpleErr::CSimpleErr(UINT id, CMsgArg t1, CMsgArg t2, CMsgArg t3)
{
    Set(id, t1, t2, t3);
}

CSimpleErr::CSimpleErr(UINT id, HRESULT hr)
{
    SetHr(id, hr);
}

bool CSimpleErr::Set(UINT id, CMsgArg t1, CMsgArg t2, CMsgArg t3, CMsgArg t4, CMsgArg t5, CMsgArg t6)
{
    // Stored before the formatting: if that throws, a reused record keeps the new id beside its
    // old text.
    m_id = id;
    m_hr = S_OK;
    if (id == 0) {
        m_text.clear();
        return false;
    }
    FormatMsg(id, t1, t2, t3, t4, t5, t6);
    return true;
}

void CSimpleErr::SetHr(UINT id, HRESULT hr, CMsgArg t1, CMsgArg t2, CMsgArg t3, CMsgArg t4, CMsgArg t5)
{
    m_id = id;
    m_hr = hr;
    const std::wstring hrText = HresultDetail(hr);
    FormatMsg(id, hrText, t1, t2, t3, t4, t5);
}

void CSimpleErr::FormatMsg(UINT id, CMsgArg t1, CMsgArg t2, CMsgArg t3, CMsgArg t4, CMsgArg t5, CMsgArg t6)
{
    const CMsgArg args[] = {t1, t2, t3, t4, t5, t6};
    FormatResourceStringArgs(m_text, id, args, 6);
}

namespace my {

CException::CException(UINT id, CMsgArg t1, CMsgArg t2, CMsgArg t3)
    : CSimpleErr(id, t1, t2, t3)
{
}

CException::CException(UINT id, HRESULT hr, CMsgArg t1, CMsgArg t2)
{
    SetHr(id, hr, t1, t2);
}

CException::CException(const CSimpleErr& err)
    : CSimpleErr(err)
{
}

CCtrlException::CCtrlException(HWND ctrl, UINT id)
    : CException(id), m_ctrl(ctrl)
{
}

CCtrlException::CCtrlException(const CSimpleErr& err)
    : CException(err)
{
}

}  // namespace my
