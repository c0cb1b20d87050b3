/*
 * Runs the archiver built on 7z.dll against small archives from the data folder and pins what it
 * lists, extracts, reports and asks. The fixture loads the library once and keeps it in s_dll; a
 * factory is looked up there by format name, makes an archiver, and is handed to that archiver
 * before the open. Entries are then read by finding an item, opening a stream on it and draining
 * the stream. The LzmaStreamTest cases at the end need no library: they drive the COM stream
 * adapters directly, with a memory stream and with streams and sinks that throw.
 */
#include "ArchiveTestSupport.h"
#include "BombArchives.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"

#include "archive/ArchiverLzma.h"
#include "archive/ArchiverManager.h"
#include "archive/ArchiverZip.h"
#include "archive/EntrySink.h"
#include "archive/LzmaDll.h"
#include "archive/LzmaStreams.h"
#include "atl/AtlException.h"
#include "foundation/Exception.h"
#include "imaging/ComObjectCreate.h"
#include "support/DataPath.h"
#include "support/PromptWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

using namespace archive_test;

namespace {

// The library beside the test program, loaded once for the whole suite.
class ArchiverLzmaTest : public ::testing::Test
{
protected:
    // GoogleTest calls this once before the first test of the fixture, so the tests share one
    // loaded library. A test must therefore leave s_dll as it found it.
    static void SetUpTestSuite()
    {
        s_dll = new CDll;
        s_dll->Load(L"7z.dll");
    }
    // Runs after the last test of the fixture. The pointer is reset so that nothing can reach the
    // deleted library through it.
    static void TearDownTestSuite()
    {
        delete s_dll;
        s_dll = nullptr;
    }

    // Compares format names exactly and wraps the first match in a new factory, so two calls give
    // two distinct factories over the same handler. GoogleTest's ASSERT macros need a function
    // returning void, which is why an unknown name is recorded with ADD_FAILURE and answered with
    // null.
    static std::shared_ptr<CArchiverFactoryLzma> Factory(const std::wstring& format)
    {
        for (const auto& handler : s_dll->GetHandlers()) {
            if (handler->GetName() == format)
                return std::make_shared<CArchiverFactoryLzma>(handler);
        }
        ADD_FAILURE() << "no format " << testing::PrintToString(format);
        return nullptr;
    }

    // Goes through the factory as the program would. The static cast relies on this factory making
    // nothing but CArchiverLzma. Exceptions from Open pass through to the caller, which the
    // password test uses to check failed opens.
    static std::shared_ptr<CArchiverLzma> OpenArchive(const std::wstring& format, const std::wstring& name)
    {
        auto factory = Factory(format);
        auto archiver = std::static_pointer_cast<CArchiverLzma>(factory->CreateArchiver());
        archiver->SetFactory(factory);
        archiver->Open(ListOf(fvt_test::DataPath(L"archive\\" + name)));
        return archiver;
    }

    // Finds the item by its path, opens a stream on it and reads to the end. For an archive with
    // encrypted entries this is where the password is asked for, so one call can fail and the next
    // one succeed on the same archiver.
    static std::string ReadEntry(CArchiverLzma& archiver, const std::wstring& entry)
    {
        std::shared_ptr<CFileItem> item;
        archiver.GetItem(item, entry);
        ATL::CComPtr<IStream> stream;
        archiver.OpenStream(stream, *item, 0);
        return ReadAll(stream);
    }

    static CDll* s_dll;
};

CDll* ArchiverLzmaTest::s_dll = nullptr;

// The content of sub\a.txt in the test archives. Its 16 characters, line feed included, are the
// size the listing test expects.
const std::string kEntryBytes = "seven zip bytes\n";

// Builds the same path that OpenArchive opens, for tests that need it as text, such as the last
// line of an error message.
std::wstring DataFile(const std::wstring& name)
{
    return fvt_test::DataPath(L"archive\\" + name);
}

}  // namespace

// Both archives hold the same single file under the same path, so one set of expectations serves
// two formats.
TEST_F(ArchiverLzmaTest, ListsAndExtractsFilesOfSevenZipAndTar)
{
    struct Case
    {
        const wchar_t* format;
        const wchar_t* file;
    } cases[] = {{L"7z", L"small.7z"}, {L"tar", L"small.tar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
        auto archiver = OpenArchive(c.format, c.file);
        CFileItemList items;
        archiver->GetItems(items);
        // The folder "sub" itself is left out.
        ASSERT_EQ(items.size(), 1u);
        // A cast to a reference throws std::bad_cast when the item is of another type, so a wrong
        // item type fails the test instead of being read as something it is not.
        const auto& item = dynamic_cast<const CArchiveItem&>(*items[0]);
        EXPECT_EQ(item.GetEntryPath(), L"sub\\a.txt");
        EXPECT_EQ(item.GetSize(), 16);
        // One step of the high half of a FILETIME is 2^32 times 100 ns, about 429 seconds. A real
        // file date therefore has a high half other than zero, while a time that was never filled
        // in has zero.
        EXPECT_NE(item.GetTime().dwHighDateTime, 0u);
        EXPECT_EQ(item.GetFactory(), archiver->GetFactory());

        ATL::CComPtr<IStream> stream;
        archiver->OpenStream(stream, item, 0);
        EXPECT_EQ(ReadAll(stream), kEntryBytes);
        archiver->Close();
    }
}

TEST_F(ArchiverLzmaTest, FindsEntriesWithEitherSeparatorButExactCase)
{
    auto archiver = OpenArchive(L"7z", L"small.7z");
    EXPECT_EQ(ReadEntry(*archiver, L"sub/a.txt"), kEntryBytes);
    EXPECT_EQ(ReadEntry(*archiver, L"sub\\a.txt"), kEntryBytes);
    // Only the case of the folder differs from the stored path, yet the answer is the same as for
    // the absent b.txt on the next line.
    EXPECT_EQ(ThrownId([&] { archiver->FindIndex(L"SUB\\a.txt"); }), IDS_PATH_NOT_FOUND);
    EXPECT_EQ(ThrownId([&] { archiver->FindIndex(L"sub\\b.txt"); }), IDS_PATH_NOT_FOUND);

    // An item made without an index is found by its path.
    CArchiveItem byPath;
    byPath.SetEntryPath(L"sub/a.txt");
    ATL::CComPtr<IStream> stream;
    archiver->OpenStream(stream, byPath, 0);
    EXPECT_EQ(ReadAll(stream), kEntryBytes);
}

// GetItems leaves folders out, but GetItem still finds one by name. Opening it must give a stream
// that ends at once, not an error.
TEST_F(ArchiverLzmaTest, AFolderItemGivesAnEmptyStream)
{
    auto archiver = OpenArchive(L"7z", L"small.7z");
    std::shared_ptr<CFileItem> folder;
    archiver->GetItem(folder, L"sub");
    EXPECT_TRUE(folder->IsFolder());
    ATL::CComPtr<IStream> stream;
    archiver->OpenStream(stream, *folder, 0);
    EXPECT_EQ(ReadAll(stream), "");
}

// The library's answer reaches the user with what it means and the archive
// it concerns, after the system's text of its code.
TEST_F(ArchiverLzmaTest, ErrorsNameTheLibrarysAnswerAndTheArchive)
{
    // The open succeeds although the archive is damaged, because the fault lies in the entry's
    // data and shows only when that is extracted.
    auto archiver = OpenArchive(L"7z", L"damaged.7z");
    EXPECT_EQ(ThrownId([&] { ReadEntry(*archiver, L"sub\\a.txt"); }), IDS_7Z_ERROR);
    // A second read of the same entry fails again, so the first failure leaves the archiver
    // usable. Only the end of the text is compared, which leaves the system's wording in front of
    // it open.
    const std::wstring damaged = ThrownText([&] { ReadEntry(*archiver, L"sub\\a.txt"); });
    EXPECT_TRUE(damaged.ends_with(L"\n\nIInArchive::Extract: CRC error\n" + DataFile(L"damaged.7z")))
        << testing::PrintToString(damaged);

    fvt_test::CTempDir dir;
    const std::wstring fake = dir.WriteFile(L"fake.7z", "not a 7z archive at all, just text");
    auto none = std::static_pointer_cast<CArchiverLzma>(Factory(L"7z")->CreateArchiver());
    // S_FALSE has the value 1 and passes the SUCCEEDED test, so the archiver has to treat it as an
    // error on its own account. The system's text for code 1 is "Invalid function.", which
    // explains the odd first line of the message.
    EXPECT_EQ(ThrownText([&] { none->Open(ListOf(fake)); }),
              L"A function of 7z.dll returned an error - Invalid function.\n\nIInArchive::Open: S_FALSE: not an archive of "
              L"this format\n" +
                  fake);
}

// Encrypted headers (asked for at the open) and encrypted entries (asked
// for at the read), with and without the password cache: what the user
// answers (nothing: a cancel) and what comes out. A password that failed is
// never kept.
TEST_F(ArchiverLzmaTest, EncryptedArchivePasswords)
{
    // The third case shows how the counts work. The first open prompts once, gets "wrong", fails
    // with IDS_7Z_ERROR and stores nothing. The second open has to prompt again, which makes 2,
    // and the script now has no answer left, so it ends as a cancel. In the cancelled case the
    // stored mark answers the second open, and the count stays at 1.
    const struct
    {
        const char* name;
        bool cache;
        const wchar_t* file;
        std::vector<std::wstring> answers;
        // Zero means that the open must succeed; otherwise the id the first open must throw, and
        // the read fields are not used.
        UINT openError;
        // How many reads must fail with IDS_7Z_ERROR before the one that reads is about.
        int failedReads;
        bool reads;
        int prompts;
        // The prompts after a second open, which the script answers with
        // a cancel when it has nothing left.
        int promptsOnRetry;
    } cases[] = {
        {"headers asked once, then cached", true, L"encrypted-headers.7z", {L"right"}, 0, 0, true, 1, 1},
        // The user's cancel holds until the next open command clears it.
        {"headers prompt cancelled", true, L"encrypted-headers.7z", {}, IDS_PASSWORD_DECLINED, 0, false, 1, 1},
        {"headers password wrong, asked again", true, L"encrypted-headers.7z", {L"wrong"}, IDS_7Z_ERROR, 0, false,
         1, 2},
        {"entry password wrong, then right", true, L"encrypted-entries.7z", {L"wrong", L"right"}, 0, 1, true, 2, 2},
        {"entries without password cache", false, L"encrypted-entries.7z", {}, 0, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case and destroyed at the end of the loop body, so no password or
        // prompt count carries over. Without it there is no password manager at all, which the
        // else branch confirms.
        std::optional<fvt_test::CPromptWindow> script;
        if (c.cache) {
            script.emplace();
            script->answers.assign(c.answers.begin(), c.answers.end());
        } else {
            ASSERT_EQ(CPasswordManager::GetInstance(), nullptr);
        }
        // Both lambdas read the live counters at each call and answer 0 in the case that runs
        // without a script.
        const auto prompts = [&] { return script ? script->prompts : 0; };
        const auto stored = [&] { return script ? script->manager.GetCount() : 0u; };
        if (c.openError != 0) {
            EXPECT_EQ(ThrownId([&] { OpenArchive(L"7z", c.file); }), c.openError);
            EXPECT_EQ(prompts(), c.prompts);
            // A wrong password is never kept; a cancel is, as a mark.
            EXPECT_EQ(stored(), c.openError == IDS_PASSWORD_DECLINED ? 1u : 0u);
            // Both cases end in IDS_PASSWORD_DECLINED here, for different reasons: one finds the
            // mark of the earlier cancel, the other prompts and gets no answer.
            EXPECT_EQ(ThrownId([&] { OpenArchive(L"7z", c.file); }), IDS_PASSWORD_DECLINED);
            EXPECT_EQ(prompts(), c.promptsOnRetry);
            continue;
        }
        auto archiver = OpenArchive(L"7z", c.file);
        // The archiver stays open across the failures, so the later good read shows that a wrong
        // password does not spoil it. With the answers "wrong" and "right" the loop runs once and
        // the read below uses the second answer.
        for (int i = 0; i < c.failedReads; ++i) {
            EXPECT_EQ(ThrownId([&] { ReadEntry(*archiver, L"sub\\a.txt"); }), IDS_7Z_ERROR);
            EXPECT_EQ(stored(), 0u);
        }
        if (c.reads) {
            EXPECT_EQ(ReadEntry(*archiver, L"sub\\a.txt"), kEntryBytes);
        }
        EXPECT_EQ(prompts(), c.prompts);
        // Where no read succeeded there is no password to find again, so the check of the second
        // open is skipped.
        if (!c.reads)
            continue;
        // The cache now knows the password: a second open asks nobody.
        EXPECT_EQ(ReadEntry(*OpenArchive(L"7z", c.file), L"sub\\a.txt"), kEntryBytes);
        EXPECT_EQ(prompts(), c.promptsOnRetry);
    }
}

// Without bytes the extension alone decides, in any case of letters, and the best answer is a
// maybe. With bytes the signature can turn that maybe into a no.
TEST_F(ArchiverLzmaTest, FactoryAnswersByExtensionThenBySignature)
{
    auto tar = Factory(L"tar");
    CItemIDListHandle none;
    EXPECT_EQ(tar->IsSupported(none, L"a.TAR", L"TAR", nullptr, 0), ARCHIVER_MAYBE);
    EXPECT_EQ(tar->IsSupported(none, L"a.zip", L"zip", nullptr, 0), ARCHIVER_UNSUPPORTED);

    // A tar header carries its "ustar" mark at offset 257. The 512 bytes reach past it and show
    // that it is absent, while the first 100 bytes end before it and cannot rule the format out.
    const std::string text(512, 'x');
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    EXPECT_EQ(tar->IsSupported(none, L"a.tar", L"tar", bytes, text.size()), ARCHIVER_UNSUPPORTED);
    EXPECT_EQ(tar->IsSupported(none, L"a.tar", L"tar", bytes, 100), ARCHIVER_MAYBE);
    EXPECT_STREQ(tar->GetName(), L"tar");
}

TEST_F(ArchiverLzmaTest, TheRegistryOpensArchivesThroughTheFactories)
{
    CRegistryScope scope;
    for (const auto& handler : s_dll->GetHandlers())
        CArchiverManager::GetInstance().AddFactory(std::make_shared<CArchiverFactoryLzma>(handler));
    for (const wchar_t* name : {L"small.7z", L"small.tar"}) {
        const std::wstring path = DataFile(name);
        // CreateArchiver only chooses the archiver and makes it; the caller still has to open it
        // with the same list.
        auto archiver = CArchiverManager::GetInstance().CreateArchiver(ListOf(path));
        ASSERT_NE(archiver, nullptr) << testing::PrintToString(path);
        archiver->Open(ListOf(path));
        CFileItemList items;
        archiver->GetItems(items);
        EXPECT_EQ(items.size(), 1u);
    }
}

// libzip refuses a whole zip for one name flagged UTF-8 that is not; the
// library's zip format reads the good entries in its place, and the items
// it lists open again through the zip archiver.
TEST_F(ArchiverLzmaTest, AZipLibzipRefusesWholeIsReadThroughTheLibrarysZipFormat)
{
    // Both entries share this data, so the name of the second is the only thing that can make the
    // archive fail. The bytes FF and FE occur in no valid UTF-8 text.
    const CDeflated good = DeflatedZeros(1, "good");
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(
        L"odd.zip", ZipArchive({{"good.bin", good, static_cast<uint32_t>(good.size)},
                                {"odd\xFF\xFE.bin", good, static_cast<uint32_t>(good.size), false, true}}));
    auto zipFactory = std::make_shared<CArchiverFactoryZip>();
    // Makes a new archiver at each call, so every open starts from the file and sees the factories
    // registered at that moment.
    const auto open = [&] {
        auto archiver = zipFactory->CreateArchiver();
        archiver->SetFactory(zipFactory);
        archiver->Open(ListOf(path));
        return archiver;
    };
    CRegistryScope scope;
    CArchiverManager::GetInstance().AddFactory(zipFactory);
    // With the zip factory alone in the registry there is nothing to fall back on, and libzip's
    // error reaches the caller. The library's zip format must not be added before this check.
    EXPECT_EQ(ThrownId([&] { open(); }), IDS_ZIP_ERROR);

    CArchiverManager::GetInstance().AddFactory(Factory(L"zip"));
    CFileItemList items;
    open()->GetItems(items);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0]->GetItemName(), L"good.bin");
    // The items name the zip factory although the library read them, so whoever opens them later
    // comes back through the zip archiver and its fallback.
    EXPECT_EQ(items[0]->GetFactory(), zipFactory);
    std::shared_ptr<CFileItem> item;
    auto again = open();
    again->GetItem(item, L"good.bin");
    ATL::CComPtr<IStream> stream;
    again->OpenStream(stream, *item, 0);
    EXPECT_EQ(ReadAll(stream).substr(0, 4), "good");
}

// The adapter presents an IStream to the library as its own input interface. The write below
// leaves the memory stream at position 6, so the reads depend on the seek before them.
TEST(LzmaStreamTest, InStreamReadsSeeksAndSizesTheHeldStream)
{
    ATL::CComPtr<IStream> memory;
    ASSERT_HRESULT_SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &memory));
    ULONG written = 0;
    ASSERT_HRESULT_SUCCEEDED(memory->Write("abcdef", 6, &written));

    ATL::CComPtr<lzma::IInStream> in;
    // CreateComObject fills the interface pointer and also gives access to the class itself, which
    // is needed for SetStream, as that is not part of the interface.
    CreateComObject<CLzmaInStream>(in, L"CLzmaInStream", L"cast")->SetStream(memory);
    UINT64 position = 99;
    // The seek origins are 0, 1 and 2, so 3 is the first value that has to be refused.
    EXPECT_EQ(in->Seek(0, 3, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(in->Seek(2, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position, 2u);
    char buffer[8] = {};
    UINT32 processed = 0;
    // Asking for more than is left is no error.
    EXPECT_EQ(in->Read(buffer, sizeof(buffer), &processed), S_OK);
    EXPECT_EQ(std::string(buffer, processed), "cdef");

    ATL::CComQIPtr<lzma::IStreamGetSize> size(in);
    ASSERT_NE(size, nullptr);
    UINT64 bytes = 0;
    EXPECT_EQ(size->GetSize(&bytes), S_OK);
    EXPECT_EQ(bytes, 6u);

    ATL::CComPtr<lzma::IInStream> empty;
    // No SetStream call follows, so the adapter holds nothing and must say so with E_POINTER.
    CreateComObject<CLzmaInStream>(empty, L"CLzmaInStream", L"cast");
    EXPECT_EQ(empty->Seek(0, STREAM_SEEK_SET, nullptr), E_POINTER);
    // Only the interfaces it implements are answered.
    ATL::CComQIPtr<lzma::IOutStream> out(in);
    EXPECT_EQ(out, nullptr);
}

namespace {

// A stream whose every method throws, as code behind a COM method may; only
// the reference count works.
class CThrowingStream : public IStream
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = iid == IID_IUnknown || iid == IID_IStream || iid == IID_ISequentialStream ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // Never deletes, since the object lives on the test's stack; the count starts at 1 for the
    // test itself.
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
    // The methods throw different types on purpose: an int here, ATL's exception in Seek, the
    // program's own in Stat. An adapter that caught only one family of them would let the others
    // through.
    STDMETHODIMP Read(void*, ULONG, ULONG*) override { throw 1; }
    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { throw std::bad_alloc(); }
    STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { throw ATL::CAtlException(E_UNEXPECTED); }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { throw 1; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { throw 1; }
    STDMETHODIMP Commit(DWORD) override { throw 1; }
    STDMETHODIMP Revert() override { throw 1; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { throw 1; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { throw 1; }
    STDMETHODIMP Stat(STATSTG*, DWORD) override { throw my::CException(IDS_FAILED_READ_STREAM); }
    STDMETHODIMP Clone(IStream**) override { throw 1; }

private:
    ULONG m_refs = 1;
};

}  // namespace

// The library's calls into the streams end in a failed HRESULT whatever the
// code behind them throws; nothing crosses into the library.
TEST(LzmaStreamTest, NoExceptionLeavesAStreamMethod)
{
    CThrowingStream throwing;
    ATL::CComPtr<lzma::IInStream> in;
    CreateComObject<CLzmaInStream>(in, L"CLzmaInStream", L"cast")->SetStream(&throwing);
    // A sink that throws: its canceller stops the work at once.
    CCountdownCanceller stopped(0);
    auto sink = std::make_shared<CEntrySink>(L"C:\\a.7z", L"a.jpg", &stopped);
    ATL::CComPtr<lzma::ISequentialOutStream> out;
    CreateComObject<CLzmaOutStream>(out, L"CLzmaOutStream", L"cast")->SetSink(sink);
    char buffer[4] = {};
    // Starts at 7 so that the 0 checked after the failed read must have been written by the
    // adapter.
    UINT32 processed = 7;
    UINT64 value = 0;
    EXPECT_TRUE(FAILED(in->Read(buffer, sizeof(buffer), &processed)));
    EXPECT_EQ(processed, 0u);
    EXPECT_TRUE(FAILED(in->Seek(0, STREAM_SEEK_SET, &value)));
    EXPECT_TRUE(FAILED(ATL::CComQIPtr<lzma::IStreamGetSize>(in)->GetSize(&value)));
    EXPECT_TRUE(FAILED(out->Write(buffer, sizeof(buffer), &processed)));
    EXPECT_EQ(processed, 0u);
    // The sink keeps why, for the archiver to report.
    EXPECT_EQ(ThrownId([&] { sink->RethrowFailure(); }), IDS_TERMINATED_BY_USER);
    in.Release();
    out.Release();
}
