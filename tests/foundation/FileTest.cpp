/*
 * Exercises qzr::CFile on real files in a scratch folder: creating, opening with and without a
 * canceller, reading, seeking and file times. ExpectError runs the failing call and hands back the
 * error record, so a test can go on to check the HRESULT and the message text. CFixedFlag stands
 * in for the canceller that Open takes. The fixture owns the folder, and gtest builds a new
 * fixture for each test, so no files are shared between tests.
 */
#include "foundation/Exception.h"
#include "foundation/File.h"
#include "resources/strings/foundation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// The answer is fixed at construction, so a test decides before Open starts whether the call
// counts as cancelled.
class CFixedFlag : public CTerminable
{
public:
    explicit CFixedFlag(bool terminated) : m_terminated(terminated) {}
    bool IsTerminated() const override { return m_terminated; }

private:
    bool m_terminated;
};

// Runs body, expecting my::CException with the id; returns its record.
template <class TBody>
CSimpleErr ExpectError(UINT id, TBody body)
{
    // An exception of another type is not caught here and fails the test through gtest.
    try {
        body();
    } catch (const my::CException& e) {
        // Characters are narrowed one by one for the failure message, which is readable for ASCII
        // text only.
        EXPECT_EQ(id, e.m_id) << std::string(e.m_text.begin(), e.m_text.end());
        return e;
    }
    // ADD_FAILURE does not leave the function, so an empty record is returned and the caller's own
    // checks still run.
    ADD_FAILURE() << "no exception, expected " << id;
    return CSimpleErr();
}

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

}  // namespace

class FileTest : public ::testing::Test
{
protected:
    fvt_test::CTempDir m_dir;
};

TEST_F(FileTest, CreateErrorsNameDispositionAndPath)
{
    const std::wstring existing = m_dir.WriteFile(L"here.txt", "x");
    const std::wstring missing = m_dir / L"missing.txt";
    // The parent folder does not exist, which Windows reports as ERROR_PATH_NOT_FOUND, unlike a
    // missing file in an existing folder.
    const std::wstring noFolder = m_dir / L"no\\such\\file.txt";
    const struct
    {
        std::wstring path;
        DWORD disposition;
        UINT id;
        HRESULT hr;
        bool showsPath;
    } cases[] = {
        // The system text of the HRESULT takes the only "%s" of
        // IDS_FILE_ALREADY_EXISTS.
        {existing, CREATE_NEW, IDS_FILE_ALREADY_EXISTS, HRESULT_FROM_WIN32(ERROR_FILE_EXISTS), false},
        {missing, OPEN_EXISTING, IDS_FAILED_OPEN_FILE, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), true},
        {noFolder, CREATE_ALWAYS, IDS_FAILED_CREATE_FILE, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        qzr::CFile file;
        const CSimpleErr err =
            ExpectError(c.id, [&] { file.Create(c.path, GENERIC_READ, FILE_SHARE_READ, c.disposition); });
        EXPECT_EQ(c.hr, err.m_hr);
        // Compares two truth values, so the first case also fails if the path does turn up in the
        // text.
        EXPECT_EQ(c.showsPath, Contains(err.m_text, c.path));
        // A failed Create still leaves the path in the object, and the handle reads as null, not
        // as INVALID_HANDLE_VALUE.
        EXPECT_EQ(c.path, file.GetPath());
        EXPECT_EQ(nullptr, static_cast<HANDLE>(file));
    }
}

TEST_F(FileTest, OpenWithAndWithoutCanceller)
{
    const std::wstring path = m_dir.WriteFile(L"data.bin", std::string(5000, 'a'));
    const CFixedFlag running(false);
    // Both items are cast to the same pointer type because the loop's braced list must have a
    // single element type.
    for (const CTerminable* canceller : {static_cast<const CTerminable*>(nullptr), static_cast<const CTerminable*>(&running)}) {
        SCOPED_TRACE(canceller ? "worker" : "direct");
        qzr::CFile file;
        file.Open(path, canceller);
        EXPECT_NE(nullptr, static_cast<HANDLE>(file));
        EXPECT_EQ(5000u, file.GetSize());
        EXPECT_EQ(path, file.GetPath());

        qzr::CFile missing;
        const CSimpleErr err = ExpectError(IDS_FAILED_OPEN_FILE, [&] { missing.Open(m_dir / L"gone.bin", canceller); });
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), err.m_hr);
        EXPECT_TRUE(Contains(err.m_text, m_dir / L"gone.bin"));
    }
}

TEST_F(FileTest, OpensFolders)
{
    qzr::CFile folder;
    // Windows gives out a folder handle only with FILE_FLAG_BACKUP_SEMANTICS, so this fails if
    // Open stops passing that flag.
    folder.Open(m_dir.Path().wstring(), nullptr);
    EXPECT_NE(nullptr, static_cast<HANDLE>(folder));
}

TEST_F(FileTest, CancelledOpenFailsOrHasAlreadySucceeded)
{
    const std::wstring path = m_dir.WriteFile(L"data.bin", "abc");
    const CFixedFlag cancelled(true);
    qzr::CFile file;
    // Both outcomes pass. What must hold is the pairing: a normal return comes with a handle, an
    // exception comes with the open error and a null handle.
    try {
        file.Open(path, &cancelled);
        EXPECT_NE(nullptr, static_cast<HANDLE>(file));
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_OPEN_FILE, e.m_id);
        EXPECT_EQ(nullptr, static_cast<HANDLE>(file));
    }
}

TEST_F(FileTest, ReadErrors)
{
    const std::wstring path = m_dir.WriteFile(L"short.bin", "12345");
    qzr::CFile file;
    file.Create(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);

    std::string empty;
    // The string's size is the number of bytes wanted, and a request for none is refused as an
    // invalid argument.
    EXPECT_EQ(E_INVALIDARG, ExpectError(IDS_FAILED_READ_FILE, [&] { file.Read(empty); }).m_hr);

    std::string three(3, '\0');
    file.Read(three);
    EXPECT_EQ("123", three);

    std::string tooLong(8, '\0');
    // Three of the five bytes are already read, so only two are left for a request of eight. This
    // form of Read must fill the whole buffer and reports the shortfall as end of file.
    const CSimpleErr err = ExpectError(IDS_FAILED_READ_FILE, [&] { file.Read(tooLong); });
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), err.m_hr);
    EXPECT_TRUE(Contains(err.m_text, path));

    // Four back from the end of five bytes is offset 1, which also makes the next read independent
    // of where the failed one left the position.
    file.SeekFromEnd(-4);
    std::string rest(8, '\0');
    DWORD bytesRead = 0;
    // The form with a count accepts a short read: eight bytes wanted, four delivered. The string
    // keeps its size of eight, so the check below cuts it to bytesRead.
    file.Read(rest, bytesRead);
    EXPECT_EQ(4u, bytesRead);
    EXPECT_EQ("2345", rest.substr(0, bytesRead));
}

TEST_F(FileTest, LastWriteTime)
{
    qzr::CFile file;
    FILETIME time = {};
    // The file has not been opened yet, so the call must fail with E_HANDLE.
    EXPECT_EQ(E_HANDLE, ExpectError(IDS_FAILED_GET_FILE_TIME, [&] { file.GetLastWriteTime(time); }).m_hr);

    const std::wstring path = m_dir.WriteFile(L"t.bin", "t");
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // The expected time comes from the system by path, so the value read through the handle is
    // checked against an independent source.
    ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    file.Open(path, nullptr);
    file.GetLastWriteTime(time);
    EXPECT_EQ(0, ::CompareFileTime(&data.ftLastWriteTime, &time));
}
