/*
 * Checks how typed values are written as element texts and read back: numbers, flags, versions,
 * colors, sizes, rectangles, margins and points. The fixture keeps one document for writing and a
 * second for the copy loaded from disk; reads report into an error object passed to them. The
 * tests cover the round trip through a file, the exact texts written, texts that must be refused
 * without touching the target, the looser forms that are accepted, and a compound with a member
 * missing.
 */
#include "resources/strings/settings.h"
#include "settings/XmlValues.h"

#include "settings/Margin.h"
#include "settings/SettingFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

namespace {

constexpr wchar_t kRootTemplate[] = L"<?xml version=\"1.0\" encoding=\"utf-8\"?><Root/>";

// A document with its root, and a copy of it written to disk and loaded
// again, so that reads see what a user's file holds.
class XmlValues : public ::testing::Test
{
protected:
    // A failed fatal assertion in SetUp keeps the test body from running, so the tests can rely on
    // m_root.
    void SetUp() override
    {
        ASSERT_TRUE(m_doc.LoadXml(kRootTemplate));
        ASSERT_TRUE(m_doc.SelectNode(L"Root", m_root));
    }

    // Each call writes the same file and replaces what m_loaded holds.
    CXmlNodePtr SavedAndLoaded()
    {
        const std::wstring path = m_temp / L"values.xml";
        EXPECT_TRUE(m_doc.Save(path)) << m_doc.m_err.m_text;
        EXPECT_TRUE(m_loaded.Load(path, kMaxSettingFileBytes)) << m_loaded.m_err.m_text;
        CXmlNodePtr root;
        EXPECT_TRUE(m_loaded.SelectNode(L"Root", root));
        return root;
    }

    // A root holding one element "V" with the text.
    CXmlNodePtr WithText(const std::wstring& text)
    {
        // Loading the template again drops what m_doc held, so each call starts from a fresh root.
        // From then on m_root belongs to the earlier content; use the returned root instead.
        EXPECT_TRUE(m_doc.LoadXml(kRootTemplate));
        CXmlNodePtr root;
        EXPECT_TRUE(m_doc.SelectNode(L"Root", root));
        EXPECT_TRUE(m_doc.AppendTextElement(root, L"V", text));
        return root;
    }

    fvt_test::CTempDir m_temp;
    CXmlDocument m_doc;
    CXmlDocument m_loaded;
    CXmlNodePtr m_root;
    CSimpleErr m_err;
};

}  // namespace

TEST_F(XmlValues, EveryValueReadsBackAsWritten)
{
    // Both signs, values smaller than one unit at most digit counts, and the two ends of int.
    // INT_MIN matters because its positive counterpart doesn't fit in an int.
    const int ints[] = {0, 1500, -1500, -5, 5, INT_MAX, INT_MIN};
    // The digits say how many decimal places the stored integer carries: 1500 with 3 is written as
    // 1.5. Writing and reading must use the same number, or the value comes back scaled.
    for (int digits = 0; digits <= 9; ++digits) {
        for (const int value : ints)
            ASSERT_TRUE(m_doc.AppendInt(m_root, L"I" + std::to_wstring(digits) + L"_" + std::to_wstring(value + 0LL),
                                        value, digits));
    }
    ASSERT_TRUE(m_doc.AppendSizeT(m_root, L"Count", 51));
    ASSERT_TRUE(m_doc.AppendDouble(m_root, L"Double", -0.125));
    ASSERT_TRUE(m_doc.AppendBool(m_root, L"True", true));
    ASSERT_TRUE(m_doc.AppendBool(m_root, L"False", false));
    ASSERT_TRUE(m_doc.AppendVersion(m_root, L"Version", 0x01000800));
    ASSERT_TRUE(m_doc.AppendColor(m_root, L"Color", RGB(255, 128, 0)));
    ASSERT_TRUE(m_doc.AppendDword(m_root, L"Dword", 0xDEADBEEF));
    ASSERT_TRUE(m_doc.AppendWord(m_root, L"Word", 0x1A));
    ASSERT_TRUE(m_doc.AppendByte(m_root, L"Byte", 0x1A));
    ASSERT_TRUE(m_doc.AppendSize(m_root, L"Size", SIZE{640, -480}));
    ASSERT_TRUE(m_doc.AppendRect(m_root, L"Rect", RECT{-10, 20, 300, 400}));
    ASSERT_TRUE(m_doc.AppendMargin(m_root, L"Margin", CMargin{1, 2, 3, 4, -5, 6}));
    ASSERT_TRUE(m_doc.AppendPoint(m_root, L"Point", 0.5, -1.25));

    const CXmlNodePtr root = SavedAndLoaded();
    for (int digits = 0; digits <= 9; ++digits) {
        for (const int value : ints) {
            SCOPED_TRACE(testing::Message() << value << " " << digits);
            int read = 0;
            ASSERT_TRUE(ReadXmlInt(m_err,
                                   root, L"I" + std::to_wstring(digits) + L"_" + std::to_wstring(value + 0LL), read,
                                   digits));
            EXPECT_EQ(read, value);
        }
    }
    UINT64 count = 0;
    // The starting values differ from the expected ones, the two bools included, so a read that
    // reports success without storing anything is noticed.
    double number = 0;
    bool yes = false;
    bool no = true;
    DWORD version = 0;
    COLORREF color = 0;
    DWORD dword = 0;
    WORD word = 0;
    BYTE byte = 0;
    SIZE size{};
    RECT rect{};
    CMargin margin;
    double x = 0;
    double y = 0;
    ASSERT_TRUE(ReadXmlSizeT(m_err, root, L"Count", count));
    ASSERT_TRUE(ReadXmlDouble(m_err, root, L"Double", number));
    ASSERT_TRUE(ReadXmlBool(m_err, root, L"True", yes));
    ASSERT_TRUE(ReadXmlBool(m_err, root, L"False", no));
    ASSERT_TRUE(ReadXmlVersion(m_err, root, L"Version", version));
    ASSERT_TRUE(ReadXmlColor(m_err, root, L"Color", color));
    ASSERT_TRUE(ReadXmlDword(m_err, root, L"Dword", dword));
    ASSERT_TRUE(ReadXmlWord(m_err, root, L"Word", word));
    ASSERT_TRUE(ReadXmlByte(m_err, root, L"Byte", byte));
    ASSERT_TRUE(ReadXmlSize(m_err, root, L"Size", size));
    ASSERT_TRUE(ReadXmlRect(m_err, root, L"Rect", rect));
    ASSERT_TRUE(ReadXmlMargin(m_err, root, L"Margin", margin));
    ASSERT_TRUE(ReadXmlPoint(m_err, root, L"Point", x, y));
    EXPECT_EQ(count, 51u);
    // Exact comparison works here because -0.125, like the point's 0.5 and -1.25, is a short
    // binary fraction that loses nothing in its text.
    EXPECT_EQ(number, -0.125);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(version, 0x01000800u);
    EXPECT_EQ(color, RGB(255, 128, 0));
    EXPECT_EQ(dword, 0xDEADBEEFu);
    EXPECT_EQ(word, 0x1A);
    EXPECT_EQ(byte, 0x1A);
    EXPECT_EQ(size.cx, 640);
    EXPECT_EQ(size.cy, -480);
    // EqualRect takes pointers, and the array gives the address of a temporary that lives until
    // the end of the statement.
    EXPECT_TRUE(::EqualRect(&rect, std::array<RECT, 1>{RECT{-10, 20, 300, 400}}.data()));
    EXPECT_EQ(margin, (CMargin{1, 2, 3, 4, -5, 6}));
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(y, -1.25);
    // The reads share m_err, so an id of 0 shows that none of them left an error behind.
    EXPECT_EQ(m_err.m_id, 0u);
}

TEST_F(XmlValues, WrittenTextsHaveTheirFixedForms)
{
    // Trailing zeros are dropped: 1500 with three places is 1.500 and is written as 1.5.
    ASSERT_TRUE(m_doc.AppendInt(m_root, L"Int", 1500, 3));
    // The text puts red first, while a COLORREF keeps red in its lowest byte: the number 0x0080FF
    // is written as FF8000.
    ASSERT_TRUE(m_doc.AppendColor(m_root, L"Color", RGB(255, 128, 0)));
    // The same 26, which is 1A in hexadecimal, is padded to the width of its type: 8, 4 and 2
    // digits.
    ASSERT_TRUE(m_doc.AppendDword(m_root, L"Dword", 26));
    ASSERT_TRUE(m_doc.AppendWord(m_root, L"Word", 26));
    ASSERT_TRUE(m_doc.AppendByte(m_root, L"Byte", 26));
    // Each byte is one part, the highest first and in decimal, so 0x0A gives 10.
    ASSERT_TRUE(m_doc.AppendVersion(m_root, L"Version", 0x0A000001));
    ASSERT_TRUE(m_doc.AppendBool(m_root, L"Bool", true));
    ASSERT_TRUE(m_doc.AppendSizeT(m_root, L"Count", 18446744073709551615ull));
    // Only six significant digits are written, so 1234567 becomes 1.23457e+06 and wouldn't read
    // back as the same number.
    ASSERT_TRUE(m_doc.AppendDouble(m_root, L"Double", 1234567.0));
    ASSERT_TRUE(m_doc.AppendSize(m_root, L"Size", SIZE{3, -4}));

    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"Int", L"1.5"},       {L"Color", L"FF8000"},   {L"Dword", L"0000001A"},
        {L"Word", L"001A"},     {L"Byte", L"1A"},        {L"Version", L"10.0.0.1"},
        {L"Bool", L"true"},     {L"Count", L"18446744073709551615"}, {L"Double", L"1.23457e+06"},
    };
    for (const auto& [name, text] : expected) {
        SCOPED_TRACE(testing::Message() << std::wstring(name).size());
        std::wstring read;
        // Read from the document in memory, without a save, so the text is the one the Append call
        // stored.
        ASSERT_TRUE(ReadXmlText(m_err, m_root, name, read));
        EXPECT_EQ(read, text);
    }
    // The file, not the DOM's own text form: Wine indents the latter.
    const std::wstring path = m_temp / L"size.xml";
    ASSERT_TRUE(m_doc.Save(path));
    // Binary mode hands over the bytes without translating line ends.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("<Size><cx>3</cx><cy>-4</cy></Size>"), std::string::npos) << bytes;
}

// Numbers beyond their field are refused like any other bad text, not cut
// or clamped to what the field holds.
TEST_F(XmlValues, BadTextsFailWithTheirMessageAndElementAndLeaveTheValue)
{
    using Read = std::function<bool(CSimpleErr&, IXMLDOMNode*)>;
    // Each target starts at a known value, and the checks after the loop expect to find it there
    // still. The readers share these variables by reference, so one bad text that stored something
    // would show up there.
    int i = 7;
    LONG l = 7;
    UINT64 count = 7;
    bool b = true;
    DWORD version = 7;
    COLORREF color = 7;
    DWORD dword = 7;
    WORD word = 7;
    BYTE byte = 7;
    const Read readInt = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlInt(e, r, L"V", i, 2); };
    const Read readWhole = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlInt(e, r, L"V", i, 0); };
    const Read readLong = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlLong(e, r, L"V", l); };
    const Read readCount = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlSizeT(e, r, L"V", count); };
    const Read readBool = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlBool(e, r, L"V", b); };
    const Read readVersion = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlVersion(e, r, L"V", version); };
    const Read readColor = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlColor(e, r, L"V", color); };
    const Read readDword = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlDword(e, r, L"V", dword); };
    const Read readWord = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlWord(e, r, L"V", word); };
    const Read readByte = [&](CSimpleErr& e, IXMLDOMNode* r) { return ReadXmlByte(e, r, L"V", byte); };

    struct Case
    {
        const wchar_t* text;
        // Points to one of the readers above, which must therefore outlive the table.
        const Read* read;
        UINT id;
    };
    // The range cases lie just past their field where that is possible: -2147483649 is INT_MIN -
    // 1, and hexadecimal 100000000 and 10000 need one bit more than a DWORD and a WORD. A version
    // part must fit a byte, so 256 fails. A color of three digits is neither the full form nor a
    // gray. 2147483648 is refused as a count even though a UINT64 could hold it.
    const Case cases[] = {
        {L"1.5x", &readInt, IDS_FAILED_PARSE_INTEGER_XML_NODE},
        {L"", &readInt, IDS_FAILED_PARSE_INTEGER_XML_NODE},
        {L"3.5x", &readLong, IDS_FAILED_PARSE_LONG_INTEGER_XML_NODE},
        {L"-1", &readCount, IDS_FAILED_PARSE_SIZE_XML_NODE},
        {L"True", &readBool, IDS_XML_NODE_INVALID_BOOL_VALUE},
        {L"1", &readBool, IDS_XML_NODE_INVALID_BOOL_VALUE},
        {L"256.0.0.0", &readVersion, IDS_FAILED_PARSE_VERSION_XML_NODE},
        {L"", &readVersion, IDS_FAILED_PARSE_VERSION_XML_NODE},
        {L"FFF", &readColor, IDS_FAILED_PARSE_COLOR_XML_NODE},
        {L"GG", &readColor, IDS_FAILED_PARSE_COLOR_XML_NODE},
        {L"", &readColor, IDS_FAILED_PARSE_COLOR_XML_NODE},
        {L"0x1A", &readDword, IDS_FAILED_PARSE_DWORD_XML_NODE},
        {L"1 2", &readWord, IDS_FAILED_PARSE_WORD_XML_NODE},
        {L"-1", &readByte, IDS_FAILED_PARSE_BYTE_XML_NODE},
        {L"99999999999", &readWhole, IDS_FAILED_PARSE_INTEGER_XML_NODE},
        {L"-2147483649", &readWhole, IDS_FAILED_PARSE_INTEGER_XML_NODE},
        {L"2147483648", &readLong, IDS_FAILED_PARSE_LONG_INTEGER_XML_NODE},
        {L"99999999999999999999", &readCount, IDS_FAILED_PARSE_SIZE_XML_NODE},
        {L"2147483648", &readCount, IDS_FAILED_PARSE_SIZE_XML_NODE},
        {L"FFFFFFFFFFFFFFFFFFFF", &readDword, IDS_FAILED_PARSE_DWORD_XML_NODE},
        {L"100000000", &readDword, IDS_FAILED_PARSE_DWORD_XML_NODE},
        {L"10000", &readWord, IDS_FAILED_PARSE_WORD_XML_NODE},
        {L"1234", &readByte, IDS_FAILED_PARSE_BYTE_XML_NODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " '" << std::wstring(c.text).size() << "'");
        CSimpleErr err;
        // The root returned by WithText lives until the end of this statement, long enough for the
        // read.
        EXPECT_FALSE((*c.read)(err, WithText(c.text)));
        EXPECT_EQ(err.m_id, c.id);
        CSimpleErr expected;
        // The bool message is built from an HRESULT and doesn't quote the text; the others do.
        if (c.id == IDS_XML_NODE_INVALID_BOOL_VALUE)
            expected.SetHr(c.id, E_FAIL);
        else
            expected.Set(c.id, c.text);
        // After the message and a blank line comes the path of the element, so the user can find
        // the bad value in the file.
        EXPECT_EQ(err.m_text, expected.m_text + L"\n\n#document/Root/V");
    }
    EXPECT_EQ(i, 7);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(count, 7u);
    EXPECT_TRUE(b);
    EXPECT_EQ(version, 7u);
    EXPECT_EQ(color, 7u);
    EXPECT_EQ(dword, 7u);
    EXPECT_EQ(word, 7);
    EXPECT_EQ(byte, 7);
}

TEST_F(XmlValues, LenientFormsReadAsDocumented)
{
    struct Case
    {
        const wchar_t* text;
        COLORREF color;
    };
    const Case colors[] = {
        {L"FF8000", RGB(255, 128, 0)}, {L"ff8000", RGB(255, 128, 0)}, {L"80", RGB(128, 128, 128)},
        {L"8", RGB(8, 8, 8)},          {L"F", RGB(15, 15, 15)},
    };
    // One or two digits give a gray, with that number in all three parts: 80 is 128 three times. A
    // single digit isn't doubled, so 8 stays 8 and doesn't become 0x88.
    for (const Case& c : colors) {
        COLORREF color = 0;
        ASSERT_TRUE(ReadXmlColor(m_err, WithText(c.text), L"V", color));
        EXPECT_EQ(color, c.color);
    }

    DWORD dword = 7;
    BYTE byte = 7;
    WORD word = 7;
    // An empty text is 0 for a DWORD, unlike an integer, a version or a color, which refuse it.
    ASSERT_TRUE(ReadXmlDword(m_err, WithText(L""), L"V", dword));
    EXPECT_EQ(dword, 0u);
    // Leading zeros don't count toward the width: 0034 fits a byte, while 1234 is refused.
    ASSERT_TRUE(ReadXmlByte(m_err, WithText(L"0034"), L"V", byte));
    EXPECT_EQ(byte, 0x34);
    ASSERT_TRUE(ReadXmlWord(m_err, WithText(L"0000cdef"), L"V", word));
    EXPECT_EQ(word, 0xCDEF);
    ASSERT_TRUE(ReadXmlDword(m_err, WithText(L"00000000FFFFFFFF"), L"V", dword));
    EXPECT_EQ(dword, 0xFFFFFFFFu);
    int whole = 0;
    // The lowest int is accepted; the number one below it is among the refused texts.
    ASSERT_TRUE(ReadXmlInt(m_err, WithText(L"-2147483648"), L"V", whole, 0));
    EXPECT_EQ(whole, INT_MIN);

    UINT64 count = 0;
    // A count drops the fraction, so 1.5 reads as 1.
    ASSERT_TRUE(ReadXmlSizeT(m_err, WithText(L"1.5"), L"V", count));
    EXPECT_EQ(count, 1u);
    double number = 7;
    // A text that isn't a number reads as 0.0 and succeeds. The 7 set before shows that the zero
    // was stored by the read.
    ASSERT_TRUE(ReadXmlDouble(m_err, WithText(L"none"), L"V", number));
    EXPECT_EQ(number, 0.0);
    DWORD version = 0;
    // Parts left out count as 0, so 1.2 is the same as 1.2.0.0.
    ASSERT_TRUE(ReadXmlVersion(m_err, WithText(L"1.2"), L"V", version));
    EXPECT_EQ(version, 0x01020000u);
}

TEST_F(XmlValues, ACompoundMissingAMemberKeepsTheOnesReadBefore)
{
    CXmlNodePtr rect;
    ASSERT_TRUE(m_doc.CreateElement(L"Rect", rect));
    // The bottom is left out on purpose, as it is the last member to be read.
    for (const wchar_t* side : {L"left", L"top", L"right"})
        ASSERT_TRUE(m_doc.AppendInt(rect, side, 9, 0));
    ASSERT_TRUE(m_doc.AppendChild(m_root, rect));

    // The ones tell members that were read, now 9, from the one that wasn't. After a failure the
    // caller holds a mix of new and old sides, so it must not use the rectangle as a whole.
    RECT read{1, 1, 1, 1};
    EXPECT_FALSE(ReadXmlRect(m_err, m_root, L"Rect", read));
    EXPECT_EQ(m_err.m_id, IDS_FAILED_SELECT_SPECIFIED_NODE);
    CSimpleErr expected;
    // The path names the compound and then the missing member, not just the element that was asked
    // for.
    expected.Set(IDS_FAILED_SELECT_SPECIFIED_NODE, L"#document/Root/Rect -> bottom");
    EXPECT_EQ(m_err.m_text, expected.m_text);
    EXPECT_EQ(read.left, 9);
    EXPECT_EQ(read.top, 9);
    EXPECT_EQ(read.right, 9);
    EXPECT_EQ(read.bottom, 1);
}
