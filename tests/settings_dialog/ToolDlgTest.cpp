/*
 * Runs a small dialog built on CToolDlgImpl to test what the frame does on OK, Cancel, changes and
 * placement. Each test queues its steps with the driver and then calls DoModal, which blocks; the
 * steps run in turn inside its message loop, each once a window with its caption is there. CToyDlg
 * binds its controls to fields of one record, and m_sink routes messages to the recording m_msg,
 * so texts and counts can be checked afterwards.
 */
#include "settings_dialog/ToolDlg.h"

#include "settings_dialog/SheetTesting.h"
#include "settings_dialog/TrackBarSetup.h"
#include "support/DialogDriver.h"
#include "support/DialogFit.h"
#include "support/HiddenWindow.h"
#include "support/RecordingMsg.h"
#include "support/ToyDialog.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundValueCombo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using fvt_test::ComboEdit;
using fvt_test::Press;

namespace {

// The starting values differ from what the tests enter, so a field that was not committed shows
// up.
struct CToyRecord
{
    int first = 1;
    int second = 2;
    DWORD flags = 0;
    int level = 3;
};

// The toy dialog on the frame: two validated number fields, a check box
// and a track bar.
class CToyDlg : public CToolDlgImpl<CToyDlg>
{
public:
    static constexpr WORD IDD = toy_dialog::IDD;

    // Each control is bound to its field, joined to the dialog's change list and shows its value
    // before the user can reach it.
    void InitControls()
    {
        BindCombo(m_first, toy_dialog::kValueCombo, FieldAccessor<&CToyRecord::first>());
        BindCombo(m_second, toy_dialog::kSecondValueCombo, FieldAccessor<&CToyRecord::second>());
        // The check box stands for bit 1 alone, so checking it turns flags from 0 to 1.
        m_flags.m_mask = 1;
        m_flags.Bind(GetDlgItem(toy_dialog::kFlagsCheck), &m_record, FieldAccessor<&CToyRecord::flags>());
        ListenChanged(m_flags);
        m_flags.ShowValue();
        m_level.Bind(GetDlgItem(toy_dialog::kTrackBar), &m_record, FieldAccessor<&CToyRecord::level>());
        ListenChanged(m_level);
        SetUpTrackBar(m_level, CTrackBarNumbers{0, 10, 1, 2, 1});
    }

    // The order decides which error comes first: with abc and xyz typed, the first OK reports abc,
    // and xyz is reported only after abc has been corrected.
    void ValidateCtrls() override
    {
        m_first.Commit(false, true);
        m_second.Commit(false, true);
    }

    // The controls hold the address of this record; declared before them, it outlives them.
    CToyRecord m_record;
    CComboBoxInt<CToyRecord> m_first;
    CComboBoxInt<CToyRecord> m_second;
    CButtonFlags<CToyRecord, DWORD> m_flags;
    CTrackBarInt<CToyRecord> m_level;

private:
    // Both combos work on the same record, and the accessor picks the field.
    void BindCombo(CComboBoxInt<CToyRecord>& combo, int id, CSettingAccessor<CToyRecord, int> accessor)
    {
        combo.Bind(GetDlgItem(id), &m_record, accessor);
        ListenChanged(combo);
        combo.ShowValue();
    }
};

struct CChangeCounter
{
    void OnEvent(void* sender, void*)
    {
        ++count;
        lastSender = sender;
    }
    int count = 0;
    void* lastSender = nullptr;
};

// The first character replaces the selection. An empty text would therefore leave the old one in
// place.
void TypeOver(HWND edit, const std::wstring& text)
{
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    for (const wchar_t c : text)
        ::SendMessageW(edit, WM_CHAR, c, 1);
}

bool FocusIsIn(HWND dialog, int id)
{
    // In a combo box with an edit the focus lies in the edit, a child of the control, so comparing
    // with the control alone is not enough.
    const HWND control = ::GetDlgItem(dialog, id);
    const HWND focus = ::GetFocus();
    return focus && (focus == control || ::IsChild(control, focus));
}

// The focus a dialog gets back when an error box over it has gone; on a busy
// machine Wine may still be activating the dialog when its box has ended.
fvt_test::CDialogDriver::Ready FocusIn(int id)
{
    // Captures the id by value, since the driver calls the test long after FocusIn has returned.
    return [id](HWND dialog) { return FocusIsIn(dialog, id); };
}

class ToolDlg : public testing::Test
{
protected:
    ToolDlg() : m_sink(&m_msg)
    {
        m_dlg.m_changedListeners.Add(MakeMemfunListener(&m_changes, &CChangeCounter::OnEvent));
    }

    // Declared before the sink, which points to it, so it is still there when the sink goes.
    fvt_test::CRecordingMsg m_msg;
    fvt_test::CMsgSinkScope m_sink;
    fvt_test::CDialogDriver m_driver;
    CToyDlg m_dlg;
    CChangeCounter m_changes;
};

constexpr wchar_t kCaption[] = L"Toy settings";

}  // namespace

TEST_F(ToolDlg, OkReportsTheFirstInvalidFieldAndStaysOpen)
{
    // Both fields are made invalid before OK, to show that one box appears for each OK and not one
    // for each bad field.
    m_driver.Then(kCaption, [&](HWND dialog) {
        TypeOver(ComboEdit(dialog, toy_dialog::kValueCombo), L"abc");
        TypeOver(ComboEdit(dialog, toy_dialog::kSecondValueCombo), L"xyz");
        Press(dialog, IDOK);
    });
    m_driver.Then(L"Error", [&](HWND message) {
        EXPECT_EQ(m_msg.m_lastText, L"Not a valid number: abc");
        // The type also holds the button flags, so the icon is masked out before the comparison.
        EXPECT_EQ(m_msg.m_lastType & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        ::PostMessageW(message, WM_COMMAND, IDOK, 0);
    });
    // Waiting for the focus also checks that the frame puts it back into the field in error;
    // typing starts only after that.
    m_driver.Then(kCaption, FocusIn(toy_dialog::kValueCombo), [&](HWND dialog) {
        TypeOver(ComboEdit(dialog, toy_dialog::kValueCombo), L"3");
        Press(dialog, IDOK);
    });
    m_driver.Then(L"Error", [&](HWND message) {
        EXPECT_EQ(m_msg.m_lastText, L"Not a valid number: xyz");
        ::PostMessageW(message, WM_COMMAND, IDOK, 0);
    });
    m_driver.Then(kCaption, FocusIn(toy_dialog::kSecondValueCombo), [&](HWND dialog) {
        TypeOver(ComboEdit(dialog, toy_dialog::kSecondValueCombo), L"4");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // One box for abc and one for xyz; the last OK brings none.
    EXPECT_EQ(m_msg.m_count, 2);
    EXPECT_EQ(m_dlg.m_record.first, 3);
    EXPECT_EQ(m_dlg.m_record.second, 4);
}

TEST_F(ToolDlg, CancelClosesAtOnceWithoutValidating)
{
    m_driver.Then(kCaption, [&](HWND dialog) {
        // The invalid text would bring an error box if Cancel validated, and the count of 0 shows
        // that it doesn't.
        TypeOver(ComboEdit(dialog, toy_dialog::kValueCombo), L"abc");
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(m_msg.m_count, 0);
}

TEST_F(ToolDlg, EachCommittedChangeFiresTheChangeListOnce)
{
    int afterTyping = 0;
    m_driver.Then(kCaption, [&](HWND dialog) {
        TypeOver(ComboEdit(dialog, toy_dialog::kSecondValueCombo), L"7");
    });
    // A second step, so the count after typing is taken apart from the changes that follow.
    m_driver.Then(kCaption, [&](HWND dialog) {
        afterTyping = m_changes.count;
        ::SendMessageW(::GetDlgItem(dialog, toy_dialog::kFlagsCheck), BM_CLICK, 0, 0);
        // TBM_SETPOS moves the thumb without telling the parent, so the two scroll messages of a
        // drag are sent by hand: one while tracking, one at its end.
        const HWND track = ::GetDlgItem(dialog, toy_dialog::kTrackBar);
        ::SendMessageW(track, TBM_SETPOS, TRUE, 6);
        ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 6), reinterpret_cast<LPARAM>(track));
        ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 6), reinterpret_cast<LPARAM>(track));
        Press(dialog, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    EXPECT_EQ(afterTyping, 1);
    // The check box, the drag and the drag's end.
    EXPECT_EQ(m_changes.count, 4);
    // Listeners outside see the dialog as the sender, not the control that changed.
    EXPECT_EQ(m_changes.lastSender, static_cast<void*>(&m_dlg));
    EXPECT_EQ(m_dlg.m_record.second, 7);
    EXPECT_EQ(m_dlg.m_record.flags, 1u);
    EXPECT_EQ(m_dlg.m_record.level, 6);
}

// At 144 DPI too: the ctest run in the prefix with LogPixels 144 names the
// DPI it expects.
TEST_F(ToolDlg, RunsOverTheActiveWindowCentredAndInsideTheWorkArea)
{
    // The owner spans 100 to 700 across and 100 to 600 down, so its centre is at 400, 350, where
    // the dialog's centre is expected below.
    fvt_test::CHiddenWindow owner({}, {100, 100, 700, 600});
    owner.ShowOnTop();
    ::SetActiveWindow(owner.Handle());
    m_driver.Then(kCaption, [&](HWND dialog) {
        // Without the variable the DPI is not checked and the rest of the test runs at whatever
        // the screen has.
        if (const char* expected = std::getenv("FOTIVA_EXPECT_DPI")) {
            const HDC screen = ::GetDC(nullptr);
            EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), std::atoi(expected));
            ::ReleaseDC(nullptr, screen);
        }
        EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
        EXPECT_EQ(::GetWindow(dialog, GW_OWNER), owner.Handle());
        RECT shown{};
        ::GetWindowRect(dialog, &shown);
        // A pixel either way is allowed, because halving an odd size rounds.
        EXPECT_NEAR((shown.left + shown.right) / 2, 400, 1);
        EXPECT_NEAR((shown.top + shown.bottom) / 2, 350, 1);
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_driver.Finished());
}
