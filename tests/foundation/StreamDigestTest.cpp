/*
 * Verifies MD5 digests and the file keys made from them, where a key is the digest of a sample of
 * at most 1,024 bytes taken from the start, middle or end. Test files are filled with a computed
 * pattern, and each is read both through a COM stream and through the file class, which must agree
 * with the table. Further tests cover empty files, changes inside and outside the sample, a null
 * stream and digests made on several threads.
 */
#include "foundation/Exception.h"
#include "foundation/File.h"
#include "foundation/StreamDigest.h"
#include "resources/strings/foundation.h"
#include "support/TempDir.h"

#include "atl/AtlComPtr.h"
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t kSample = 1024;

// Bytes that differ at every offset, so a misplaced sample changes the digest.
std::string Pattern(size_t size)
{
    // The values run 7, 38, 69 and so on. As 31 and 251 share no factor, they repeat only after
    // 251 bytes.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + 7) % 251);
    return bytes;
}

std::string Hex(const std::string& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Reading the bytes as unsigned keeps those from 0x80 up from giving a negative index after
    // the shift.
    for (unsigned char c : digest) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// One file size and sample place with the key it must give. Integer division puts the middle
// sample of 1,025 bytes at offset 0, so its key equals that of 1,024 bytes; 1,026 bytes give
// offset 1 and a new key. For 10,000 bytes the middle starts at 4,488 and the end at 8,976.
struct CDigestCase
{
    size_t size;
    DigestSampleAt where;
    const char* md5;
};

// Expected values: MD5 of the sample the key must take (whole file when
// shorter than 1,024 bytes; offset (size - 1,024) / 2 in the middle).
const CDigestCase kDigestCases[] = {
    {1, DigestSampleAt::MIDDLE, "89e74e640b8c46257a29de0616794d5d"},
    {1023, DigestSampleAt::MIDDLE, "184b34b08bbb6b06f914e59a579c2a7b"},
    {1024, DigestSampleAt::MIDDLE, "5121b74d11d0ad611a246b4137993844"},
    {1025, DigestSampleAt::MIDDLE, "5121b74d11d0ad611a246b4137993844"},
    {1026, DigestSampleAt::MIDDLE, "5e7467ff1f7eed4f213138600c045522"},
    {8500, DigestSampleAt::MIDDLE, "26a90da3d9e96878eb425613d3e198ef"},
    {10000, DigestSampleAt::MIDDLE, "c79b9720caf750e2c98401a5360549cc"},
    {10000, DigestSampleAt::START, "5121b74d11d0ad611a246b4137993844"},
    {10000, DigestSampleAt::END, "6ae7b4352f67fc84d0eb5413c63a1dac"},
    {1023, DigestSampleAt::END, "184b34b08bbb6b06f914e59a579c2a7b"},
};

ATL::CComPtr<IStream> OpenFileStream(const std::wstring& path)
{
    ATL::CComPtr<IStream> stream;
    // An ASSERT cannot be used in a function that returns a value, so a failed open is recorded
    // here and the null stream is still returned.
    EXPECT_EQ(S_OK, ::SHCreateStreamOnFileW(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, &stream));
    return stream;
}

}  // namespace

TEST(Md5, KnownVectors)
{
    // Old content shows that the digest is replaced, not appended to.
    std::string digest = "stale";
    ComputeMd5(digest, "");
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Hex(digest));
    ComputeMd5(digest, "abc");
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Hex(digest));
}

// The load workers share one provider: digests made at once on several
// threads must each be right.
TEST(Md5, ConcurrentDigestsAreEachRight)
{
    constexpr int kThreads = 6;
    constexpr int kRounds = 200;
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread writes only to its own element, so no lock is needed. The address is taken
        // when the thread is created because t changes, and the vector must not be resized while
        // threads run.
        threads.emplace_back([slot = &wrong[t]] {
            std::string digest;
            for (int i = 0; i < kRounds; ++i) {
                ComputeMd5(digest, "abc");
                if (Hex(digest) != "900150983cd24fb0d6963f7d28e17f72")
                    ++*slot;
            }
        });
    }
    // All threads must end before the counts are read. Joining also keeps the thread objects from
    // being destroyed while joinable, which would terminate the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::vector<int>(kThreads, 0), wrong);
}

class DigestOfFile : public ::testing::Test
{
protected:
    fvt_test::CTempDir m_dir;
};

TEST_F(DigestOfFile, StreamAndFileTakeTheSameSample)
{
    for (const CDigestCase& c : kDigestCases) {
        SCOPED_TRACE(::testing::Message() << c.size << " bytes, mode " << static_cast<int>(c.where));
        // Cases of equal size write the same name with the same bytes, so their order does not
        // matter.
        const std::wstring path = m_dir.WriteFile(L"f" + std::to_wstring(c.size) + L".bin", Pattern(c.size));

        std::string digest;
        LONGLONG size = -1;
        ComputeStreamDigest(digest, size, OpenFileStream(path), kSample, c.where);
        EXPECT_EQ(c.md5, Hex(digest));
        EXPECT_EQ(static_cast<LONGLONG>(c.size), size);

        qzr::CFile file;
        file.Open(path, nullptr);
        ULONGLONG fileSize = 0;
        file.DigestSample(digest, fileSize, kSample, c.where);
        EXPECT_EQ(c.md5, Hex(digest));
        EXPECT_EQ(c.size, fileSize);
    }
}

TEST_F(DigestOfFile, EmptyFileGivesEmptyKey)
{
    const std::wstring path = m_dir.WriteFile(L"empty.bin", "");
    std::string digest = "stale";
    LONGLONG size = 77;
    ComputeStreamDigest(digest, size, OpenFileStream(path), kSample, DigestSampleAt::MIDDLE);
    EXPECT_TRUE(digest.empty());
    // The two readers differ on an empty file: the stream version leaves the caller's size as it
    // was, while the file class below sets it to 0.
    EXPECT_EQ(77, size);

    qzr::CFile file;
    file.Open(path, nullptr);
    ULONGLONG fileSize = 77;
    digest = "stale";
    file.DigestSample(digest, fileSize, kSample, DigestSampleAt::MIDDLE);
    EXPECT_TRUE(digest.empty());
    EXPECT_EQ(0u, fileSize);
}

TEST_F(DigestOfFile, ChangesOutsideTheSampleKeepTheKey)
{
    std::string bytes = Pattern(10000);
    const std::wstring first = m_dir.WriteFile(L"a.bin", bytes);
    // The middle sample covers offsets 4,488 to 5,511. The first and last bytes lie outside it and
    // offset 5,000 inside. XOR with a non-zero value is certain to change a byte.
    bytes[0] ^= 0x55;
    bytes[9999] ^= 0x55;
    const std::wstring second = m_dir.WriteFile(L"b.bin", bytes);
    bytes[5000] ^= 0x55;
    const std::wstring third = m_dir.WriteFile(L"c.bin", bytes);

    std::string digests[3];
    LONGLONG size = 0;
    ComputeStreamDigest(digests[0], size, OpenFileStream(first), kSample, DigestSampleAt::MIDDLE);
    ComputeStreamDigest(digests[1], size, OpenFileStream(second), kSample, DigestSampleAt::MIDDLE);
    ComputeStreamDigest(digests[2], size, OpenFileStream(third), kSample, DigestSampleAt::MIDDLE);
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_NE(digests[0], digests[2]);
}

TEST(StreamDigest, MissingStreamThrowsStreamSizeError)
{
    std::string digest;
    LONGLONG size = 0;
    try {
        ComputeStreamDigest(digest, size, nullptr, kSample, DigestSampleAt::MIDDLE);
        // Reached only when nothing was thrown, so a silent return fails the test.
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_GET_STREAM_SIZE, e.m_id);
        EXPECT_EQ(E_POINTER, e.m_hr);
    }
}
