/*
 * Loads temporary folders of scripted .spi files and checks which plug-ins are filed, in what
 * order, and whether a server is running afterwards. The tests write their scripts into a
 * temporary folder, call Load on it, and then inspect the image and archive lists, the search by
 * header, or the server. Where order matters, the expectation is taken from a listing of the same
 * folder instead of a fixed sequence. One test works on the process-wide registry, which outlives
 * it, so it ends by loading an empty folder.
 */
#include "PlugInTestSupport.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "archive/SusiePlugInManager.h"
#include "atl/AtlComPtr.h"
#include "foundation/FileEnum.h"
#include "foundation/Terminable.h"
#include "imaging/DecoderOrder.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <cstring>
#include <filesystem>
#include <list>

using namespace archive_test;
using fvt_test::ThrownId;

namespace {

// Cuts each path down to its file name, so results compare with literals whatever temporary folder
// was used. The order of the list is kept.
std::vector<std::wstring> FileNames(const CSusiePlugIns& plugIns)
{
    std::vector<std::wstring> names;
    for (const auto& plugIn : plugIns)
        names.push_back(std::filesystem::path(plugIn->GetPath()).filename().wstring());
    return names;
}

// The "*.spi" files of the folder in the order the listing gives them.
std::vector<std::wstring> Listed(const fvt_test::CTempDir& dir, const std::vector<std::wstring>& keep)
{
    std::list<std::wstring> names;
    EnumFiles(names, dir.Path().wstring(), L"\\.spi$", FILE_ATTRIBUTE_DIRECTORY, 0, false);
    std::vector<std::wstring> kept;
    for (const std::wstring& name : names) {
        // The keep argument only filters. The result takes its order from the listing, so {a.spi,
        // B.SPI} may come back either way round, and a kept name that is not listed is dropped.
        if (std::find(keep.begin(), keep.end(), name) != keep.end())
            kept.push_back(name);
    }
    return kept;
}

// Acts as a user who has already cancelled: code that polls it sees the cancellation on its first
// check.
class CCancelled : public CTerminable
{
public:
    bool IsTerminated() const override { return true; }
};

TEST(SusiePlugInManager, FilesPlugInsByTheirApiVersion)
{
    fvt_test::CTempDir dir;
    dir.WriteFile(L"a.spi", ImagePlugInScript());
    dir.WriteFile(L"B.SPI", ImagePlugInScript());
    // The extension has to end the name: this file holds a valid image script, yet it appears in
    // neither list.
    dir.WriteFile(L"c.spi.txt", ImagePlugInScript());
    // Here d.spi is a directory with a matching name, so neither the directory nor the plug-in
    // inside it may be filed.
    dir.WriteFile(L"d.spi\\inner.spi", ImagePlugInScript());
    dir.WriteFile(L"e.spi", "info 0 00AM\ninfo 1 Archives\n");
    // The version text is compared with its case: 00in lands in neither list, although 00IN is an
    // image plug-in.
    dir.WriteFile(L"f.spi", "info 0 00in\ninfo 1 Lower case\n");
    CSusiePlugInManager registry;
    registry.Load(dir.Path().wstring(), nullptr);
    EXPECT_EQ(FileNames(registry.GetImagePlugIns()), Listed(dir, {L"a.spi", L"B.SPI"}));
    EXPECT_EQ(FileNames(registry.GetArchivePlugIns()), std::vector<std::wstring>{L"e.spi"});

    LVITEMW item{};
    // The last two arguments are row and column. Column 3 yields a fixed text, while a row past
    // the end throws.
    CSusiePlugInManager::GetColumnText(registry.GetArchivePlugIns(), item, 0, 0);
    EXPECT_EQ(item.mask, static_cast<UINT>(LVIF_TEXT));
    EXPECT_STREQ(item.pszText, L"e.spi");
    CSusiePlugInManager::GetColumnText(registry.GetImagePlugIns(), item, 0, 1);
    EXPECT_STREQ(item.pszText, L"tstp");
    CSusiePlugInManager::GetColumnText(registry.GetArchivePlugIns(), item, 0, 2);
    EXPECT_STREQ(item.pszText, L"Archives");
    CSusiePlugInManager::GetColumnText(registry.GetArchivePlugIns(), item, 0, 3);
    EXPECT_STREQ(item.pszText, L"Unknown column");
    // The archive list holds only e.spi, so row 1 is the first index out of range.
    EXPECT_THROW(CSusiePlugInManager::GetColumnText(registry.GetArchivePlugIns(), item, 1, 0), std::out_of_range);
}

TEST(SusiePlugInManager, AFailingPlugInKeepsThoseFiledBeforeIt)
{
    fvt_test::CTempDir dir;
    for (const wchar_t* name : {L"a.spi", L"b.spi", L"c.spi"})
        dir.WriteFile(name, ImagePlugInScript());
    dir.WriteFile(L"bad.spi", "fault load-status 3");
    CSusiePlugInManager registry;
    // With no sink to report to, the failure leaves Load as an exception, and the plug-ins filed
    // up to then stay in the list.
    EXPECT_EQ(ThrownId([&] { registry.Load(dir.Path().wstring(), nullptr); }), IDS_PLUGIN_LOAD_FAILED);
    std::vector<std::wstring> before = Listed(dir, {L"a.spi", L"b.spi", L"c.spi", L"bad.spi"});
    // Everything from the failing file onwards is cut off. A listing of a, b, bad, c leaves a and
    // b, because c is never reached.
    before.erase(std::find(before.begin(), before.end(), L"bad.spi"), before.end());
    EXPECT_EQ(FileNames(registry.GetImagePlugIns()), before);
}

TEST(SusiePlugInManager, ReloadingKeepsTheServerAndAnEmptyFolderStartsNone)
{
    fvt_test::CTempDir empty;
    CSusiePlugInManager registry;
    registry.Load(empty.Path().wstring(), nullptr);
    EXPECT_EQ(registry.GetServer(), nullptr);
    EXPECT_EQ(registry.FindImagePlugIn(L"x.tstp", nullptr, nullptr), nullptr);

    fvt_test::CTempDir dir;
    dir.WriteFile(L"a.spi", ImagePlugInScript());
    registry.Load(dir.Path().wstring(), nullptr);
    // Holding this reference keeps the first server object alive, so the comparison after the
    // reload cannot match a new object at a reused address.
    const std::shared_ptr<CIpcClient> server = registry.GetServer();
    const DWORD process = server->GetServerProcessId();
    registry.Load(dir.Path().wstring(), nullptr);
    EXPECT_EQ(registry.GetServer(), server);
    EXPECT_EQ(server->GetServerProcessId(), process);
    // One start after two loads shows that the reload used the running process and did not restart
    // it.
    EXPECT_EQ(server->GetStartCount(), 1u);

    CCollectingSink sink;
    CSusiePlugInManager lonely;
    // The third argument points at an empty folder. With a sink, the failure arrives there as an
    // id and Load returns normally, leaving no plug-ins and no server.
    lonely.Load(dir.Path().wstring(), &sink, empty.Path().wstring());
    EXPECT_EQ(sink.m_ids, std::vector<UINT>{IDS_PATH_NOT_FOUND});
    EXPECT_TRUE(lonely.GetImagePlugIns().empty());
    EXPECT_EQ(lonely.GetServer(), nullptr);
}

TEST(SusiePlugInManager, TheFirstListedPlugInThatAcceptsWins)
{
    fvt_test::CTempDir dir;
    dir.WriteFile(L"a.spi", ImagePlugInScript());
    dir.WriteFile(L"b.spi", ImagePlugInScript());
    dir.WriteFile(L"c.spi", "info 0 00IN\ninfo 1 Other\naccept ZZZZ\n");
    CSusiePlugInManager registry;
    registry.Load(dir.Path().wstring(), nullptr);
    // The buffer is padded with zeros to the full kSusieHeaderSize, because FindImagePlugIn
    // receives a bare pointer without a length.
    std::string header = "TSTP" + std::string(kSusieHeaderSize - 4, '\0');
    const auto* bytes = reinterpret_cast<const BYTE*>(header.data());
    const auto found = registry.FindImagePlugIn(L"x.tstp", bytes, nullptr);
    const std::vector<std::wstring> order = Listed(dir, {L"a.spi", L"b.spi"});
    ASSERT_NE(found, nullptr);
    // Both a.spi and b.spi accept this header, so the winner is whichever the folder lists first.
    EXPECT_EQ(std::filesystem::path(found->GetPath()).filename().wstring(), order.front());
    // The byte is changed in place, so bytes stays valid and now reads XSTP, which none of the
    // three scripts accepts.
    header[0] = 'X';
    EXPECT_EQ(registry.FindImagePlugIn(L"x.tstp", bytes, nullptr), nullptr);
    CCancelled cancelled;
    // Cancellation is thrown, which keeps it distinct from the null result that means no plug-in
    // accepted the file.
    EXPECT_EQ(ThrownId([&] { registry.FindImagePlugIn(L"x.tstp", bytes, &cancelled); }), IDS_TERMINATED_BY_USER);
}

// The process-wide registry is the plug-in decoder's: empty, a file no other
// decoder reads fails and no server starts; loaded, the file decodes.
TEST(SusiePlugInManager, TheDecoderOrderReachesTheProcessWideRegistry)
{
    // Declared first so that it is destroyed last, after the stream, decoder and frame below.
    CImagingFactoryScope factory;
    const RawPicture picture = MakeTrueColorPicture(24);
    const std::string file = picture.Encode();
    ATL::CComPtr<IStream> stream;
    // SHCreateMemStream copies the bytes and returns a reference the caller owns, so Attach takes
    // it over without adding another.
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(file.data()), static_cast<UINT>(file.size())));
    CSusiePlugInManager& registry = GetSusiePlugInManager();
    EXPECT_EQ(&registry.GetImagePlugIns(), &GetImagePlugIns());
    HRESULT hr = S_OK;
    EXPECT_EQ(ThrownId([&] { OpenImageDecoder(L"x.tstp", stream, nullptr); }, &hr),
              IDS_WIC_FAILED_CREATE_DECODER_STREAM);
    EXPECT_EQ(registry.GetServer(), nullptr);

    fvt_test::CTempDir dir;
    dir.WriteFile(L"a.spi", ImagePlugInScript());
    registry.Load(dir.Path().wstring(), nullptr);
    // The stream from the failed attempt is used again, so that attempt must leave it readable.
    const std::shared_ptr<CImageDecoder> decoder = OpenImageDecoder(L"x.tstp", stream, nullptr);
    ATL::CComPtr<IWICBitmapSource> frame;
    decoder->GetFrame(0, 0, &frame);
    ExpectPixels(frame, picture);

    fvt_test::CTempDir empty;
    // Loading an empty folder replaces the previous list, so later users of the shared registry
    // don't find a.spi, whose folder is about to go.
    registry.Load(empty.Path().wstring(), nullptr);
    EXPECT_TRUE(GetImagePlugIns().empty());
}

}  // namespace
