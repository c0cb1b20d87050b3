/*
 * Checks that dialog templates can be parsed into a record, compared, printed and written back.
 * The input is either a compiled resource, in the extended form or the plain one, or bytes put
 * together by hand with CBytes for cases with special ordinals, counts and creation data. Writing
 * takes two passes, one that counts and one that fills the buffer. The failure tests spoil one
 * thing at a time and look at the id of the exception thrown.
 */
#include "resources/strings/foundation.h"
#include "uikit/dialog_templates/DialogTemplate.h"

#include "support/ThrownId.h"
#include "uikit/drawing/ResourceData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Copies the resource with the length the loader reports, so a test can compare it byte by byte.
std::vector<BYTE> TemplateResourceBytes(WORD id)
{
    DWORD size = 0;
    const auto* bytes = static_cast<const BYTE*>(LoadResourceData(MAKEINTRESOURCEW(id), RT_DIALOG, &size));
    return std::vector<BYTE>(bytes, bytes + size);
}

// The first pass writes nothing and returns the size, and the second fills a buffer of exactly
// that size. Both must return the same count, or the buffer would not fit.
std::vector<BYTE> Written(const CDialogTemplate& record)
{
    std::vector<BYTE> out(record.Write(nullptr, true), 0);
    EXPECT_EQ(record.Write(out.data(), false), out.size());
    return out;
}

// Template bytes written by hand, for what the resource compiler never makes.
class CBytes
{
public:
    CBytes& Word(WORD value) { return Put(&value, 2); }
    CBytes& Dword(DWORD value) { return Put(&value, 4); }
    // The terminating zero is counted in: "Go" takes (2 + 1) * 2 = 6 bytes.
    CBytes& Text(const wchar_t* text) { return Put(text, (std::wcslen(text) + 1) * 2); }
    CBytes& Align()
    {
        // Rounds up to a multiple of four and fills with zeros, as items start on a DWORD
        // boundary: 41 bytes become 44, and 44 stay 44.
        m_bytes.resize((m_bytes.size() + 3) & ~size_t(3), 0);
        return *this;
    }
    CBytes& Put(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return *this;
    }
    std::vector<BYTE> m_bytes;
};

// An extended header with a menu ordinal 5 and two items: one with four
// bytes of creation data (count 6), one titled by the ordinal 0xFFFF 0 with
// a creation-data count of 2.
CBytes ExtendedFixture(WORD secondTitleWord, WORD secondDataCount)
{
    CBytes b;
    // Version, signature, help id, extended style, style and item count, followed by position and
    // size. DS_SETFONT announces the font members that come after the title.
    b.Word(1).Word(0xFFFF).Dword(7).Dword(0).Dword(DS_SETFONT | WS_POPUP).Word(2);
    b.Word(1).Word(2).Word(30).Word(40);
    b.Word(0xFFFF).Word(5).Word(0).Text(L"T");
    // Point size 9 and weight 700, then one byte each for italic (1) and the character set (2),
    // then the typeface.
    b.Word(9).Word(700).Put("\x01\x02", 2).Text(L"Face");
    b.Align().Dword(0).Dword(0).Dword(WS_CHILD).Word(1).Word(2).Word(3).Word(4).Dword(100);
    // The count of 6 includes its own two bytes, which leaves four bytes of data.
    b.Word(0xFFFF).Word(0x80).Text(L"Go").Word(6).Put("\xAA\xBB\xCC\xDD", 4);
    b.Align().Dword(0).Dword(0).Dword(WS_CHILD).Word(5).Word(6).Word(7).Word(8).Dword(101);
    b.Text(L"Custom").Word(0xFFFF).Word(secondTitleWord).Word(secondDataCount);
    return b;
}

}  // namespace

TEST(CDialogTemplate, ResourcesOfBothFormsWriteBackTheirBytes)
{
    for (const WORD id : {WORD(64600), WORD(64601)}) {
        SCOPED_TRACE(id);
        const std::vector<BYTE> resource = TemplateResourceBytes(id);
        CDialogTemplate record;
        record.Parse(resource.data(), resource.size());
        const std::vector<BYTE> written = Written(record);
        // Checked first, because the unsigned subtraction below would wrap around and the
        // comparison would read past the resource. Up to three bytes of padding at the resource's
        // end are allowed for.
        ASSERT_LE(written.size(), resource.size());
        EXPECT_LT(resource.size() - written.size(), 4u);
        EXPECT_TRUE(std::equal(written.begin(), written.end(), resource.begin()));

        CDialogTemplate again;
        again.Parse(written.data(), written.size());
        EXPECT_TRUE(again == record);
    }
}

TEST(CDialogTemplate, ReadsTheMembersOfEachForm)
{
    const std::vector<BYTE> extended = TemplateResourceBytes(64600);
    CDialogTemplate ex;
    ex.Parse(extended.data(), extended.size());
    EXPECT_EQ(ex.m_signature, 0xFFFF);
    EXPECT_EQ(ex.m_exStyle, DWORD(WS_EX_TOOLWINDOW));
    EXPECT_EQ(ex.m_title, L"Extended");
    EXPECT_EQ(ex.m_typeface, L"MS Shell Dlg");
    EXPECT_EQ(ex.m_charset, 1);
    ASSERT_EQ(ex.m_items.size(), 4u);
    EXPECT_EQ(ex.m_items[0]->m_class.ordinal, 0x80);  // button
    EXPECT_EQ(ex.m_items[0]->m_title.name, L"&Push");
    // Ordinal 0 means that the class is given by its name.
    EXPECT_EQ(ex.m_items[2]->m_class.ordinal, 0);
    EXPECT_EQ(ex.m_items[2]->m_class.name, L"SYSLINK");  // as the resource compiler writes it
    ASSERT_NE(ex.FindItem(1004), nullptr);
    EXPECT_FALSE(ex.FindItem(1004)->m_style & WS_VISIBLE);
    EXPECT_EQ(ex.FindItem(9999), nullptr);

    const std::vector<BYTE> plain = TemplateResourceBytes(64601);
    CDialogTemplate pl;
    pl.Parse(plain.data());  // as the system hands templates over: no length
    EXPECT_EQ(pl.m_signature, 0);
    // The plain form stores no weight, italic or character set. The reader fills in 400, 0 and the
    // character set of the screen's device context.
    EXPECT_EQ(pl.m_weight, 400);
    EXPECT_EQ(pl.m_italic, 0);
    const HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(pl.m_charset, ::GetTextCharset(screen));
    ::ReleaseDC(nullptr, screen);
    ASSERT_EQ(pl.m_items.size(), 2u);
    EXPECT_EQ(pl.m_items[1]->m_id, 1005u);
}

TEST(CDialogTemplate, CreationDataAndOrdinalsOfHandMadeBytes)
{
    const std::vector<BYTE> bytes = ExtendedFixture(0, 2).m_bytes;
    CDialogTemplate record;
    record.Parse(bytes.data(), bytes.size());
    EXPECT_EQ(record.m_menu.ordinal, 5);
    EXPECT_TRUE(record.m_menu.name.empty());
    EXPECT_EQ(record.m_helpID, 7u);
    EXPECT_EQ(record.m_italic, 1);
    EXPECT_EQ(record.m_charset, 2);
    ASSERT_EQ(record.m_items.size(), 2u);
    EXPECT_EQ(record.m_items[0]->m_data, (std::vector<BYTE>{0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(record.m_items[1]->m_title.ordinal, 0);
    EXPECT_TRUE(record.m_items[1]->m_title.name.empty());
    EXPECT_TRUE(record.m_items[1]->m_data.empty());

    // The count 6 is written again; the ordinal 0xFFFF 0 becomes one WORD 0
    // and the count 2 becomes 0.
    CBytes expected = ExtendedFixture(0, 2);
    // Cuts off the last three WORDs, which are 0xFFFF, 0 and 2, and puts two zero WORDs in their
    // place: the empty title and the count.
    expected.m_bytes.resize(expected.m_bytes.size() - 6);
    expected.Word(0).Word(0);
    EXPECT_EQ(Written(record), expected.m_bytes);
}

TEST(CDialogTemplate, WritingRefusesWhatItCannotWrite)
{
    const std::vector<BYTE> bytes = ExtendedFixture(3, 0).m_bytes;
    CDialogTemplate record;
    record.Parse(bytes.data(), bytes.size());

    CDialogTemplate version = record;
    version.m_dlgVer = 2;
    EXPECT_EQ(fvt_test::ThrownId([&] { version.Write(nullptr, true); }), IDS_INTERNAL_ERROR);

    CDialogTemplate shortList = record;
    // The header still counts two items while the list now holds one.
    shortList.m_items.pop_back();
    EXPECT_EQ(fvt_test::ThrownId([&] { shortList.Write(nullptr, true); }), IDS_INTERNAL_ERROR);

    CDialogTemplate plain = record;
    // Signature 0 selects the plain form, where an item's id is a WORD. 70000 is above 65535 and
    // does not fit.
    plain.m_signature = 0;
    plain.m_items[1]->m_id = 70000;
    my::CException err{0};
    try {
        plain.Write(nullptr, true);
    } catch (const my::CException& e) {
        err = e;
    }
    EXPECT_EQ(err.m_id, IDS_CAST_ERROR);
    EXPECT_NE(err.m_text.find(L"DWORD to WORD"), std::wstring::npos) << err.m_text;

    CDialogTemplate bigData = record;
    // With the two bytes of the count itself this makes 65536, one more than a WORD can hold.
    bigData.m_items[0]->m_data.assign(65534, 1);
    EXPECT_EQ(fvt_test::ThrownId([&] { bigData.Write(nullptr, true); }), IDS_CAST_ERROR);
}

TEST(CDialogTemplate, ATemplateThatRunsPastItsLengthIsRefused)
{
    const std::vector<BYTE> bytes = ExtendedFixture(3, 0).m_bytes;
    // The template ends before it begins, inside the position and size (bytes 18 to 26), just
    // before the italic byte at 40, and one byte short of the end.
    for (const size_t size : {size_t(0), size_t(20), size_t(40), bytes.size() - 1}) {
        SCOPED_TRACE(size);
        CDialogTemplate record;
        EXPECT_EQ(fvt_test::ThrownId([&] { record.Parse(bytes.data(), size); }), IDS_BUFFER_OVERRUN);
    }
    // An item count above the items there are.
    std::vector<BYTE> counted = bytes;
    // Byte 16 is the low byte of the item count: two WORDs and three DWORDs come before it. The
    // reader then looks for a third item behind the last one.
    counted[16] = 3;
    CDialogTemplate record;
    EXPECT_EQ(fvt_test::ThrownId([&] { record.Parse(counted.data(), counted.size()); }), IDS_BUFFER_OVERRUN);
}

TEST(CDialogTemplate, BothReadersNeedFontMembers)
{
    struct Case
    {
        std::vector<BYTE> bytes;
        const wchar_t* member;
    };
    CBytes extended;
    // The style lacks DS_SETFONT, so the template ends at its title and has no font members. The
    // plain template below is built the same way.
    extended.Word(1).Word(0xFFFF).Dword(0).Dword(0).Dword(WS_POPUP).Word(0).Word(0).Word(0).Word(0).Word(0);
    extended.Word(0).Word(0).Text(L"");
    CBytes plain;
    plain.Dword(WS_POPUP).Dword(0).Word(0).Word(0).Word(0).Word(0).Word(0).Word(0).Word(0).Text(L"");
    const Case cases[] = {{extended.m_bytes, L"D_DLGTEMPLATEEX::13"}, {plain.m_bytes, L"D_DLGTEMPLATE::10"}};
    for (const Case& c : cases) {
        CDialogTemplate record;
        // Starts with id 0, so a Parse that throws nothing fails the check on the id.
        my::CException err{0};
        try {
            record.Parse(c.bytes.data(), c.bytes.size());
        } catch (const my::CException& e) {
            err = e;
        }
        EXPECT_EQ(err.m_id, IDS_UNKNOWN_VALUE);
        EXPECT_NE(err.m_text.find(c.member), std::wstring::npos) << err.m_text;
    }
}

TEST(CDialogTemplate, EqualityTakesEveryField)
{
    const std::vector<BYTE> bytes = ExtendedFixture(3, 0).m_bytes;
    CDialogTemplate a;
    a.Parse(bytes.data(), bytes.size());
    CDialogTemplate b;
    b.Parse(bytes.data(), bytes.size());
    EXPECT_TRUE(a == b);
    b.m_charset = 0;
    EXPECT_FALSE(a == b);
    b = a;
    // Gives b an item of its own, so that the added byte cannot reach a's item through a shared
    // pointer.
    b.m_items[1] = std::make_shared<CDialogItemTemplate>(*a.m_items[1]);
    b.m_items[1]->m_data.push_back(0);
    EXPECT_FALSE(a == b);
    b.m_items.pop_back();
    // Lists of different length, two items against one, are unequal.
    EXPECT_FALSE(AreEqualItems(a.m_items, b.m_items));
    b.Reset();
    EXPECT_EQ(b.m_dlgVer, 1);
    EXPECT_EQ(b.m_signature, 0xFFFF);
    EXPECT_TRUE(b.m_items.empty());
    // The fixed part takes 26 bytes, and the empty menu, class and title take one WORD each: 32 in
    // all.
    EXPECT_EQ(b.Write(nullptr, true), 26u + 2 + 2 + 2);  // no DS_SETFONT: the header ends at the title
}

TEST(CDialogTemplate, TextForm)
{
    const std::vector<BYTE> bytes = ExtendedFixture(3, 0).m_bytes;
    CDialogTemplate record;
    record.Parse(bytes.data(), bytes.size());
    std::wostringstream out;
    record.WriteText(out, 1, L"dlg");
    // Styles are printed in hexadecimal and class ordinals in decimal: DS_SETFONT with WS_POPUP
    // gives 80000040, and class 0x80 gives 128. Creation data appears as its length, four bytes
    // for the first item. Level 1 indents by four spaces.
    const std::wstring expected =
        L"    dlg [1, ffff] help:7 style: 80000040, 0 items: 2 loc: (1, 2) [30, 40] menu: 5,  cls: 0,  title: T"
        L" size: 9 w: 700 i: 1 cs: 2 face: Face\n"
        L"    {\n"
        L"         help:0 style: 40000000, 0 loc: (1, 2) [3, 4] id: 100 cls: 128,  title: 0, Go data: 4\n"
        L"         help:0 style: 40000000, 0 loc: (5, 6) [7, 8] id: 101 cls: 0, Custom title: 3,  data: 0\n"
        L"    }";
    EXPECT_EQ(out.str(), expected);
}
