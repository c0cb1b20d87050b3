/*
 * Exercises the design page of the settings sheet: its font combos, the background picture, the
 * sample tag's preview, the focus and the page's size. Steps queued on m_driver work the controls
 * inside the modal sheet, and the checks follow once a step has closed it. Run leaves the result
 * in m_working, while RunOwnSheet keeps the sheet object, so that a test can watch the preview and
 * read m_setting. Two scope classes replace the file picker and the colour dialog and put the
 * earlier ones back; one test answers the open-file dialog itself.
 */
#include "settings_dialog/SettingDlg.h"

#include "commands/fixture/FileDialogAnswer.h"
#include "settings/NamedValueLists.h"
#include "settings_dialog/ComboBoxFontFace.h"
#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SheetTesting.h"
#include "support/DialogFit.h"
#include "support/RecordingMsg.h"
#include "support/TempDir.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/ComboUtil.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace fvt_test;

namespace {

constexpr int kDesignPage = IDD_PAGE_DESIGN;
constexpr int kGeneralFaceId = IDC_DESIGN_FONT_NAME;
constexpr int kDlgOwnFaceId = IDC_DESIGN_USE_DIALOG_FONT;
constexpr int kDlgSizeId = IDC_DESIGN_DIALOG_FONT_SIZE;
// The check box behind TagFont.m_useCustomFace. When it is cleared, the tag takes the general face
// and the combo kTagFaceId is disabled.
constexpr int kTagOwnFaceId = IDC_DESIGN_USE_VIEW_FONT;
constexpr int kTagFaceId = IDC_DESIGN_VIEW_FONT_NAME;
constexpr int kTagSizeId = IDC_DESIGN_VIEW_FONT_SIZE;
constexpr int kNoStyleId = IDC_DESIGN_SELECT_FONT_STYLE;
constexpr int kTagColorId = IDC_DESIGN_TAG_COLOR;
constexpr int kTagBkId = IDC_DESIGN_TAG_BACK;
constexpr int kTagMarginLeftId = IDC_DESIGN_TAG_MARGIN_LEFT;
constexpr int kTagMarginCyId = IDC_DESIGN_LINE_MARGIN;
constexpr int kBkTypeId = IDC_DESIGN_BACK_TYPE;
constexpr int kBrowseId = IDC_DESIGN_BACK_BROWSE;
constexpr int kFrameTypeId = IDC_DESIGN_FRAME_TYPE;
constexpr int kSelectTypeId = IDC_DESIGN_SELECT_TYPE;

std::wstring ComboItem(HWND page, int id, int index)
{
    std::wstring text;
    GetComboItemText(::GetDlgItem(page, id), index, text);
    return text;
}

// Keeps the order of the list, so comparing the result with EnumFontFaces checks the sorting as
// well as the names.
std::vector<std::wstring> ComboItems(HWND page, int id)
{
    std::vector<std::wstring> items;
    for (int index = 0; index < ComboCount(page, id); ++index)
        items.push_back(ComboItem(page, id, index));
    return items;
}

// The next entry of a drop-down list, as a pick in the list makes it.
void PickNext(HWND page, int id)
{
    // Goes round from the last entry to the first. With nothing selected the selection is CB_ERR,
    // -1, and (-1 + 1) % count picks entry 0. The list must not be empty, since count is the
    // divisor.
    const auto count = static_cast<int>(ComboCount(page, id));
    PickComboItem(page, id, (static_cast<int>(ComboSelection(page, id)) + 1) % count);
}

// The picker the page runs in place of the open-file dialog: it counts its
// calls and answers with the path it was given, or cancels without one.
class CPickerScope
{
public:
    // Installing the new picker returns the earlier one, which m_previous keeps for the
    // destructor. The lambda holds this, so the object must stay where it is, and copying is
    // deleted.
    explicit CPickerScope(std::wstring answer = {})
        : m_previous(fvt::SetBackgroundPicker([this, answer](std::wstring& path) {
              ++m_calls;
              // False with the path untouched is how a cancelled dialog is reported.
              if (answer.empty())
                  return false;
              path = answer;
              return true;
          }))
    {
    }
    // Without this the page would go on calling a lambda whose object is gone.
    ~CPickerScope() { fvt::SetBackgroundPicker(m_previous); }
    CPickerScope(const CPickerScope&) = delete;
    CPickerScope& operator=(const CPickerScope&) = delete;

    int m_calls = 0;

private:
    fvt::BackgroundPicker m_previous;
};

// The colour dialog answers with one colour.
class CColorScope
{
public:
    CColorScope() : m_previous(SetColorDialogRunner(&Answer)) {}
    ~CColorScope() { SetColorDialogRunner(m_previous); }
    CColorScope(const CColorScope&) = delete;
    CColorScope& operator=(const CColorScope&) = delete;

    // Static because Answer is handed over as a plain function and has no object to read from.
    static inline COLORREF s_colour = RGB(255, 0, 0);

private:
    static bool Answer(WTL::CColorDialog& dialog)
    {
        // rgbResult in m_cc is where WTL's dialog class keeps the chosen colour, and returning
        // true stands for OK.
        dialog.m_cc.rgbResult = s_colour;
        return true;
    }

    ColorDialogRunner m_previous;
};

class DesignPage : public testing::Test, protected CSheetBed
{
protected:
    INT_PTR Run() { return fvt::RunSettingDialog({.startPage = kDesignPage}, *m_current, *m_working); }

    // The sheet made here, as the runner makes it, so that a test reaches
    // the page object.
    INT_PTR RunOwnSheet()
    {
        m_sheet = std::make_unique<fvt::CSettingDlg>();
        m_sheet->SetStartPage(kDesignPage);
        m_sheet->SetFontSetting(m_current->Design.DlgFont);
        // Gives the result the current values first, so that a field no page writes still holds
        // its setting after OK.
        m_sheet->m_setting.Assign(*m_current);
        m_sheet->LoadPages(*m_current);
        m_sheet->AddPages();
        // Blocks until a step closes the sheet, so everything above has to be set up by then.
        return m_sheet->DoModal(nullptr);
    }

    // Null until RunOwnSheet makes it, so only steps and later checks may use it. It stays after
    // the sheet has closed, which keeps m_setting readable.
    std::unique_ptr<fvt::CSettingDlg> m_sheet;
};

}  // namespace

TEST(FontFaces, AreInLogicalOrderWithoutVerticalOrRasterFaces)
{
    const std::vector<std::wstring> faces = EnumFontFaces();
    ASSERT_FALSE(faces.empty());
    for (size_t i = 0; i < faces.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "face " << i);
        EXPECT_FALSE(faces[i].empty());
        // Windows lists the vertical variant of a face under the same name with an @ in front.
        EXPECT_NE(faces[i].front(), L'@');
        if (i > 0) {
            // StrCmpLogicalW compares runs of digits as numbers, so "Face 2" comes before "Face
            // 10". Requiring less than 0 also rules out duplicates.
            EXPECT_LT(::StrCmpLogicalW(faces[i - 1].c_str(), faces[i].c_str()), 0) << "strictly ascending";
        }
    }
    EXPECT_EQ(HorizontalFace(L"@Face"), L"Face");
    EXPECT_EQ(HorizontalFace(L"Face"), L"Face");
}

TEST_F(DesignPage, EveryFaceComboListsTheFamiliesAndAFaceNotInstalledSelectsNothing)
{
    const std::wstring missing = L"No Such Face Anywhere";
    m_current->Design.Font.m_face = missing;
    const std::vector<std::wstring> faces = EnumFontFaces();
    std::vector<std::vector<std::wstring>> lists;
    // Starts as a valid selection, so the check for CB_ERR fails if the step never ran.
    LRESULT generalSelection = 0;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        for (const int id :
             {IDC_DESIGN_FONT_NAME, IDC_DESIGN_DIALOG_FONT_NAME, IDC_DESIGN_VIEW_FONT_NAME, IDC_DESIGN_SELECT_FONT_NAME})
            lists.push_back(ComboItems(page, id));
        generalSelection = ComboSelection(page, kGeneralFaceId);
        // A pick elsewhere on the page leaves the stored face alone.
        PickNext(page, kFrameTypeId);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    for (const auto& list : lists)
        EXPECT_EQ(list, faces);
    EXPECT_EQ(generalSelection, CB_ERR);
    // The combo cannot show this name, yet OK must not replace it with the empty selection.
    EXPECT_EQ(m_working->Design.Font.m_face, missing);
}

TEST_F(DesignPage, StylesSizesAndMarginsShowTheRecord)
{
    m_current->Design.NoFont.m_style = 3;
    m_current->Design.NoFont.m_size = 17;
    m_current->Design.InfoTagMargin.cy = 11;
    std::wstring style;
    std::wstring size;
    std::wstring margin;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        // A drop-down list shows its selection as its own window text; the size and margin combos
        // are read through their edit part, where text can be typed.
        style = WindowText(::GetDlgItem(page, kNoStyleId));
        size = WindowText(ComboEdit(page, IDC_DESIGN_SELECT_FONT_SIZE));
        margin = WindowText(ComboEdit(page, kTagMarginCyId));
        // Comes after the readings, and its effect is checked in the stored record rather than on
        // the page.
        Retype(ComboEdit(page, kTagMarginLeftId), L"13");
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(style, L"Bold Italic");
    EXPECT_EQ(size, L"17");
    EXPECT_EQ(margin, L"11");
    EXPECT_EQ(m_working->Design.InfoTagMargin.left, 13);
}

TEST_F(DesignPage, CustomWithoutAPictureOpensThePickerAndCancelGoesBackToNone)
{
    const CPickerScope picker;
    LRESULT after = -1;
    // Entry 1 is Custom. No picture is stored, so the pick makes the page ask for one, and the
    // picker without an answer cancels.
    m_driver.Then(kSheetCaption, [&](HWND sheet) { PickComboItem(ActivePage(sheet), kBkTypeId, 1); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        after = ComboSelection(ActivePage(sheet), kBkTypeId);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(picker.m_calls, 1);
    // Entry 0 is None: the page must not stay on Custom without a picture to show.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(m_working->Design.BkType, BkType::NONE);
    EXPECT_EQ(m_working->Design.BkPath, L"");
}

TEST_F(DesignPage, APickedPictureNamesTheCustomEntryOnThisPageOnly)
{
    const CTempDir dir;
    const std::filesystem::path picture = dir.Path() / L"bk.png";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // dialog is given its name.
    std::ofstream(picture) << "picture";
    bool answered = false;
    std::wstring shown;
    std::wstring reopened;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        // The open-file dialog runs inside the SendMessage below and holds up this step, so no
        // later step could answer it. The answer must be waiting before the message goes out, and
        // it is given this thread's id.
        commands_test::CFileDialogAnswer answer(::GetCurrentThreadId(), picture.wstring());
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(kBrowseId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page, kBrowseId)));
        answered = answer.Wait();
        shown = WindowText(::GetDlgItem(page, kBkTypeId));
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(answered);
    EXPECT_EQ(shown, L"Custom | bk.png");
    EXPECT_EQ(m_working->Design.BkType, BkType::CUSTOM);
    EXPECT_EQ(m_working->Design.BkPath, picture.wstring());
    // The list of names is shared, so it must still hold the bare "Custom"; the file name belongs
    // only to the entry on this page.
    EXPECT_EQ(GetNamedValueLists().bkType[1]->m_name, L"Custom");

    // The next opening names the picture again from the record.
    m_current->Assign(*m_working);
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        reopened = WindowText(::GetDlgItem(ActivePage(sheet), kBkTypeId));
        Press(sheet, IDCANCEL);
    });
    EXPECT_NE(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(reopened, L"Custom | bk.png");
}

TEST_F(DesignPage, APathWithoutAFileNameIsRefusedAndChangesNothing)
{
    m_current->Design.BkType = BkType::NONE;
    // Left over from earlier while the type is NONE; the refusal has to keep both the type and
    // this path.
    m_current->Design.BkPath = L"C:\\old\\old.png";
    CRecordingMsg msg;
    const CMsgSinkScope sink(&msg);
    // Ends in a backslash, so it names a folder and has no file name after it.
    const CPickerScope picker(L"C:\\pictures\\");
    std::wstring shown;
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(ActivePage(sheet), kBrowseId); });
    m_driver.Then(L"Error", [&](HWND box) { Press(box, IDOK); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        shown = WindowText(::GetDlgItem(ActivePage(sheet), kBkTypeId));
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(picker.m_calls, 1);
    EXPECT_EQ(msg.m_count, 1);
    EXPECT_EQ(msg.m_lastText, L"The path has no file name: C:\\pictures\\");
    EXPECT_EQ(shown, L"None");
    EXPECT_EQ(m_working->Design.BkType, BkType::NONE);
    EXPECT_EQ(m_working->Design.BkPath, L"C:\\old\\old.png");
}

// Which changes build a new renderer for the sample tag, one change after
// the other on one page.
TEST_F(DesignPage, OnlyTheTagsChangesRebuildThePreview)
{
    const CColorScope colour;
    const CPickerScope picker;
    // No entry shows it: the one entry of the tag background is a change.
    m_current->Design.InfoTagBkType = TagBkType::Custom;
    m_current->Design.TagFont.m_useCustomFace = true;
    struct Case
    {
        const char* name;
        bool rebuilds;
        // A plain function pointer, which works because the lambdas in the table capture nothing;
        // they get the page as their argument.
        void (*change)(HWND page);
    };
    // The order matters, since each change acts on the page as the one before left it. The general
    // face comes twice: while the tag has a face of its own it must not rebuild the preview, and
    // after the main-view box is cleared it must.
    const Case cases[] = {
        {"tag colour", true, [](HWND page) { Click(page, kTagColorId); }},
        {"tag background", true, [](HWND page) { PickComboItem(page, kTagBkId, 0); }},
        {"tag margin", true, [](HWND page) { Retype(ComboEdit(page, kTagMarginLeftId), L"9"); }},
        {"tag face", true, [](HWND page) { PickNext(page, kTagFaceId); }},
        {"tag size", true, [](HWND page) { Retype(ComboEdit(page, kTagSizeId), L"13"); }},
        {"general face, tag face its own", false, [](HWND page) { PickNext(page, kGeneralFaceId); }},
        {"main-view box", true, [](HWND page) { Click(page, kTagOwnFaceId); }},
        {"general face, tag face from it", true, [](HWND page) { PickNext(page, kGeneralFaceId); }},
        {"dialog box", false, [](HWND page) { Click(page, kDlgOwnFaceId); }},
        {"dialog size", false, [](HWND page) { Retype(ComboEdit(page, kDlgSizeId), L"11"); }},
        {"selection-number style", false, [](HWND page) { PickNext(page, kNoStyleId); }},
        {"view background", false, [](HWND page) { PickComboItem(page, kBkTypeId, 2); }},
        {"frame", false, [](HWND page) { PickNext(page, kFrameTypeId); }},
        {"selection", false, [](HWND page) { PickNext(page, kSelectTypeId); }},
    };
    std::vector<int> rebuilt;
    // Watches the renderer without keeping it alive, so it expires when the preview lets go of it.
    // Comparing addresses would not do, since a new renderer may get the old one's place in
    // memory.
    std::weak_ptr<fvt::CInfoRenderer> before;
    // A function rather than a reference, because m_sheet is still null here and is only made in
    // RunOwnSheet.
    const auto preview = [this]() -> fvt::CDesignPreviewCtrl& { return m_sheet->m_design.m_preview; };
    for (const Case& c : cases) {
        // Two steps for each case: this one notes the renderer and makes the change, the next one
        // looks whether the noted renderer is gone.
        m_driver.Then(kSheetCaption, [&, c](HWND sheet) {
            before = preview().m_renderer;
            c.change(ActivePage(sheet));
        });
        m_driver.Then(kSheetCaption, [&](HWND) { rebuilt.push_back(before.expired() ? 1 : 0); });
    }
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
    EXPECT_EQ(RunOwnSheet(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // Stops the test on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(rebuilt.size(), std::size(cases));
    int expectedCount = 0;
    int count = 0;
    for (size_t i = 0; i < rebuilt.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(rebuilt[i] == 1, cases[i].rebuilds);
        expectedCount += cases[i].rebuilds ? 1 : 0;
        count += rebuilt[i];
    }
    // By the table, 7 of the 14 changes rebuild.
    EXPECT_EQ(count, expectedCount);
    // Read from the sheet itself, as RunOwnSheet does not write to m_working.
    const fvt::CDesignSetting& design = m_sheet->m_setting.Design;
    EXPECT_EQ(design.InfoTagTextColor, RGB(255, 0, 0));
    EXPECT_EQ(design.InfoTagBkType, TagBkType::DarkGrayVelvet);
    EXPECT_EQ(design.InfoTagMargin.left, 9);
    EXPECT_EQ(design.TagFont.m_size, 13);
    EXPECT_FALSE(design.TagFont.m_useCustomFace);
    EXPECT_EQ(design.BkType, static_cast<BkType>(2));
}

TEST_F(DesignPage, UncheckingMainViewMovesTheFocusOffItsFaceCombo)
{
    m_current->Design.TagFont.m_useCustomFace = true;
    bool focusedBefore = false;
    bool focusedAfter = true;
    bool enabledAfter = true;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        const HWND face = ::GetDlgItem(page, kTagFaceId);
        ::SetFocus(face);
        // Shows that the focus really was on the combo; otherwise its absence later would prove
        // nothing.
        focusedBefore = ::GetFocus() == face;
        // The box changes by its mnemonic: the focus stays where it was.
        const HWND box = ::GetDlgItem(page, kTagOwnFaceId);
        ::SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(kTagOwnFaceId, BN_CLICKED), reinterpret_cast<LPARAM>(box));
        // Clearing the box disables the combo, and a disabled window that kept the focus would
        // leave the keyboard without effect on the page.
        focusedAfter = ::GetFocus() == face;
        enabledAfter = IsEnabled(page, kTagFaceId);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(focusedBefore);
    EXPECT_FALSE(focusedAfter);
    EXPECT_FALSE(enabledAfter);
    EXPECT_FALSE(m_working->Design.TagFont.m_useCustomFace);
}

TEST_F(DesignPage, FitsTheWorkArea)
{
    // Starts as a failure, so a step that never ran is not a pass. The result also carries the
    // message of the check that failed out to EXPECT_TRUE.
    testing::AssertionResult fits = testing::AssertionFailure();
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        fits = FitsWorkArea(sheet);
        // The page is measured only if the sheet fits, so a failure of the sheet is not
        // overwritten by the page's result.
        if (fits)
            fits = FitsWorkArea(ActivePage(sheet));
        Press(sheet, IDCANCEL);
    });
    EXPECT_NE(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(fits);
}
