/*
 * Tests of CSusiePlugInClient against the scripted server, run in its own process over a real
 * channel. Each test writes a script as the plug-in file, loads it, sends requests and checks the
 * texts, memory blocks, pictures or error ids that come back. The plug-ins of a test share the
 * fixture's channel, so its start count shows whether the server had to be restarted. Handle
 * counts taken around failing requests show whether either process leaks.
 */
#include "HandleCount.h"
#include "PlugInTestSupport.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"

#include "archive/IpcHandles.h"
#include "archive/SusiePlugInClient.h"
#include "imaging/FileMappingDib.h"
#include "imaging/WicSources.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace archive_test;
using fvt_test::ThrownId;

namespace {

class SusiePlugInClient : public testing::Test
{
protected:
    // An exception from the load passes through to the caller; the tests of refused loads rely on
    // it.
    std::shared_ptr<CSusiePlugInClient> Load(const std::wstring& name, const std::string& script)
    {
        auto plugIn = std::make_shared<CSusiePlugInClient>(m_channel);
        plugIn->Load(m_dir.WriteFile(name, script));
        return plugIn;
    }

    // The error of the body with its text, 0 when it ran through.
    template <class TBody>
    UINT Failure(TBody&& body, std::wstring* text = nullptr)
    {
        try {
            body();
        } catch (const my::CException& e) {
            if (text)
                *text = e.m_text;
            return e.m_id;
        }
        return 0;
    }

    // Members are destroyed in reverse order, so the channel is released before the folder with
    // the scripts.
    fvt_test::CTempDir m_dir;
    std::shared_ptr<CIpcClient> m_channel = MakeChannel();
};

TEST_F(SusiePlugInClient, LoadReadsTheInformationAndBuildsTheExtensions)
{
    // Patterns have the even numbers from 2 and descriptions the odd ones from 3; each list ends
    // at its first missing number, here 10 and 7. The server drops one space after the number, so
    // the two before *.JPG leave one in the pattern.
    auto plugIn = Load(L"a.spi", "info 0 00IN\ninfo 1 Name 1.0\ninfo 2 *.gif;*.GIF;JPEG\ninfo 3 GIF\n"
                                 "info 4 *.tar.gz\ninfo 5 Tar\ninfo 6 x.\ninfo 8  *.JPG\n");
    EXPECT_EQ(plugIn->GetApiVersion(), L"00IN");
    EXPECT_EQ(plugIn->GetName(), L"Name 1.0");
    EXPECT_EQ(plugIn->GetFilePatterns(), (std::vector<std::wstring>{L"*.gif;*.GIF;JPEG", L"*.tar.gz", L"x.", L" *.JPG"}));
    EXPECT_EQ(plugIn->GetFormatDescriptions(), (std::vector<std::wstring>{L"GIF", L"Tar"}));
    // JPEG has no dot and gives no extension, "x." gives an empty one, gif and GIF both stay, and
    // the space before *.JPG is gone.
    EXPECT_EQ(plugIn->GetExtensions(), (std::vector<std::wstring>{L"gif", L"GIF", L"tar.gz", L"", L"JPG"}));
}

TEST_F(SusiePlugInClient, InformationListsEndEarlyAndStopAtTheirLimit)
{
    auto withoutPatterns = Load(L"a.spi", "info 0 00IN\ninfo 1 N\n");
    EXPECT_TRUE(withoutPatterns->GetFilePatterns().empty());
    EXPECT_TRUE(withoutPatterns->GetExtensions().empty());

    // This script has no texts at all; the fault makes up "*.eN" for each number asked. A last
    // pattern numbered 512 means 256 entries, as 2 + 2 * 255 = 512.
    auto endless = Load(L"b.spi", "fault endless-info\n");
    EXPECT_EQ(endless->GetFilePatterns().size(), CSusiePlugIn::kMaxInfoListLength);
    EXPECT_EQ(endless->GetFilePatterns().back(), L"*.e512");

    // The server dies when asked for number 6: the patterns read before stay,
    // and the next list is read from a restarted server that loaded the
    // plug-in again.
    auto lost = Load(L"c.spi", ImagePlugInScript("info 4 *.two\ninfo 6 *.three\ninfo 5 second\nfault die-on-info 6\n"));
    EXPECT_EQ(lost->GetFilePatterns(), (std::vector<std::wstring>{L"*.tstp", L"*.two"}));
    // Descriptions ask only for odd numbers, so the fault does not strike again.
    EXPECT_EQ(lost->GetFormatDescriptions(), (std::vector<std::wstring>{L"Raw test pictures", L"second"}));
    EXPECT_EQ(m_channel->GetStartCount(), 2u);
}

TEST_F(SusiePlugInClient, TextsThatDoNotFitAreRefusedBeforeAnythingIsSent)
{
    auto plugIn = Load(L"a.spi", ImagePlugInScript());
    // IsSupported takes no length, so the buffer has to be a full header long.
    const std::string header = "TSTP" + std::string(kSusieHeaderSize - 4, '\0');
    const auto* bytes = reinterpret_cast<const BYTE*>(header.data());
    // The longest name that fits: 259 characters and the terminator fill 260. For the 200-byte
    // fields below the limit is 199.
    EXPECT_TRUE(plugIn->IsSupported(std::string(259, 'n'), bytes));
    std::wstring archive = m_dir.WriteFile(L"arc.bin", "archive bytes");
    BYTE info[kSusieFileInfoSize] = {};
    plugIn->GetFileInfo(archive, std::wstring(199, L'e'), info);
    // The server puts the archive path in the first 200 bytes of the record and the entry name
    // after it.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info) + 200, 199), std::string(199, 'e'));

    // With the server stopped, anything sent would start a new one.
    m_channel->Stop();
    CGlobalMemory block;
    EXPECT_EQ(ThrownId([&] { plugIn->IsSupported(std::string(260, 'n'), bytes); }), IDS_BUFFER_OVERRUN);
    EXPECT_EQ(ThrownId([&] { plugIn->GetArchiveInfo(std::wstring(260, L'p'), block); }), IDS_BUFFER_OVERRUN);
    EXPECT_EQ(ThrownId([&] { plugIn->GetFileInfo(std::wstring(200, L'p'), L"e", info); }), IDS_BUFFER_OVERRUN);
    EXPECT_EQ(ThrownId([&] { plugIn->GetFileInfo(archive, std::wstring(200, L'e'), info); }), IDS_BUFFER_OVERRUN);
    EXPECT_EQ(ThrownId([&] { plugIn->GetFile(std::wstring(200, L'p'), 0, block); }), IDS_BUFFER_OVERRUN);
    // Still one start, so the five refusals above came before any sending.
    EXPECT_EQ(m_channel->GetStartCount(), 1u);
    // The longest paths that fit may fail, as no such file exists, but not for their length. These
    // calls do reach a server, so they have to follow the start count check.
    EXPECT_NE(ThrownId([&] { plugIn->GetArchiveInfo(std::wstring(259, L'p'), block); }), IDS_BUFFER_OVERRUN);
    EXPECT_NE(ThrownId([&] { plugIn->GetFile(std::wstring(199, L'p'), 0, block); }), IDS_BUFFER_OVERRUN);
}

TEST_F(SusiePlugInClient, ArchiveRequestsCopyWhatTheServerDelivered)
{
    auto plugIn = Load(L"a.spi", "info 0 00AM\ninfo 1 Archives\n");
    const std::string bytes = "0123456789 archive";
    const std::wstring archive = m_dir.WriteFile(L"x.arc", bytes);
    CGlobalMemory block;
    // The length is taken from GlobalSize, so comparing the text also shows that the block has no
    // extra bytes.
    auto text = [](const CGlobalMemory& memory) {
        CGlobalLocker locker(memory.Get());
        return std::string(static_cast<const char*>(locker.Lock(memory.Get())), ::GlobalSize(memory.Get()));
    };
    plugIn->GetArchiveInfo(archive, block);
    EXPECT_EQ(text(block), bytes);
    // Ten digits and a space come before offset 11.
    plugIn->GetFile(archive, 11, block);
    EXPECT_EQ(text(block), "archive");
    std::wstring message;
    // Offset 99 lies beyond the 18 bytes, which the server answers with return code 7 while the
    // status stays 0. The message shows both as "0, 7", along with the offset.
    EXPECT_EQ(Failure([&] { plugIn->GetFile(archive, 99, block); }, &message), IDS_PLUGIN_GET_FILE_FAILED);
    EXPECT_NE(message.find(L"0, 7"), std::wstring::npos) << message;
    EXPECT_NE(message.find(L"99"), std::wstring::npos) << message;
    EXPECT_EQ(Failure([&] { plugIn->GetArchiveInfo(m_dir / L"missing.arc", block); }),
              IDS_PLUGIN_GET_ARCHIVE_INFO_FAILED);
}

struct PictureCase
{
    const char* name;
    RawPicture picture;
};

class SusiePlugInPictures : public SusiePlugInClient
{
protected:
    // Lives until the test body is over, so the sources and loaders made there are gone before the
    // factory is released.
    CImagingFactoryScope m_factory;

    static std::vector<PictureCase> Cases()
    {
        return {{"1-bit", MakePalettePicture(1)},        {"4-bit", MakePalettePicture(4)},
                {"8-bit", MakePalettePicture(8)},        {"24-bit", MakeTrueColorPicture(24)},
                {"32-bit fields", MakeTrueColorPicture(32)}, {"top-down 24-bit", MakeTrueColorPicture(24, true)},
                {"top-down 8-bit", MakePalettePicture(8, true)}};
    }
};

TEST_F(SusiePlugInPictures, EachKindComesBackWithoutACopyAndLoadsToItsPixels)
{
    auto plugIn = Load(L"a.spi", ImagePlugInScript());
    for (const PictureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string file = c.picture.Encode();
        std::shared_ptr<CDib> dib;
        plugIn->GetPictureDib(dib, reinterpret_cast<const BYTE*>(file.data()), static_cast<UINT32>(file.size()));
        // The cast fails if the rows were copied into another kind of DIB.
        auto* mapped = dynamic_cast<CFileMappingDib*>(dib.get());
        ASSERT_NE(mapped, nullptr);
        EXPECT_EQ(dib->GetWidth(), c.picture.width);
        // The sign is kept: a top-down picture reports -3.
        EXPECT_EQ(dib->GetHeight(), c.picture.height);
        // The rows lie inside the server's mapping, as it wrote them.
        const BYTE* view = reinterpret_cast<const BYTE*>(dib->GetHeader()) - 8;
        // The view starts with the 8-byte size field, and the DIB header follows it. For 24 bits
        // the rows end at 8 + 40 + 48 = 96, the value the server writes in that field.
        EXPECT_LE(dib->GetBits() + c.picture.rows.size(), view + mapped->GetMappingSize());
        EXPECT_EQ(std::memcmp(dib->GetBits(), c.picture.rows.data(), c.picture.rows.size()), 0);

        ATL::CComPtr<IWICBitmapSource> source;
        wic::CreateDibSource(source)->m_dib = dib;
        ExpectPixels(source, c.picture);
    }
}

TEST_F(SusiePlugInPictures, GetPictureHandsOverTheHeaderBlockAndTheRows)
{
    auto plugIn = Load(L"a.spi", ImagePlugInScript());
    const RawPicture picture = MakePalettePicture(4);
    const std::string file = picture.Encode();
    CGlobalMemory info;
    CGlobalMemory bits;
    plugIn->GetPicture(reinterpret_cast<const BYTE*>(file.data()), static_cast<UINT32>(file.size()), info, bits);
    // Header and colour table in one block: 40 + 4 * 7 = 68 bytes. The rows are 3 * 4 = 12 bytes.
    ASSERT_EQ(::GlobalSize(info.Get()), sizeof(BITMAPINFOHEADER) + 4 * picture.table.size());
    ASSERT_EQ(::GlobalSize(bits.Get()), picture.rows.size());
    CGlobalLocker infoLock(info.Get());
    CGlobalLocker bitsLock(bits.Get());
    const auto* header = static_cast<const BYTE*>(infoLock.Lock(info.Get()));
    EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(header)->biWidth, 5);
    EXPECT_EQ(std::memcmp(header + sizeof(BITMAPINFOHEADER), picture.table.data(), 4 * picture.table.size()), 0);
    EXPECT_EQ(std::memcmp(bitsLock.Lock(bits.Get()), picture.rows.data(), picture.rows.size()), 0);
}

TEST_F(SusiePlugInPictures, APictureOneByteShortIsRefusedAndItsMappingClosed)
{
    auto exact = Load(L"a.spi", ImagePlugInScript());
    // Size field and mapping are both one byte less and agree with each other, so only the size
    // worked out from the DIB header reveals the loss. The byte cut off is the padding of the last
    // row: 15 bytes of pixels in a stride of 16.
    auto short1 = Load(L"b.spi", ImagePlugInScript("fault one-less\n"));
    const std::string file = MakeTrueColorPicture(24).Encode();
    const auto* bytes = reinterpret_cast<const BYTE*>(file.data());
    std::shared_ptr<CDib> dib;
    exact->GetPictureDib(dib, bytes, static_cast<UINT32>(file.size()));
    // Counted while dib holds the first picture's mapping; the failing call may neither add a
    // handle nor lose that one.
    const DWORD before = CountOpenHandles();
    std::wstring message;
    EXPECT_EQ(Failure([&] { short1->GetPictureDib(dib, bytes, static_cast<UINT32>(file.size())); }, &message),
              IDS_PLUGIN_GET_PICTURE_FAILED);
    // The server reports status 0 for this fault, so the 5 comes from the client's side.
    EXPECT_NE(message.find(L"Error number: 5, 0\nFile: "), std::wstring::npos) << message;
    EXPECT_EQ(CountOpenHandles(), before);
}

struct MalformedCase
{
    // Goes into the script after "fault ", so it can carry a number.
    const char* fault;
    const char* request;  // "picture", "archive" or "file"
    UINT id;
    // Status and return code as the message shows them, such as L"0, 2".
    const wchar_t* status;  // nullptr: not checked
};

// In each round a faulty plug-in is loaded next to a good one on the same server, one request
// fails, the handles of both processes are compared, and the good plug-in must still deliver a
// picture.
TEST_F(SusiePlugInClient, MalformedRepliesAreClearErrorsAndLeaveNothingOpen)
{
    // With status and code faults the server returns no result, and the numbers arrive as
    // scripted, negative ones too. Broken sizes and a zero handle give status 5. An event or a
    // closed handle passes as a value and fails only when it is mapped. With answer1 the server
    // turns down the announcement and never queues the work.
    const MalformedCase cases[] = {
        {"status 7", "picture", IDS_PLUGIN_GET_PICTURE_FAILED, L"7, 0"},
        {"code 2", "picture", IDS_PLUGIN_GET_PICTURE_FAILED, L"0, 2"},
        {"code -1", "file", IDS_PLUGIN_GET_FILE_FAILED, L"0, -1"},
        {"status 4", "archive", IDS_PLUGIN_GET_ARCHIVE_INFO_FAILED, L"4, 0"},
        {"short-size", "archive", IDS_PLUGIN_GET_ARCHIVE_INFO_FAILED, L"5, 0"},
        {"short-size", "picture", IDS_PLUGIN_GET_PICTURE_FAILED, L"5, 0"},
        {"huge-size", "picture", IDS_PLUGIN_GET_PICTURE_FAILED, L"5, 0"},
        {"huge-size", "file", IDS_PLUGIN_GET_FILE_FAILED, L"5, 0"},
        {"handle0", "picture", IDS_PLUGIN_GET_PICTURE_FAILED, L"5, 0"},
        {"handle0", "archive", IDS_PLUGIN_GET_ARCHIVE_INFO_FAILED, L"5, 0"},
        {"not-mapping", "picture", IDS_FAILED_MAP_VIEW_FILE, nullptr},
        {"stale-handle", "file", IDS_FAILED_MAP_VIEW_FILE, nullptr},
        {"answer1", "picture", IDS_FAILED_CALL_SERVER_FUNCTION, nullptr},
    };
    auto good = Load(L"good.spi", ImagePlugInScript());
    const std::string file = MakePalettePicture(8).Encode();
    const auto* bytes = reinterpret_cast<const BYTE*>(file.data());
    const std::wstring archive = m_dir.WriteFile(L"x.arc", "0123456789");
    int index = 0;
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + c.request);
        auto bad = Load(L"bad" + std::to_wstring(index++) + L".spi", ImagePlugInScript("fault " + std::string(c.fault)));
        // Counted after the faulty plug-in is loaded, so whatever loading leaves open is in both
        // counts.
        const DWORD serverHandles = ServerHandleCount(*good);
        // The DIB of the round before is already destroyed here, so its mapping does not disturb
        // the count.
        const DWORD ownBefore = CountOpenHandles();
        std::shared_ptr<CDib> dib;
        CGlobalMemory block;
        std::wstring message;
        const UINT id = Failure([&] {
            if (std::strcmp(c.request, "picture") == 0)
                bad->GetPictureDib(dib, bytes, static_cast<UINT32>(file.size()));
            else if (std::strcmp(c.request, "archive") == 0)
                bad->GetArchiveInfo(archive, block);
            else
                bad->GetFile(archive, 2, block);
        }, &message);
        EXPECT_EQ(id, c.id) << std::string(message.begin(), message.end());
        if (c.status) {
            EXPECT_NE(message.find(std::wstring(L"Error number: ") + c.status), std::wstring::npos);
        }
        // Two zero counts would be equal as well and make the next check prove nothing.
        EXPECT_GT(serverHandles, 0u);
        EXPECT_EQ(ServerHandleCount(*good), serverHandles);
        // A handle that is no mapping is left alone: it may be one of ours.
        if (std::strcmp(c.fault, "not-mapping") != 0) {
            EXPECT_EQ(CountOpenHandles(), ownBefore);
        }
        // The same server still has to serve others after the failure.
        good->GetPictureDib(dib, bytes, static_cast<UINT32>(file.size()));
        EXPECT_EQ(dib->GetWidth(), 5);
    }
    // The reply claims 300 characters whatever the text is. The information is read during the
    // load, so the load itself throws.
    EXPECT_EQ(ThrownId([&] { Load(L"long.spi", ImagePlugInScript("fault text300")); }),
              IDS_PLUGIN_GET_PLUGIN_INFO_FAILED);
    EXPECT_EQ(ThrownId([&] { Load(L"refused.spi", "fault load-status 3"); }), IDS_PLUGIN_LOAD_FAILED);
    // No failure above, not even the refused announcement, made the channel start another server.
    EXPECT_EQ(m_channel->GetStartCount(), 1u);
}

TEST(HandleToDword, RefusesAValueBeyond32Bits)
{
    EXPECT_EQ(HandleToDword(reinterpret_cast<HANDLE>(0x1234)), 0x1234u);
    // Cut to 32 bits this value would be 4, which could pass for a different handle.
    EXPECT_EQ(ThrownId([] { HandleToDword(reinterpret_cast<HANDLE>(0x100000004ull)); }), IDS_CAST_ERROR);
}

// Sets the thread's locale, and so CP_THREAD_ACP, for one test.
class CThreadLocaleScope
{
public:
    // The old locale is saved in the initialiser, before the body changes it.
    explicit CThreadLocaleScope(LCID locale) : m_saved(::GetThreadLocale()) { ::SetThreadLocale(locale); }
    ~CThreadLocaleScope() { ::SetThreadLocale(m_saved); }
    CThreadLocaleScope(const CThreadLocaleScope&) = delete;
    CThreadLocaleScope& operator=(const CThreadLocaleScope&) = delete;

private:
    LCID m_saved;
};

// One plug-in object is used under both locales, so the code page has to be looked up at each
// request and not once at the load.
TEST_F(SusiePlugInClient, NamesArriveInTheThreadsCodePage)
{
    auto plugIn = Load(L"a.spi", "info 0 00AM\ninfo 1 Archives\n");
    BYTE info[kSusieFileInfoSize] = {};
    const std::wstring name = L"a\x3042\x6F22.txt";
    {
        CThreadLocaleScope english(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
        // No file named arc is needed: the server copies path and name into the record without
        // opening anything.
        plugIn->GetFileInfo(L"arc", name, info);
        // The Western code page has neither character, so each becomes one question mark.
        EXPECT_STREQ(reinterpret_cast<const char*>(info) + 200, "a??.txt");
    }
    {
        CThreadLocaleScope japanese(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT));
        plugIn->GetFileInfo(L"arc", name, info);
        // In code page 932 each of the two characters takes two bytes, 82 A0 and 8A BF.
        EXPECT_STREQ(reinterpret_cast<const char*>(info) + 200, "a\x82\xa0\x8a\xbf.txt");
    }
}

}  // namespace
