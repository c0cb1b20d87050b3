#include "ArchiveTestSupport.h"
#include "BombArchives.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "archive/ArchiverLzma.h"
#include "archive/ArchiverZip.h"
#include "archive/EntrySink.h"
#include "archive/LzmaDll.h"
#include "imaging/ImageStream.h"
#include "imaging/WicFactory.h"
#include "support/PromptWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace archive_test;

namespace {

// What a bomb may cost above what the process held before it: a few
// workers' worth of the memory part of an entry, not the entry.
constexpr uint64_t kMemoryBound = 400 * kMiB;
// Above the ceiling, whose refusal needs no byte; and below it, which takes
// the extraction to the ceiling.
constexpr uint64_t kAboveCeilingMiB = kMaxEncodedImageBytes / kMiB + 12;
constexpr uint32_t kSmallStatedSize = 1000;

// Bytes from the position on of a file whose start a decoder claims: the
// PNG signature, then a pattern.
std::string Pattern(size_t count, size_t start)
{
    static const std::string kSignature("\x89PNG\r\n\x1A\n", 8);
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        const size_t at = start + i;
        bytes[i] = at < kSignature.size() ? kSignature[at] : static_cast<char>(at % 251);
    }
    return bytes;
}

// The stream's size, and whether its bytes are the pattern.
bool HoldsPattern(IStream* stream, size_t count)
{
    const std::string expected = Pattern(count, 0);
    std::string bytes(count + 1, '\0');
    ULONG read = 0;
    return SUCCEEDED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) && read == count &&
           bytes.compare(0, count, expected) == 0;
}

// Whether a decoder claims the bytes is asked of the imaging factory's
// decoders: without the factory every stream is claimed.
class EntrySinkTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { wic::CreateImagingFactory(); }
    static void TearDownTestSuite() { wic::ReleaseImagingFactory(); }
};

// Writes of the given sizes into a sink with a ceiling of 1000 bytes and 100
// in memory: where the bytes go, what they come back as, and what stops
// them.
TEST_F(EntrySinkTest, KeepsBytesInMemoryThenInATemporaryFileUpToTheCeiling)
{
    const struct
    {
        const char* name;
        std::vector<size_t> writes;
        bool image;
        bool inFile;
        UINT error;
    } cases[] = {
        {"within memory", {40, 60}, true, false, 0},
        {"on into a file", {60, 60, 300}, true, true, 0},
        {"up to the ceiling", {600, 400}, true, true, 0},
        {"past the ceiling", {600, 401}, true, true, IDS_ARCHIVE_ENTRY_TOO_LARGE},
        {"no image, within memory", {100}, false, false, 0},
        {"no image, past memory", {60, 60}, false, false, IDS_WIC_FAILED_CREATE_DECODER_STREAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fvt_test::CTempFolderScope folder;
        {
            CEntrySink sink(L"C:\\a.zip", L"big.bmp", nullptr, {1000, 100});
            size_t written = 0;
            std::wstring error;
            for (size_t size : c.writes) {
                const std::string bytes = c.image ? Pattern(size, written) : std::string(size, '\0');
                error = ThrownText([&] { sink.Write(bytes.data(), size); });
                if (!error.empty())
                    break;
                written += size;
            }
            EXPECT_EQ(sink.IsInFile(), c.inFile);
            if (c.error == IDS_ARCHIVE_ENTRY_TOO_LARGE) {
                EXPECT_EQ(error, L"The archive entry is larger than an image file can be (more than 1000 bytes)\n\n"
                                 L"Archive: C:\\a.zip\nEntry: big.bmp");
            }
            if (c.error != 0) {
                EXPECT_EQ(ThrownId([&] { sink.RethrowFailure(); }), c.error);
                continue;
            }
            ASSERT_EQ(error, L"");
            ATL::CComPtr<IStream> stream;
            sink.TakeStream(stream);
            EXPECT_EQ(GetStreamSize(stream), written);
            if (c.image) {
                EXPECT_TRUE(HoldsPattern(stream, written));
            }
        }
        EXPECT_EQ(folder.EntryCount(), 0u) << "a temporary file was left";
    }
}

TEST_F(EntrySinkTest, ASizeStatedAboveTheCeilingIsRefusedBeforeAnyByteAndACancelStopsTheNextWrite)
{
    CEntrySink stated(L"C:\\a.zip", L"big.bmp", nullptr, {100, 10});
    EXPECT_EQ(ThrownId([&] { stated.Expect(101); }), IDS_ARCHIVE_ENTRY_TOO_LARGE);
    stated.Expect(100);

    CCountdownCanceller canceller(2);
    CEntrySink sink(L"C:\\a.zip", L"big.bmp", &canceller);
    sink.Write("ab", 2);
    sink.Write("cd", 2);
    EXPECT_EQ(ThrownId([&] { sink.Write("ef", 2); }), IDS_TERMINATED_BY_USER);
    EXPECT_EQ(ThrownId([&] { sink.RethrowFailure(); }), IDS_TERMINATED_BY_USER);
}

// Hostile archives through the archivers, with the real ceiling.
class ArchiveBombTest : public EntrySinkTest
{
protected:
    static void SetUpTestSuite()
    {
        EntrySinkTest::SetUpTestSuite();
        s_dll = new CDll;
        s_dll->Load(L"7z.dll");
    }
    static void TearDownTestSuite()
    {
        delete s_dll;
        s_dll = nullptr;
        EntrySinkTest::TearDownTestSuite();
    }

    // The archive written into the test's folder, opened by the archiver
    // for its extension; the canceller (may be null) stops its work.
    std::shared_ptr<CArchiver> Open(const std::wstring& name, const std::string& bytes,
                                    const CTerminable* canceller = nullptr)
    {
        const std::wstring path = m_dir.WriteFile(name, bytes);
        std::shared_ptr<CArchiver> archiver;
        if (name.ends_with(L".zip")) {
            archiver = std::make_shared<CArchiverZip>();
        } else {
            for (const auto& handler : s_dll->GetHandlers()) {
                if (handler->GetName() == L"gzip")
                    archiver = CArchiverFactoryLzma(handler).CreateArchiver();
            }
        }
        archiver->SetParent(canceller);
        archiver->Open(ListOf(path));
        return archiver;
    }

    // The archive's first item, opened as a stream.
    static void OpenFirst(CArchiver& archiver, ATL::CComPtr<IStream>& stream)
    {
        CFileItemList items;
        archiver.GetItems(items);
        ASSERT_FALSE(items.empty());
        archiver.OpenStream(stream, *items.front(), 0);
    }

    fvt_test::CTempDir m_dir;
    static CDll* s_dll;
};

CDll* ArchiveBombTest::s_dll = nullptr;

// An entry stated larger than an image file can be is refused before a byte
// of it is inflated or a password asked for, whether the statement is true
// or not; the archive's other entries still read.
TEST_F(ArchiveBombTest, EntriesStatedLargerThanAnImageFileAreRefusedBeforeAnyByte)
{
    const CDeflated small = DeflatedZeros(1);
    const struct
    {
        const char* name;
        std::wstring file;
        std::string bytes;
    } cases[] = {
        {"zip, true", L"true.zip",
         ZipArchive({{"huge.bmp", DeflatedZeros(kAboveCeilingMiB), static_cast<uint32_t>(kAboveCeilingMiB * kMiB), true},
                     {"small.bmp", small, static_cast<uint32_t>(small.size)}})},
        {"zip, false", L"false.zip",
         ZipArchive({{"huge.bmp", small, 0xC0000000, true}, {"small.bmp", small, static_cast<uint32_t>(small.size)}})},
        {"gzip, false", L"false.gz", GzipFile("huge.bmp", small, 0xFFFFFFFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fvt_test::CTempFolderScope folder;
        fvt_test::CPromptWindow script;
        auto archiver = Open(c.file, c.bytes);
        ATL::CComPtr<IStream> stream;
        EXPECT_EQ(ThrownId([&] { OpenFirst(*archiver, stream); }), IDS_ARCHIVE_ENTRY_TOO_LARGE);
        EXPECT_EQ(script.prompts, 0);
        EXPECT_EQ(folder.EntryCount(), 0u);
        if (!c.file.ends_with(L".zip"))
            continue;
        std::shared_ptr<CFileItem> item;
        archiver->GetItem(item, L"small.bmp");
        archiver->OpenStream(stream, *item, 0);
        EXPECT_EQ(GetStreamSize(stream), small.size);
    }
}

// Bytes beyond what an entry states: a zip entry is read to its stated size
// and no further. The 7-Zip library goes by the data: bytes that no decoder
// claims stop where memory ends, and an image's signature before the zeros
// takes them on into a file up to the ceiling. Either costs the memory of a
// few mebibytes, and no file is left behind.
TEST_F(ArchiveBombTest, AnEntryThatExpandsBeyondWhatItStatesStopsAtItsStatementOrTheCeiling)
{
    fvt_test::CTempFolderScope folder;
    ATL::CComPtr<IStream> stream;
    OpenFirst(*Open(L"small.zip", ZipArchive({{"zeros.bmp", DeflatedZeros(64), kSmallStatedSize}})), stream);
    EXPECT_EQ(GetStreamSize(stream), kSmallStatedSize);
    stream.Release();

    const struct
    {
        const char* name;
        std::string head;
        UINT error;
    } cases[] = {
        {"zeros", "", IDS_WIC_FAILED_CREATE_DECODER_STREAM},
        {"zeros after a PNG signature", std::string("\x89PNG\r\n\x1A\n", 8), IDS_ARCHIVE_ENTRY_TOO_LARGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDeflated bomb = DeflatedZeros(kAboveCeilingMiB, c.head);
        auto archiver = Open(L"small.gz", GzipFile("zeros.bmp", bomb, kSmallStatedSize));
        const uint64_t before = WorkingSet();
        EXPECT_EQ(ThrownId([&] { OpenFirst(*archiver, stream); }), c.error);
        EXPECT_LT(PeakWorkingSet(), before + kMemoryBound);
        EXPECT_EQ(folder.EntryCount(), 0u) << "the temporary file was left";
    }
}

// The work that extracts stops at its canceller's word, in a zip or the
// 7-Zip library, and leaves no file.
TEST_F(ArchiveBombTest, ACancelEndsAnExtractionBetweenItsWrites)
{
    // Claimed by a decoder, so that the extraction would go on to its end.
    const CDeflated zeros = DeflatedZeros(512, "BM");
    const struct
    {
        const char* name;
        std::wstring file;
        std::string bytes;
    } cases[] = {
        {"zip", L"zeros.zip", ZipArchive({{"zeros.bmp", zeros, static_cast<uint32_t>(zeros.size)}})},
        {"gzip", L"zeros.gz", GzipFile("zeros.bmp", zeros, static_cast<uint32_t>(zeros.size))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fvt_test::CTempFolderScope folder;
        // Past the questions before the extraction, well before its end.
        CCountdownCanceller canceller(40);
        auto archiver = Open(c.file, c.bytes, &canceller);
        ATL::CComPtr<IStream> stream;
        EXPECT_EQ(ThrownId([&] { OpenFirst(*archiver, stream); }), IDS_TERMINATED_BY_USER);
        EXPECT_EQ(folder.EntryCount(), 0u);
    }
}

}  // namespace
