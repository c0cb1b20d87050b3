/*
 * Tests reading files into memory and converting between string lists and blocks of NUL-terminated
 * strings. Each file test creates its files in a temporary directory declared before the handles,
 * so the handles are closed before the directory is destroyed. Buffers and counters often start
 * with stale values, which shows whether a call overwrites them or leaves them alone. Inputs with
 * embedded NULs carry an explicit length or rely on the literal's own terminator.
 */
#include "foundation/FileBuffer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Owns a file handle for one test.
class CHandle
{
public:
    // Takes over a handle, and also accepts INVALID_HANDLE_VALUE from a failed open, which the
    // destructor then does not close.
    explicit CHandle(HANDLE handle) : m_handle(handle) {}
    ~CHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    // Not copyable, since two owners would close the same handle twice.
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Returns INVALID_HANDLE_VALUE on failure. The caller owns the handle and wraps it in CHandle.
HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition = OPEN_EXISTING)
{
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file of the given size whose content is all zero; sparse where the file
// system allows, so the large sizes cost nothing.
std::wstring SizedFile(const fvt_test::CTempDir& temp, const wchar_t* name, LONGLONG size)
{
    const std::wstring path = temp / name;
    CHandle file(Open(path, GENERIC_WRITE, CREATE_ALWAYS));
    LARGE_INTEGER position{};
    position.QuadPart = size;
    // Moving the pointer past the end does not change the size; SetEndOfFile then makes the file
    // end there. The handle closes on return, so the caller can open the path anew.
    EXPECT_TRUE(::SetFilePointerEx(file.Get(), position, nullptr, FILE_BEGIN));
    EXPECT_TRUE(::SetEndOfFile(file.Get()));
    return path;
}

TEST(ReadFileToBuffer, ReadsTheWholeFile)
{
    const fvt_test::CTempDir temp;
    // The length of 4 keeps the NUL and what follows it; without it the string would stop after a.
    const std::string bytes("a\0b\xFF", 4);
    CHandle file(Open(temp.WriteFile(L"data.bin", bytes), GENERIC_READ));
    // Longer than the file, so the old bytes must disappear and not remain as a tail.
    std::vector<BYTE> buffer{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(S_OK, ReadFileToBuffer(file.Get(), buffer));
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), buffer);
}

TEST(ReadFileToBuffer, EmptyFileGivesAnEmptyBuffer)
{
    const fvt_test::CTempDir temp;
    CHandle file(Open(temp.WriteFile(L"empty.bin", ""), GENERIC_READ));
    std::vector<BYTE> buffer{1};
    EXPECT_EQ(S_OK, ReadFileToBuffer(file.Get(), buffer));
    EXPECT_TRUE(buffer.empty());
}

TEST(ReadFileToBuffer, RefusesFilesOf2GiBAndMoreWithoutTouchingTheBuffer)
{
    const fvt_test::CTempDir temp;
    // The first size that is refused, and one whose upper 32 bits are still 0, so a check of the
    // upper half alone would let both through.
    for (const LONGLONG size : {0x80000000LL, 0xFFFFFFFFLL}) {
        SCOPED_TRACE(size);
        CHandle file(Open(SizedFile(temp, L"large.bin", size), GENERIC_READ));
        std::vector<BYTE> buffer{7};
        EXPECT_EQ(E_OUTOFMEMORY, ReadFileToBuffer(file.Get(), buffer));
        EXPECT_EQ(std::vector<BYTE>{7}, buffer);
    }
}

TEST(ReadFileToBuffer, AShortReadIsAnError)
{
    // Read from the middle: fewer bytes arrive than the size promises, as when
    // the file shrinks between the size query and the read.
    const fvt_test::CTempDir temp;
    CHandle file(Open(temp.WriteFile(L"data.bin", "abcdef"), GENERIC_READ));
    ::SetFilePointer(file.Get(), 4, nullptr, FILE_BEGIN);
    std::vector<BYTE> buffer;
    // The size query says 6, but from position 4 only 2 bytes are left. This also shows that
    // reading starts at the current position and does not rewind.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), ReadFileToBuffer(file.Get(), buffer));
}

TEST(ReadFileToBuffer, FailuresAreHresults)
{
    const fvt_test::CTempDir temp;
    CHandle writeOnly(Open(temp.WriteFile(L"data.bin", "abc"), GENERIC_WRITE));
    std::vector<BYTE> buffer;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), ReadFileToBuffer(writeOnly.Get(), buffer));
    // Here the handle itself is bad, and its error comes back as an HRESULT in the same way.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE), ReadFileToBuffer(INVALID_HANDLE_VALUE, buffer));
}

// Out of order, past the end, and a handle that cannot read.
TEST(ReadFileAt, ReadsAtTheOffsetGiven)
{
    const fvt_test::CTempDir temp;
    CHandle file(Open(temp.WriteFile(L"data.bin", "abcdef"), GENERIC_READ));
    struct Case
    {
        ULONGLONG offset;
        DWORD count;
        std::string read;
    };
    // All rows share one handle, so each result must depend on the offset given and not on where
    // the last read ended. Asking for 9 bytes at offset 4 gives the 2 that exist; at or past the
    // end the call still succeeds, with a count of 0.
    for (const Case& c : {Case{3, 2, "de"}, Case{0, 3, "abc"}, Case{4, 9, "ef"}, Case{6, 2, ""}, Case{99, 1, ""}}) {
        SCOPED_TRACE(c.offset);
        char data[16] = {};
        // A wrong starting count, so the call must set it even when nothing is read.
        DWORD done = 7;
        ASSERT_TRUE(ReadFileAt(file.Get(), c.offset, data, c.count, done));
        EXPECT_EQ(c.read, std::string(data, done));
    }
    CHandle writeOnly(Open(temp.WriteFile(L"other.bin", "abc"), GENERIC_WRITE));
    char data[4] = {};
    DWORD done = 7;
    EXPECT_FALSE(ReadFileAt(writeOnly.Get(), 1, data, 2, done));
    // Read before any further file call could replace the thread's last error.
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), ::GetLastError());
    EXPECT_EQ(0u, done);
}

TEST(MakeDoubleNullList, EndsEveryEntryAndTheList)
{
    const struct
    {
        CStringList list;
        // Built with explicit lengths because the NULs are part of the expected text: the list a,
        // b gives a, NUL, b, NUL and the closing NUL, 5 characters. A list without entries gives a
        // single NUL.
        std::wstring text;
    } cases[] = {
        {{L"a", L"b"}, std::wstring(L"a\0b\0\0", 5)},
        {{}, std::wstring(1, L'\0')},
        {{L""}, std::wstring(1, L'\0')},
        // An empty entry would end the list for the shell and drop c.
        {{L"a", L"", L"c"}, std::wstring(L"a\0c\0\0", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.size());
        std::wstring text = L"old";
        MakeDoubleNullList(c.list, text);
        EXPECT_EQ(c.text, text);

        // Parsing the block again must return the same entries, apart from the empty ones, which
        // are left out when the block is built.
        CStringList parsed;
        ParseMultiStringW(parsed, text.c_str());
        CStringList nonEmpty = c.list;
        nonEmpty.remove(L"");
        EXPECT_EQ(nonEmpty, parsed);
    }
}

TEST(ParseMultiString, AppendsEntriesUpToTheEmptyOne)
{
    CStringList list{L"first"};
    // Stops at the empty entry, so c is not read.
    ParseMultiStringW(list, L"a\0b\0\0c\0");
    // The first entry is empty, so nothing is added.
    ParseMultiStringW(list, L"\0x\0");
    // The literal's implicit terminator supplies the second NUL that ends this block. Entries
    // already in the list are appended again, not merged.
    ParseMultiStringW(list, L"a\0b\0");
    EXPECT_EQ((CStringList{L"first", L"a", L"b", L"a", L"b"}), list);
}

TEST(ParseMultiString, AnsiBlocksUseTheThreadsCodePage)
{
    // Under a Japanese thread locale the bytes 93 FA are one character, which
    // UTF-8 would not read.
    const LCID previous = ::GetThreadLocale();
    // The code page follows the thread's locale, so the test fails early if that cannot be
    // changed.
    ASSERT_TRUE(::SetThreadLocale(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT)));
    CStringList list;
    ParseMultiStringA(list, "a\0\x93\xFA\0\0");
    ::SetThreadLocale(previous);
    EXPECT_EQ((CStringList{L"a", L"\u65E5"}), list);
}

}  // namespace
