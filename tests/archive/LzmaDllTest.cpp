/*
 * Loads the 7-Zip library through CDll and checks the formats it lists, how they judge the first
 * bytes of a file and what a failed load reports. Each test makes its own CDll, which is the
 * registered instance only while it lives. A failed load must throw an id with a text naming the
 * cause, and leave the handler list empty.
 */
#include "ArchiveTestSupport.h"
#include "resources/strings/archive.h"

#include "archive/LzmaDll.h"
#include "support/DataPath.h"

#include <gtest/gtest.h>

#include <unknwn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace archive_test;

namespace {

std::shared_ptr<CLzmaHandler> FindHandler(const CDll& dll, const std::wstring& name)
{
    for (const auto& handler : dll.GetHandlers()) {
        if (handler->GetName() == name)
            return handler;
    }
    return nullptr;
}

bool HasExtension(const CLzmaHandler& handler, const std::wstring& extension)
{
    const auto& extensions = handler.GetExtensions();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// A file that cannot be opened gives an empty string rather than an error, so callers check the
// size before they rely on the bytes.
std::string ReadFile(const std::wstring& name)
{
    std::ifstream file(std::filesystem::path(fvt_test::DataPath(L"archive\\" + name)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(LzmaDllTest, RegistersItselfWhileItLives)
{
    {
        CDll dll;
        EXPECT_EQ(CDll::GetInstance(), &dll);
    }
    EXPECT_EQ(CDll::GetInstance(), nullptr);
}

TEST(LzmaDllTest, AMissingLibraryIsReportedWithItsPath)
{
    CDll dll;
    try {
        dll.Load(L"fotiva-no-such-7z.dll");
        FAIL() << "loaded a missing library";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_FAILED_LOAD_LIBRARY);
        EXPECT_NE(e.m_text.find(L"Path: fotiva-no-such-7z.dll"), std::wstring::npos) << e.m_text;
    }
    EXPECT_TRUE(dll.GetHandlers().empty());
}

TEST(LzmaDllTest, ALibraryWithoutTheExportsNamesTheFirstMissing)
{
    CDll dll;
    try {
        // This library loads but lacks the 7-Zip exports, so the failure comes from the lookup of
        // a function and not from loading.
        dll.Load(L"kernel32.dll");
        FAIL() << "kernel32 taken for the 7-Zip library";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_FAILED_GET_PROCEDURE_ADDRESS);
        EXPECT_NE(e.m_text.find(L"Name: GetNumberOfFormats"), std::wstring::npos) << e.m_text;
    }
    EXPECT_TRUE(dll.GetHandlers().empty());
    // With no library loaded, GetProc reports the failed load rather than a missing function.
    EXPECT_EQ(ThrownId([&] { CDll().GetProc("CreateObject"); }), IDS_FAILED_LOAD_LIBRARY);
}

TEST(LzmaDllTest, ListsTheFormatsOfTheLibraryBesideTheProgram)
{
    CDll dll;
    dll.Load(L"7z.dll");
    const auto sevenZip = FindHandler(dll, L"7z");
    const auto tar = FindHandler(dll, L"tar");
    ASSERT_NE(sevenZip, nullptr);
    ASSERT_NE(tar, nullptr);
    EXPECT_TRUE(HasExtension(*sevenZip, L"7z"));
    EXPECT_TRUE(HasExtension(*tar, L"tar"));
    for (const auto& handler : dll.GetHandlers()) {
        EXPECT_EQ(std::count(handler->GetExtensions().begin(), handler->GetExtensions().end(), L""), 0)
            << handler->GetName();
    }

    const std::string tarBytes = ReadFile(L"small.tar");
    // A tar header block is 512 bytes; the check keeps the calls below from reading past the end
    // of a short file.
    ASSERT_GE(tarBytes.size(), 512u);
    EXPECT_EQ(tar->IsArc(reinterpret_cast<const BYTE*>(tarBytes.data()), 512), 1u);
    // 7z has no test of its own; its factory matches by signature.
    const std::string sevenZipBytes = ReadFile(L"small.7z");
    EXPECT_EQ(sevenZip->IsArc(reinterpret_cast<const BYTE*>(sevenZipBytes.data()), sevenZipBytes.size()), 0u);
    // With 100 bytes the header is incomplete: 2 asks for more data, while 0 would rule the format
    // out.
    EXPECT_EQ(tar->IsArc(reinterpret_cast<const BYTE*>(tarBytes.data()), 100), 2u);
    const std::string text(512, 'x');
    EXPECT_EQ(tar->IsArc(reinterpret_cast<const BYTE*>(text.data()), text.size()), 0u);

    // The caller owns one reference and gives it back while dll, whose library holds the object's
    // code, is still alive.
    auto* archive = static_cast<IUnknown*>(sevenZip->CreateArchive());
    ASSERT_NE(archive, nullptr);
    archive->Release();
}
