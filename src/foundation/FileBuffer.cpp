/*
 * Reads a file into memory, whole or from a given offset, and converts between string lists and
 * blocks of NUL-terminated strings that end with an empty one.
 */
#include "foundation/FileBuffer.h"

#include "foundation/Strings.h"

#include <cstring>
#include <cwchar>
#include <limits>
#include <new>

HRESULT ReadFileToBuffer(HANDLE file, std::vector<BYTE>& buffer)
{
    DWORD high = 0;
    const DWORD low = ::GetFileSize(file, &high);
    // 0xFFFFFFFF can also be the low half of a real size, so only the last error tells a failure.
    if (low == INVALID_FILE_SIZE) {
        const DWORD error = ::GetLastError();
        if (error != NO_ERROR)
            return HRESULT_FROM_WIN32(error);
    }
    const ULONGLONG size = (static_cast<ULONGLONG>(high) << 32) | low;
    // The cap also keeps the size within the DWORD count of the single ReadFile.
    if (size > static_cast<ULONGLONG>(std::numeric_limits<INT32>::max()))
        return E_OUTOFMEMORY;
    try {
        buffer.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (size == 0)
        return S_OK;
    DWORD read = 0;
    if (!::ReadFile(file, buffer.data(), static_cast<DWORD>(size), &read, nullptr))
        return HRESULT_FROM_WIN32(::GetLastError());
    // A file that shrank since its size was asked must not pass as whole with
    // zero bytes at its end.
    if (read != size)
        return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    return S_OK;
}

bool ReadFileAt(HANDLE file, ULONGLONG offset, void* data, DWORD count, DWORD& done)
{
    done = 0;
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    // At the end of the file this can still succeed with done below count, so the caller must
    // compare them.
    return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) && ::ReadFile(file, data, count, &done, nullptr);
}

void MakeDoubleNullList(const CStringList& list, std::wstring& text)
{
    text.clear();
    for (const std::wstring& element : list) {
        // An empty element would end the block early for a reader: "a", "", "b" becomes a, NUL, b,
        // NUL, NUL.
        if (element.empty())
            continue;
        text += element;
        text += L'\0';
    }
    text += L'\0';
}

void ParseMultiStringW(CStringList& list, const wchar_t* block)
{
    for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1)
        list.emplace_back(entry);
}

void ParseMultiStringA(CStringList& list, const char* block)
{
    for (const char* entry = block; *entry; entry += std::strlen(entry) + 1) {
        std::wstring text;
        ToWide(CP_THREAD_ACP, entry, std::strlen(entry), text);
        list.push_back(std::move(text));
    }
}
