/*
 * Checks the two kinds of link file: text links, which hold a location as UTF-16 text, and
 * internet shortcuts, which hold a URL. The text link tests compare raw bytes on writing, feed
 * hand-made bytes to the reader, and then probe the size limit from both sides. Errors are
 * compared by the message id that ThrownId catches, where 0 means that nothing was thrown.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
#include "shell/InternetShortcut.h"
#include "shell/TextLink.h"

#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace shell_test;

namespace {

TEST(TextLinkTest, WritesAMarkAndLittleEndianUnits)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"a.txtlnk";
    WriteTextLinkFile(path, L"abc");
    // The length is given because the bytes contain zeros: two for the mark and six for three
    // characters. The literal is split after \xFE, as the hex escape would otherwise take in the
    // following 'a'.
    EXPECT_EQ(std::string("\xFF\xFE" "a\0b\0c\0", 8), fvt_test::ReadFileBytes(path));
    WriteTextLinkFile(path, L"");
    EXPECT_EQ(std::string("\xFF\xFE"), fvt_test::ReadFileBytes(path));
    WriteTextLinkFile(path, L"\x3042::/Z:");
    std::wstring text;
    ReadTextLinkFile(text, path);
    EXPECT_EQ(L"\x3042::/Z:", text);
    EXPECT_FALSE(std::filesystem::exists(path + L".tmp"));
}

TEST(TextLinkTest, ReadsBothByteOrdersAndUnmarkedFiles)
{
    // Without a mark the bytes are read as little-endian, so 42 30 becomes 0x3042. An empty file
    // and one with only the mark both give empty text.
    struct Case
    {
        std::string bytes;
        const wchar_t* text;
    } cases[] = {
        {std::string("\xFF\xFE" "a\0b\0", 6), L"ab"},
        {std::string("\xFE\xFF\0a\0b", 6), L"ab"},
        {std::string("a\0", 2), L"a"},
        {std::string("\x42\x30", 2), L"\x3042"},
        {std::string("\xFF\xFE"), L""},
        {std::string(), L""},
    };
    fvt_test::CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        // Starts with a leftover, so the empty cases show that the reader clears its output.
        std::wstring text = L"stale";
        ReadTextLinkFile(text, dir.WriteFile(L"x.txtlnk", c.bytes));
        EXPECT_EQ(c.text, text);
    }
}

TEST(TextLinkTest, RefusesOddAndOversizedFiles)
{
    // The mark and 2598 bytes make 2600, which is still accepted. At 2602 the file is too large,
    // while an odd 2601 is reported as an unknown format.
    const std::string atLimit = std::string("\xFF\xFE") + std::string(2598, 'a');
    struct Case
    {
        std::string bytes;
        UINT id;
    } cases[] = {
        {std::string("abc"), IDS_UNKNOWN_FILE_FORMAT},
        {std::string(2602, 'a'), IDS_FILE_TOO_LARGE},
        {std::string(2601, 'a'), IDS_UNKNOWN_FILE_FORMAT},
        {atLimit, 0},
    };
    fvt_test::CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
        const std::wstring path = dir.WriteFile(L"x.txtlnk", c.bytes);
        std::wstring text;
        EXPECT_EQ(c.id, ThrownId([&] { ReadTextLinkFile(text, path); }));
    }
    std::wstring text;
    ReadTextLinkFile(text, dir.WriteFile(L"x.txtlnk", atLimit));
    // (2600 - 2) / 2 = 1299 characters.
    EXPECT_EQ(1299u, text.size());
    EXPECT_EQ(IDS_FAILED_OPEN_FILE, ThrownId([&] { ReadTextLinkFile(text, dir / L"missing.txtlnk"); }));
}

TEST(TextLinkTest, WhatIsWrittenCanBeReadBack)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"long.txtlnk";
    const std::wstring longest(kMaxTextLinkChars, L'x');
    WriteTextLinkFile(path, longest);
    std::wstring text;
    ReadTextLinkFile(text, path);
    EXPECT_EQ(longest, text);

    // One more character would make a file the reader refuses: nothing is written.
    EXPECT_EQ(IDS_FILE_TOO_LARGE, ThrownId([&] { WriteTextLinkFile(path, longest + L"x"); }));
    // The refusal comes before the target is touched, so the earlier contents survive.
    ReadTextLinkFile(text, path);
    EXPECT_EQ(longest, text);
    EXPECT_EQ(IDS_FILE_TOO_LARGE, ThrownId([&] { WriteTextLinkFile(dir / L"new.txtlnk", longest + L"x"); }));
    EXPECT_FALSE(std::filesystem::exists(dir / L"new.txtlnk"));
}

TEST(InternetShortcutTest, WritesAndReadsTheUrl)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"site.url";
    WriteInternetShortcut(path, L"http://example.com/a/b.html");
    std::wstring url;
    ReadInternetShortcutUrl(url, path);
    EXPECT_EQ(L"http://example.com/a/b.html", url);
    EXPECT_NE(std::string::npos, fvt_test::ReadFileBytes(path).find("http://example.com/a/b.html"));
    // A missing shortcut is reported as a failed read, whereas a missing text link is a failed
    // open.
    EXPECT_EQ(IDS_FAILED_READ_FILE, ThrownId([&] { ReadInternetShortcutUrl(url, dir / L"missing.url"); }));
}

}  // namespace
