/*
 * Checks reading and editing of a dialog template held in memory as raw bytes, and the making of a
 * dialog from it. Templates are loaded from test resources in three forms: extended, plain, and
 * extended without font members. Edits to face, style and point size are verified against the
 * bytes themselves as well as through the getters, because a new face changes the header's length
 * and shifts the items after it. The last test follows a font setting through to the font of a
 * created window.
 */
#include "resources/strings/foundation.h"
#include "uikit/dialog_templates/DlgTemplate.h"

#include "support/ThrownId.h"
#include "uikit/dialog_templates/TemplateDlg.h"
#include "uikit/drawing/ResourceData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr WORD kExtended = 64600;
constexpr WORD kPlain = 64601;
constexpr WORD kNoFont = 64602;

// Copies the resource straight from the module, so that a loaded template can be compared byte for
// byte with its source.
std::vector<BYTE> ResourceBytes(WORD id)
{
    DWORD size = 0;
    const auto* bytes = static_cast<const BYTE*>(LoadResourceData(MAKEINTRESOURCEW(id), RT_DIALOG, &size));
    return std::vector<BYTE>(bytes, bytes + size);
}

CDlgTemplate Loaded(WORD id)
{
    CDlgTemplate dialogTemplate;
    dialogTemplate.LoadFromResource(id);
    return dialogTemplate;
}

// In the extended header the style follows the version and signature words, the help id and the
// extended style: 2 + 2 + 4 + 4 = 12. It is copied out with memcpy since a byte buffer promises no
// alignment for a DWORD.
DWORD StyleOf(const CDlgTemplate& t)
{
    DWORD style;
    std::memcpy(&style, t.GetData().data() + 12, sizeof(style));
    return style;
}

// Needs a template with font members; without them GetTypeface is null and the difference means
// nothing.
size_t TypefaceOffset(const CDlgTemplate& t)
{
    return reinterpret_cast<const BYTE*>(t.GetTypeface()) - t.GetData().data();
}

// The two offsets tell where the first item starts before and after the change. Items start on a
// 4-byte boundary after the face and its terminator: the face is at 54, so "Tahoma" ends at 54 +
// 14 = 68, while "Liberation Sans" ends at 86 and its items start at 88.
struct FaceCase
{
    const wchar_t* first;  // applied before, to put the header end where the case needs it
    const wchar_t* face;
    size_t oldItems;
    size_t newItems;
};

}  // namespace

TEST(CDlgTemplate, LoadsTheExtendedResourceAndReadsItsHeader)
{
    const CDlgTemplate t = Loaded(kExtended);
    EXPECT_EQ(t.GetData(), ResourceBytes(kExtended));
    ASSERT_NE(t.GetHeader(), nullptr);
    EXPECT_STREQ(t.GetTypeface(), L"MS Shell Dlg");
    EXPECT_EQ(t.GetPointSize(), 8);
    EXPECT_EQ(t.GetFontStyle(), 0);
    EXPECT_EQ(t.GetPos().x, 10);
    EXPECT_EQ(t.GetPos().y, 20);
    EXPECT_EQ(t.GetSize().cx, 200);
    EXPECT_EQ(t.GetSize().cy, 100);
    // The rectangle is position plus size: 10 + 200 and 20 + 100.
    const RECT rect = t.GetRect();
    EXPECT_EQ(rect.right, 210);
    EXPECT_EQ(rect.bottom, 120);

    const RECT edit = t.GetItemRect(1002);
    EXPECT_EQ(edit.left, 7);
    EXPECT_EQ(edit.top, 25);
    EXPECT_EQ(edit.right, 107);
    EXPECT_EQ(edit.bottom, 37);
    const RECT none = t.GetItemRect(4242);
    // An unknown id gives an empty rectangle; the OR is 0 only when all four sides are.
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);
}

TEST(CDlgTemplate, AnEmptyOrPlainBufferHasNoHeader)
{
    CDlgTemplate t;
    EXPECT_EQ(t.GetHeader(), nullptr);
    EXPECT_EQ(t.GetTypeface(), nullptr);
    EXPECT_EQ(t.GetSize().cx, 0);
    // The item rectangle reads either form.
    t.GetData() = ResourceBytes(kPlain);
    // The bytes are there, but the header is offered for the extended form only, so callers must
    // expect null from a filled buffer too.
    EXPECT_EQ(t.GetHeader(), nullptr);
    const RECT label = t.GetItemRect(1005);
    EXPECT_EQ(label.left, 7);
    EXPECT_EQ(label.right, 67);
    EXPECT_EQ(label.bottom, 33);
}

// A plain template is refused with E_NOTIMPL, and the refusal comes before the buffer is replaced,
// so the extended bytes loaded earlier are still there.
TEST(CDlgTemplate, OnlyTheExtendedFormLoadsAndAFailedLoadKeepsTheBuffer)
{
    CDlgTemplate t = Loaded(kExtended);
    HRESULT hr = S_OK;
    EXPECT_EQ(fvt_test::ThrownId([&] { t.LoadFromResource(kPlain); }, &hr), IDS_RESOURCE_DATA_MISSING);
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(t.GetData(), ResourceBytes(kExtended));
    EXPECT_EQ(fvt_test::ThrownId([&] { t.LoadFromResource(64999); }), IDS_RESOURCE_DATA_MISSING);
}

TEST(CDlgTemplate, FaceChangesMoveTheItemsAsOneBlock)
{
    const FaceCase cases[] = {
        {nullptr, L"ms shell dlg", 80, 80},  // same length: in place
        {L"Ab1", L"Abcd5", 64, 68},          // header end 62 -> 66
        {nullptr, L"Tahoma", 80, 68},        // shorter
        {L"Abcd5", L"Ab1", 68, 64},
        {nullptr, L"Liberation Sans", 80, 88},
        {L"Abc", L"Abcd", 64, 64},  // another length, the same aligned start
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << c.face);
        CDlgTemplate t = Loaded(kExtended);
        ASSERT_EQ(TypefaceOffset(t), 54u);
        if (c.first)
            t.SetFontFace(c.first);
        // Must be a copy: SetFontFace edits the buffer that GetData refers to.
        const std::vector<BYTE> before = t.GetData();
        ASSERT_EQ(TypefaceOffset(t), 54u);
        t.SetFontFace(c.face);
        const std::vector<BYTE>& after = t.GetData();
        // What follows the header keeps its length, so the total changes by the shift of the items
        // alone. For "Tahoma" that is 68 - 80, 12 bytes less.
        ASSERT_EQ(after.size(), c.newItems + (before.size() - c.oldItems));
        EXPECT_TRUE(std::equal(before.begin() + c.oldItems, before.end(), after.begin() + c.newItems));
        EXPECT_STREQ(t.GetTypeface(), c.face);
        EXPECT_EQ(t.GetPointSize(), 8);
        const DWORD style = StyleOf(t);
        EXPECT_TRUE(style & DS_SETFONT);
        // DS_FIXEDSYS together with DS_SETFONT makes DS_SHELLFONT, which belongs to the shell
        // dialog face. The bit has to be cleared for other faces and is set again by a name that
        // differs just in case.
        EXPECT_EQ((style & DS_FIXEDSYS) != 0, IsShellDlgFace(c.face));
    }
}

TEST(CDlgTemplate, StyleAndPointSizeGoToTheirMembers)
{
    struct StyleCase
    {
        int style;
        WORD weight;
        BYTE italic;
    };
    // Bold is stored as weight 700, anything else as 400. The header has no member for underline,
    // so that flag is dropped and reads back as 0.
    const StyleCase cases[] = {{FontStyle::BOLD, 700, 0},
                               {FontStyle::ITALIC, 400, 1},
                               {FontStyle::BOLD | FontStyle::ITALIC, 700, 1},
                               {FontStyle::UNDERLINE, 400, 0}};
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        CDlgTemplate t = Loaded(kExtended);
        t.SetFontStyle(c.style);
        const BYTE* font = t.GetData().data() + 48;  // point size, weight, italic, charset
        WORD weight;
        std::memcpy(&weight, font + 2, 2);
        EXPECT_EQ(weight, c.weight);
        EXPECT_EQ(font[4], c.italic);
        EXPECT_EQ(font[5], 1);  // the charset stays
        EXPECT_EQ(t.GetFontStyle(), c.style & int(FontStyle::BOLD | FontStyle::ITALIC));
    }

    CDlgTemplate t = Loaded(kExtended);
    t.SetPointSize(12);
    EXPECT_EQ(t.GetPointSize(), 12);
    const std::vector<BYTE> before = t.GetData();
    // The point size is a 16-bit unsigned member: 70000 and -1 don't fit and throw before anything
    // is written. 0 does fit and is accepted.
    EXPECT_EQ(fvt_test::ThrownId([&] { t.SetPointSize(70000); }), IDS_CAST_ERROR);
    EXPECT_EQ(fvt_test::ThrownId([&] { t.SetPointSize(-1); }), IDS_CAST_ERROR);
    EXPECT_EQ(t.GetData(), before);
    t.SetPointSize(0);
    EXPECT_EQ(t.GetPointSize(), 0);
}

// Setting a face on a header without font members is silently ignored, while the point size and
// the font style throw. Code that sets all three has to be ready for the exception.
TEST(CDlgTemplate, AHeaderWithoutFontMembers)
{
    CDlgTemplate t = Loaded(kNoFont);
    const std::vector<BYTE> before = t.GetData();
    t.SetFontFace(L"Tahoma");
    EXPECT_EQ(t.GetData(), before);
    EXPECT_EQ(t.GetTypeface(), nullptr);
    // Copied out of the handler so that both the id and the text can be checked; the text names
    // the member that was asked for.
    my::CException err{0};
    try {
        t.SetPointSize(9);
    } catch (const my::CException& e) {
        err = e;
    }
    EXPECT_EQ(err.m_id, IDS_UNKNOWN_VALUE);
    EXPECT_NE(err.m_text.find(L"D_DLGTEMPLATEEX::13"), std::wstring::npos) << err.m_text;
    EXPECT_EQ(fvt_test::ThrownId([&] { t.SetFontStyle(FontStyle::BOLD); }), IDS_UNKNOWN_VALUE);
    EXPECT_EQ(fvt_test::ThrownId([&] { t.GetPointSize(); }), IDS_UNKNOWN_VALUE);
}

// The whole name has to match, so "MS Shell Dlg 2" does not count although it begins the same way.
TEST(CDlgTemplate, ShellDialogFaceIgnoresCase)
{
    EXPECT_TRUE(IsShellDlgFace(L"MS Shell Dlg"));
    EXPECT_TRUE(IsShellDlgFace(L"ms shell dlg"));
    EXPECT_FALSE(IsShellDlgFace(L"MS Shell Dlg 2"));
    EXPECT_FALSE(IsShellDlgFace(L""));
}

namespace {

class CExtendedDlg : public CTemplateDlgImpl<CExtendedDlg>
{
public:
    static constexpr WORD IDD = kExtended;

    BEGIN_MSG_MAP(CExtendedDlg)
    END_MSG_MAP()
};

// Asks the window for the font it really uses, not the template. If there is none, the structure
// stays zeroed and the face is empty.
LOGFONTW TemplateDialogFont(HWND dialog)
{
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

}  // namespace

TEST(CTemplateDlgImpl, MakesTheDialogWithTheFontWrittenIn)
{
    CExtendedDlg plain;
    ASSERT_NE(plain.Create(nullptr), nullptr);
    // Without a font setting the resource bytes reach the dialog unchanged.
    EXPECT_EQ(plain.m_Template.GetData(), ResourceBytes(kExtended));
    EXPECT_STREQ(TemplateDialogFont(plain).lfFaceName, L"MS Shell Dlg");

    CExtendedDlg refonted;
    refonted.SetFontSetting(CSimpleFontSetting(L"Liberation Serif", FontStyle::BOLD, -16), false);
    // The setting is just remembered at this point; the template is loaded and edited during
    // Create, so the setting has to come first.
    EXPECT_TRUE(refonted.m_Template.IsEmpty());
    ASSERT_NE(refonted.Create(nullptr), nullptr);
    const LOGFONTW font = TemplateDialogFont(refonted);
    EXPECT_STREQ(font.lfFaceName, L"Liberation Serif");
    EXPECT_EQ(font.lfWeight, 700);
    // The height of -16 pixels becomes 16 * 72 / 96 = 12 points.
    EXPECT_EQ(refonted.m_Template.GetPointSize(), 12);
    // The edit control is still found, so the items were read correctly after the longer face had
    // moved them.
    EXPECT_TRUE(refonted.GetDlgItem(1002) != nullptr);
}
