/*
 * Checks how font settings are written to XML and read back. FormatFontStyle and ParseFontStyle
 * convert between style bits and names and throw on unknown input. The XML functions return false
 * instead and leave the error in the document when writing, or in the passed error object when
 * reading.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/settings.h"
#include "settings/FontElements.h"

#include <gtest/gtest.h>

namespace {

struct CBuiltFont
{
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    CBuiltFont()
    {
        EXPECT_TRUE(doc.LoadXml(L"<?xml version=\"1.0\" encoding=\"utf-8\"?><R/>")) << doc.m_err.m_text;
        EXPECT_TRUE(doc.SelectNode(L"R", root)) << doc.m_err.m_text;
    }

    CXmlDocument doc;
    CXmlNodePtr root;
};

TEST(FontStyle, NamesTheFourBits)
{
    // The bits are 1, 2, 4 and 8 in the order of the names, so 12 is 4 + 8, UNDERLINE|STRIKEOUT.
    const std::pair<DWORD, const wchar_t*> cases[] = {
        {0, L""}, {1, L"BOLD"}, {3, L"BOLD|ITALIC"}, {12, L"UNDERLINE|STRIKEOUT"}};
    for (const auto& [bits, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatFontStyle(bits), text);
        EXPECT_EQ(ParseFontStyle(text), bits);
    }
    // Parsing combines the bits, so order and repetition do not matter; formatting puts BOLD
    // before ITALIC.
    EXPECT_EQ(ParseFontStyle(L"ITALIC|BOLD"), 3u);
    EXPECT_EQ(ParseFontStyle(L"BOLD|BOLD"), 1u);
}

TEST(FontStyle, RejectsUnknownNamesAndBits)
{
    // Names are case-sensitive, a trailing bar leaves an empty name that is refused, and a comma
    // does not separate names.
    for (const wchar_t* text : {L"bold", L"BOLD|", L"BOLD, ITALIC"}) {
        SCOPED_TRACE(text);
        try {
            ParseFontStyle(text);
            ADD_FAILURE() << "no exception";
        } catch (const my::CException& e) {
            EXPECT_EQ(e.m_id, IDS_UNKNOWN_NAME);
            EXPECT_NE(e.m_text.find(L"FontStyle"), std::wstring::npos);
        }
    }
    try {
        // 0x13 is BOLD and ITALIC plus the unknown 0x10; the message names only the part that is
        // left over.
        FormatFontStyle(0x13);
        ADD_FAILURE() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_UNKNOWN_VALUE);
        EXPECT_NE(e.m_text.find(L"FontStyle::0x10"), std::wstring::npos) << e.m_text;
    }
}

TEST(FontElements, WriteAndReadBack)
{
    CBuiltFont built;
    CSimpleFontSettingEx font;
    font.m_face = L"Liberation Sans";
    font.m_style = FontStyle::ITALIC;
    font.m_size = -14;
    font.m_useCustomFace = true;
    CSimpleFontSettingEx plain;
    plain.m_size = 9;
    ASSERT_TRUE(AppendXmlFontEx(built.doc, built.root, L"Font", font)) << built.doc.m_err.m_text;
    ASSERT_TRUE(AppendXmlFontEx(built.doc, built.root, L"Plain", plain)) << built.doc.m_err.m_text;

    CSimpleFontSettingEx read;
    CSimpleErr err;
    ASSERT_TRUE(ReadXmlFontEx(err, built.root, L"Font", read)) << err.m_text;
    EXPECT_EQ(read.m_face, font.m_face);
    EXPECT_EQ(read.m_style, font.m_style);
    EXPECT_EQ(read.m_size, -14);
    EXPECT_TRUE(read.m_useCustomFace);
    // Reads into the object that still holds the first font, so style 0 and the false flag prove
    // that old values are overwritten.
    ASSERT_TRUE(ReadXmlFontEx(err, built.root, L"Plain", read)) << err.m_text;
    EXPECT_EQ(read.m_style, 0u);
    EXPECT_FALSE(read.m_useCustomFace);
}

TEST(FontElements, AStyleWithoutNameAddsNothing)
{
    CBuiltFont built;
    // Style 16 is 0x10, outside the four named bits.
    const CSimpleFontSetting font(L"Arial", 16, 10);
    EXPECT_FALSE(AppendXmlFont(built.doc, built.root, L"Font", font));
    EXPECT_EQ(built.doc.m_err.m_id, IDS_UNKNOWN_VALUE);
    CXmlNodePtr child;
    // MSXML returns S_FALSE when a node has no children, so the failed call left no half-written
    // font element behind.
    EXPECT_EQ(built.root->get_firstChild(&child), S_FALSE);
}

TEST(FontElements, AMissingFlagFailsAfterTheOtherFields)
{
    CBuiltFont built;
    // The plain variant writes no custom-face flag, which is what the extended reader then misses.
    ASSERT_TRUE(AppendXmlFont(built.doc, built.root, L"Font", CSimpleFontSetting(L"Arial", 1, 12)));
    CSimpleFontSettingEx read;
    CSimpleErr err;
    EXPECT_FALSE(ReadXmlFontEx(err, built.root, L"Font", read));
    EXPECT_EQ(err.m_id, IDS_FAILED_SELECT_SPECIFIED_NODE);
    // A failed read still changes its target. A caller that needs the old values must read into a
    // temporary object.
    EXPECT_EQ(read.m_face, L"Arial");
    EXPECT_EQ(read.m_style, 1u);
    EXPECT_EQ(read.m_size, 12);
}

}  // namespace
