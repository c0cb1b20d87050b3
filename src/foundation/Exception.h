#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace boost {
class regex_error;
}

// One text argument of a message: borrowed, or absent (null). Every "%s" of
// a message consumes one; an absent one is rendered as an empty text.
class CMsgArg
{
public:
    CMsgArg() = default;
    CMsgArg(const wchar_t* text) : m_text(text) {}
    CMsgArg(const std::wstring& text) : m_text(text.c_str()) {}

    const wchar_t* Get() const { return m_text; }

private:
    const wchar_t* m_text = nullptr;
};

// The string-table text of id from the program's resource module (its own
// module unless the ATL base module names another). On failure the output is
// empty; with throwIfMissing it throws my::CException
// IDS_RESOURCE_STRING_MISSING (or IDS_RESOURCE_STRING_TOO_LONG when the text
// does not fit even the largest buffer).
bool LoadResourceString(std::wstring& out, UINT id, bool throwIfMissing = true);

// Loads the format of id (throwing when it is missing) and replaces each "%s"
// by the next argument; "%%" gives "%". The result is at most 1,023
// characters longer than the format; a longer one is cut.
bool FormatResourceStringArgs(std::wstring& out, UINT id, const CMsgArg* args, size_t count);

template <class... TArgs>
bool FormatResourceString(std::wstring& out, UINT id, const TArgs&... args)
{
    const CMsgArg list[] = {CMsgArg(args)..., CMsgArg()};
    return FormatResourceStringArgs(out, id, list, sizeof...(TArgs));
}

// The system's message text of hr (with its trailing line break), or
// "Unknown HRESULT: " and the code in lower-case hexadecimal. A code of
// facility 8 is looked up by its low 16 bits.
void GetHresultText(std::wstring& out, HRESULT hr);

// The HRESULT of the thread's last Win32 error (0 when there is none).
HRESULT LastErrorHresult();

bool IsSpaceOrCr(wchar_t c);

// Cuts the text at its first NUL, then removes the leading and trailing
// characters for which pred holds.
template <class TPred>
void TrimIf(std::wstring& text, TPred pred)
{
    const size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos)
        text.resize(nul);
    size_t end = text.size();
    while (end > 0 && pred(text[end - 1]))
        --end;
    size_t begin = 0;
    while (begin < end && pred(text[begin]))
        ++begin;
    text = text.substr(begin, end - begin);
}

template <class TPred>
void TrimCopyIf(std::wstring& out, const std::wstring& text, TPred pred)
{
    out = text;
    TrimIf(out, pred);
}

// Number texts in the classic format: no grouping, no width.
std::wstring ToDecString(UINT32 value);
std::wstring UIntToWString(UINT32 value);
std::wstring UShortToString(USHORT value);
std::wstring IntToWString(INT32 value);
std::wstring ToHexString(UINT32 value);
std::wstring ToHexStringInt(INT32 value);
std::wstring ULongLongToWString(UINT64 value);
std::wstring LongLongToWString(INT64 value);

// An error record: message id (0: no error), HRESULT and formatted text.
class CSimpleErr
{
public:
    CSimpleErr() = default;
    explicit CSimpleErr(UINT id, CMsgArg t1 = {}, CMsgArg t2 = {}, CMsgArg t3 = {});
    CSimpleErr(UINT id, HRESULT hr);

    // id 0 clears the record and returns false.
    bool Set(UINT id, CMsgArg t1 = {}, CMsgArg t2 = {}, CMsgArg t3 = {},
             CMsgArg t4 = {}, CMsgArg t5 = {}, CMsgArg t6 = {});
    // The first "%s" of the message receives the trimmed system text of hr.
    void SetHr(UINT id, HRESULT hr, CMsgArg t1 = {}, CMsgArg t2 = {}, CMsgArg t3 = {},
               CMsgArg t4 = {}, CMsgArg t5 = {});
    // Sets only the text.
    void FormatMsg(UINT id, CMsgArg t1 = {}, CMsgArg t2 = {}, CMsgArg t3 = {},
                   CMsgArg t4 = {}, CMsgArg t5 = {}, CMsgArg t6 = {});
    // Codes with a message of their own get it, any other IDS_REGEX_ERROR.
    void SetRegexError(const boost::regex_error& error);

    UINT m_id = 0;
    HRESULT m_hr = S_OK;
    std::wstring m_text;
};

namespace my {

// The one exception type of the system. The standard base stays empty:
// readers use the CSimpleErr part, never what().
class CException : public std::exception, public CSimpleErr
{
public:
    explicit CException(UINT id, CMsgArg t1 = {}, CMsgArg t2 = {}, CMsgArg t3 = {});
    CException(UINT id, HRESULT hr, CMsgArg t1 = {}, CMsgArg t2 = {});
    explicit CException(const CSimpleErr& err);
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    ~CException() override = default;
};

// An error that concerns one dialog control, which the handler focuses.
class CCtrlException : public CException
{
public:
    CCtrlException(HWND ctrl, UINT id);
    explicit CCtrlException(const CSimpleErr& err);
    CCtrlException(const CCtrlException&) = default;
    CCtrlException& operator=(const CCtrlException&) = default;

    HWND m_ctrl = nullptr;
};

}  // namespace my

// Base of objects that run work for another: the guard fills m_err, the owner
// reads it after the work. TErr is CSimpleErr or my::CException.
template <class TErr>
class CHasErr
{
public:
    const TErr& GetErr() const { return m_err; }
    bool HasErr() const { return m_err.m_id != 0; }

protected:
    TErr m_err{0};
};
