/*
 * Binds buttons, track bars and edits on a toy dialog to the fields of a plain record, then checks
 * both directions. ShowValue carries the field to the control; clicks, scroll messages and typing
 * carry the control's state back to the field and fire m_changed, which a counter in the fixture
 * records. The colour button opens its dialog through a replaceable runner, so most of its tests
 * answer without a window. The record and the counter are fixture members and outlive the
 * controls, which are locals of each test.
 */
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundEdits.h"
#include "uikit/bound_controls/BoundTrackBars.h"

#include "ControlHost.h"
#include "Settle.h"
#include "ToyHost.h"
#include "support/DialogDriver.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using fvt_test::CEventCounter;
using fvt_test::Notify;

namespace {

struct CToyFlags
{
    DWORD flags = 0x11;
    bool on = false;
    int level = 0;
    double ratio = 2.0;
    double amount = 2.25;
    COLORREF color = RGB(0, 128, 255);
};

class BoundButtons : public testing::Test
{
protected:
    fvt_test::CToyHost m_host;
    CToyFlags m_record;
    CEventCounter m_changed;
};

// Stands in for the colour dialog: remembers what it was given and answers
// with a colour, or cancels when there is none.
struct CColorAnswer
{
    // Copies the dialog's input before overwriting the colour, so a test can check what the button
    // passed in. The colour is written even on a cancel; the button must then ignore it.
    static bool Run(WTL::CColorDialog& dialog)
    {
        flags = dialog.m_cc.Flags;
        initial = dialog.m_cc.rgbResult;
        customColors = dialog.m_cc.lpCustColors;
        dialog.m_cc.rgbResult = answer;
        return chosen;
    }

    static inline DWORD flags = 0;
    static inline COLORREF initial = 0;
    static inline COLORREF* customColors = nullptr;
    static inline COLORREF answer = 0;
    // These statics outlive a test, so one that sets chosen to false has to set it back.
    static inline bool chosen = true;
};

// Installs the canned answer for one scope and puts the previous runner back, so that later tests
// reach the real dialog again.
class ColorDialogScope
{
public:
    ColorDialogScope() : m_previous(SetColorDialogRunner(CColorAnswer::Run)) {}
    ~ColorDialogScope() { SetColorDialogRunner(m_previous); }

private:
    ColorDialogRunner m_previous;
};

}  // namespace

TEST_F(BoundButtons, FlagsBoxChangesOnlyItsMaskBits)
{
    CButtonFlags<CToyFlags, DWORD> box;
    // The record starts at 0x11, which has none of the mask bits 0x06. The first click gives 0x11
    // | 0x06 = 0x17, the second clears just those bits and returns to 0x11.
    box.m_mask = 0x06;
    ASSERT_TRUE(box.Bind(m_host.Item(toy_dialog::kFlagsCheck), &m_record, FieldAccessor<&CToyFlags::flags>()));
    box.ShowValue();
    EXPECT_EQ(box.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    box.m_changed.Add(m_changed.Listener());
    box.SendMessage(BM_CLICK);
    EXPECT_EQ(m_record.flags, 0x17u);
    box.SendMessage(BM_CLICK);
    EXPECT_EQ(m_record.flags, 0x11u);
    EXPECT_EQ(m_changed.Count(), 2);

    // Half the mask set shows unchecked; a click sets the other half.
    m_record.flags = 0x02;
    box.ShowValue();
    EXPECT_EQ(box.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    box.SendMessage(BM_CLICK);
    EXPECT_EQ(m_record.flags, 0x06u);
}

TEST_F(BoundButtons, CheckBoxCommitsItsState)
{
    CButtonBool<CToyFlags> box;
    ASSERT_TRUE(box.Bind(m_host.Item(toy_dialog::kBoolCheck), &m_record, FieldAccessor<&CToyFlags::on>()));
    box.ShowValue();
    box.m_changed.Add(m_changed.Listener());
    box.SendMessage(BM_CLICK);
    EXPECT_TRUE(m_record.on);
    EXPECT_EQ(m_changed.Count(), 1);
}

TEST_F(BoundButtons, TrackBarDragFiresEachPositionAndItsEnd)
{
    CTrackBarInt<CToyFlags> track;
    ASSERT_TRUE(track.Bind(m_host.Item(toy_dialog::kTrackBar), &m_record, FieldAccessor<&CToyFlags::level>()));
    track.SetRange(0, 10);
    track.ShowValue();
    track.m_changed.Add(m_changed.Listener());
    // SetPos moves the thumb without telling the parent, so the scroll message is sent by hand. It
    // goes to the host, as from a real track bar, with the code in the low word, the position in
    // the high word and the control's handle in lParam.
    const auto scroll = [&](int code, int position) {
        track.SetPos(position);
        ::SendMessageW(m_host, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(track.m_hWnd));
    };
    for (const int position : {3, 4, 5})
        scroll(TB_THUMBTRACK, position);
    scroll(TB_ENDTRACK, 5);
    EXPECT_EQ(m_record.level, 5);
    // Three positions and the end of the drag make four events. The end fires although position 5
    // was already stored, because the drag had moved the thumb; without a move, neither message
    // fires.
    ASSERT_EQ(m_changed.Count(), 4);
    EXPECT_EQ(static_cast<CTrackEvent*>(m_changed.arguments.back())->code, TB_ENDTRACK);

    // A click that does not move the thumb.
    scroll(TB_THUMBTRACK, 5);
    scroll(TB_ENDTRACK, 5);
    EXPECT_EQ(m_changed.Count(), 4);
}

TEST_F(BoundButtons, DoubleTrackBarMapsPositionsToSteps)
{
    CTrackBarDouble<CToyFlags> track;
    // The field is (low + position * step) / scale. 2.0 becomes 20, which is 10 steps above the
    // low bound of 10; position 15 gives (10 + 15) / 10 = 2.5. The range 0 to 20 matches (30 - 10)
    // / 1.
    track.m_low = 10;
    track.m_high = 30;
    track.m_step = 1;
    track.m_scale = 10.0;
    ASSERT_TRUE(track.Bind(m_host.Item(toy_dialog::kTrackBar), &m_record, FieldAccessor<&CToyFlags::ratio>()));
    track.SetRange(0, 20);
    track.ShowValue();
    EXPECT_EQ(track.GetPos(), 10);
    track.SetPos(15);
    ::SendMessageW(m_host, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 15), reinterpret_cast<LPARAM>(track.m_hWnd));
    EXPECT_DOUBLE_EQ(m_record.ratio, 2.5);
    // Values outside 1.0 to 3.0 go to the nearer end: 0.5 to position 0 and 7.0 to 20. NaN
    // compares false with 5.0, so the expected position for it is 0.
    for (const double outside : {0.5, 7.0, std::numeric_limits<double>::quiet_NaN()}) {
        m_record.ratio = outside;
        track.ShowValue();
        EXPECT_EQ(track.GetPos(), outside > 5.0 ? 20 : 0);
    }
}

TEST_F(BoundButtons, TrackBarTellsWhenTheUserHoldsTheThumb)
{
    CTrackBarInt<CToyFlags> track;
    ASSERT_TRUE(track.Bind(m_host.Item(toy_dialog::kTrackBar), &m_record, FieldAccessor<&CToyFlags::level>()));
    track.SetRange(0, 10);
    track.ShowValue();
    struct CHolds
    {
        void OnEvent(void*, void* argument) { states.push_back(*static_cast<bool*>(argument)); }
        std::vector<bool> states;
    } holds;
    track.m_tracking.Add(MakeMemfunListener(&holds, &CHolds::OnEvent));
    RECT thumb{};
    track.SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The middle of the thumb, so that the press grabs it; a press beside it on the channel would
    // page instead.
    const LPARAM at = MAKELPARAM((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    track.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    track.SendMessage(WM_LBUTTONUP, 0, at);
    // The listener gets true on the press and false on the release, even though the thumb never
    // moved.
    EXPECT_EQ(holds.states, (std::vector<bool>{true, false}));
}

TEST_F(BoundButtons, EditCommitsTypingButNotWhatItShows)
{
    CEditFloat<CToyFlags, double, 1> edit;
    ASSERT_TRUE(edit.Bind(m_host.Item(toy_dialog::kEdit), &m_record, FieldAccessor<&CToyFlags::amount>()));
    edit.m_changed.Add(m_changed.Listener());
    edit.ShowValue();
    std::wstring shown;
    ReadWindowText(edit, shown);
    // The field shows one decimal, so 2.25 reads 2.3. Showing must not commit, or the rounded text
    // would replace the exact value.
    EXPECT_EQ(shown, L"2.3");
    EXPECT_DOUBLE_EQ(m_record.amount, 2.25);
    EXPECT_EQ(m_changed.Count(), 0);

    fvt_test::Retype(edit, L"4");
    EXPECT_DOUBLE_EQ(m_record.amount, 4.0);
    // Out of range: dropped, the field keeps its value.
    edit.m_converter.m_max = 10.0;
    // Typing adds to the "4" already there, so the edit holds a number above the new maximum of
    // 10. The field stays at 4.0 and no further event fires.
    fvt_test::Type(edit, L"2");
    EXPECT_DOUBLE_EQ(m_record.amount, 4.0);
    EXPECT_EQ(m_changed.Count(), 1);
}

TEST_F(BoundButtons, StringEditKeepsTheTextAsTyped)
{
    struct CNameRecord
    {
        std::wstring name = L"first";
    } record;
    CEditString<CNameRecord> edit;
    ASSERT_TRUE(edit.Bind(m_host.Item(toy_dialog::kEdit), &record, FieldAccessor<&CNameRecord::name>()));
    edit.ShowValue();
    // Puts the caret behind the five letters of "first", so the typed text is appended. Its blanks
    // at both ends are kept.
    edit.SendMessage(EM_SETSEL, 5, 5);
    fvt_test::Type(edit, L" x ");
    EXPECT_EQ(record.name, L"first x ");
}

TEST_F(BoundButtons, ColorButtonPassesItsColourAndKeepsTheChoice)
{
    // Must be in place before the click, or BM_CLICK would open the real dialog and wait for a
    // user.
    ColorDialogScope scope;
    CButtonColor<CToyFlags> button;
    ASSERT_TRUE(button.Bind(m_host.Item(toy_dialog::kColorButton), &m_record, FieldAccessor<&CToyFlags::color>()));
    button.m_changed.Add(m_changed.Listener());

    CColorAnswer::answer = RGB(1, 2, 3);
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(CColorAnswer::flags & CC_RGBINIT, static_cast<DWORD>(CC_RGBINIT));
    EXPECT_EQ(CColorAnswer::initial, RGB(0, 128, 255));
    // The dialog gets the shared array of custom colours itself, not a copy, so what the user
    // defines there is kept between calls.
    EXPECT_EQ(CColorAnswer::customColors, GetCustomColors());
    EXPECT_EQ(GetCustomColors()[15], RGB(255, 255, 255));
    EXPECT_EQ(m_record.color, RGB(1, 2, 3));
    EXPECT_EQ(m_changed.Count(), 1);

    // Black preselects nothing; a cancelled dialog changes nothing.
    m_record.color = RGB(0, 0, 0);
    CColorAnswer::chosen = false;
    button.SendMessage(BM_CLICK);
    CColorAnswer::chosen = true;
    // A black field leaves CC_RGBINIT unset, so the dialog gets no starting colour.
    EXPECT_EQ(CColorAnswer::flags & CC_RGBINIT, 0u);
    EXPECT_EQ(m_record.color, RGB(0, 0, 0));
    EXPECT_EQ(m_changed.Count(), 1);
}

TEST_F(BoundButtons, DisabledColorButtonShowsOnlyTheFrame)
{
    CButtonColor<CToyFlags> button;
    ASSERT_TRUE(button.Bind(m_host.Item(toy_dialog::kColorButton), &m_record, FieldAccessor<&CToyFlags::color>()));
    RECT client{};
    button.GetClientRect(&client);
    const int midX = client.right / 2;
    const int midY = client.bottom / 2;
    const COLORREF field = m_record.color;
    // A COLORREF keeps red in the low byte, while the pixels read as 0xRRGGBB, so the channels are
    // swapped: RGB(0, 128, 255) becomes 0x0080FF.
    const uint32_t fieldRgb = (GetRValue(field) << 16) | (GetGValue(field) << 8) | GetBValue(field);
    const uint32_t frameRgb = 0x646464;

    fvt_test::CPixels pixels = fvt_test::ShotWhen(m_host, button, [&](const fvt_test::CPixels& p) {
        // The width is tested first, so that a shot too narrow to contain the point is not read
        // there.
        return p.width > midX && p.At(midX, midY) == fieldRgb;
    });
    EXPECT_PIXEL(pixels, midX, midY, fieldRgb);
    EXPECT_PIXEL(pixels, 4, midY, frameRgb);

    button.EnableWindow(FALSE);
    pixels = fvt_test::ShotWhen(m_host, button, [&](const fvt_test::CPixels& p) {
        return p.width > midX && p.At(midX, midY) != fieldRgb;
    });
    EXPECT_NE(fvt_test::ColorText(pixels.At(midX, midY)), fvt_test::ColorText(fieldRgb));
    EXPECT_PIXEL(pixels, 4, midY, frameRgb);
    // client.right - 5 mirrors x = 4: in a client area w pixels wide, both lie four pixels in from
    // their side.
    EXPECT_PIXEL(pixels, client.right - 5, midY, frameRgb);
}

TEST_F(BoundButtons, RealColorDialogCancelsThroughTheDriver)
{
    CButtonColor<CToyFlags> button;
    ASSERT_TRUE(button.Bind(m_host.Item(toy_dialog::kColorButton), &m_record, FieldAccessor<&CToyFlags::color>()));
    fvt_test::CDialogDriver driver;
    bool seen = false;
    // The step has to be queued before the click, because BM_CLICK returns only after the modal
    // dialog has closed. No runner is installed here, so the real dialog opens; cancelling must
    // leave the field as it was.
    driver.Then(L"Color", [&](HWND dialog) {
        seen = true;
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    button.SendMessage(BM_CLICK);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(m_record.color, RGB(0, 128, 255));
}
