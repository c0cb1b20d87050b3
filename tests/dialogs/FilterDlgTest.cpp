/*
 * Runs five filter dialogs through RunFilterDlg and checks that each combo box, its track bar and
 * the record agree, which changes are reported, and what OK refuses. The control numbers come in
 * pairs: a track bar's id is that of its combo box plus one. Steps are queued with a driver before
 * Run opens the modal dialog, and CDialogRun keeps the record and every reported change for
 * inspection afterwards. The message sink records the error boxes, which the driver still has to
 * answer.
 */
#include "DialogTesting.h"

#include "dialogs/ColorBalanceDlg.h"
#include "dialogs/LevelDlg.h"
#include "dialogs/MosaicDlg.h"
#include "dialogs/SpotlightDlg.h"
#include "dialogs/UnsharpDlg.h"
#include "support/DialogDriver.h"
#include "support/DialogFit.h"
#include "support/RecordingMsg.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace dialogs_test;

namespace {

int PositionOf(HWND dialog, int id)
{
    return static_cast<int>(::SendDlgItemMessageW(dialog, id, TBM_GETPOS, 0, 0));
}

int ListCount(HWND dialog, int id)
{
    return static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
}

// The user drags the thumb to position and still holds it.
void MoveThumb(HWND dialog, int id, int position)
{
    // TBM_SETPOS moves the thumb without telling the parent, so the scroll message a real drag
    // would cause is sent after it.
    const HWND track = ::GetDlgItem(dialog, id);
    ::SendMessageW(track, TBM_SETPOS, TRUE, position);
    ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(track));
}

// Letting go of the thumb is separate from moving it, so a test can look at the dialog in the
// middle of a drag.
void EndDrag(HWND dialog, int id)
{
    const HWND track = ::GetDlgItem(dialog, id);
    ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(track));
}

// A dialog of class TDlg run as the program's runner table runs it, with
// every record its change callback heard.
template <class TDlg>
struct CDialogRun
{
    using Record = typename TDlg::Record;

    // The dialog works on the member record, which therefore holds the final values once this
    // returns. The callback adds a copy to heard at each change.
    INT_PTR Run()
    {
        return fvt::RunFilterDlg<TDlg>(nullptr, CSimpleFontSetting(), record,
                                       [this](const Record& changed) { heard.push_back(changed); });
    }

    Record record{};
    std::vector<Record> heard;
};

// Runs a dialog with its default record; the result.
template <class TDlg>
INT_PTR RunDefault()
{
    // The record vanishes with the temporary object and only the result remains. Without
    // parameters, the function fits into a table beside those of other dialog types.
    return CDialogRun<TDlg>().Run();
}

class FilterDlgs : public testing::Test
{
protected:
    fvt_test::CRecordingMsg m_msg;
    // Built after m_msg, whose address it takes, and destroyed before it.
    fvt_test::CMsgSinkScope m_sink{&m_msg};
    fvt_test::CDialogDriver m_driver;
};

constexpr wchar_t kUnsharp[] = L"Unsharp mask";
constexpr wchar_t kMosaic[] = L"Mosaic";
constexpr wchar_t kColorBalance[] = L"Color balance";
constexpr wchar_t kLevels[] = L"Levels";
constexpr wchar_t kSpotlight[] = L"Spotlight";

}  // namespace

// At 144 DPI too: the ctest run in the prefix with LogPixels 144 names the
// DPI it expects.
TEST_F(FilterDlgs, EachOpensWithItsDefaultRecordShownByBothControlsAndFitsTheWorkArea)
{
    // A combo box with its expected text and number of list entries, and the expected position of
    // the track bar that belongs to it.
    struct Pair
    {
        int comboId;
        const wchar_t* text;
        int listCount;
        int position;
    };
    struct Case
    {
        const wchar_t* caption;
        std::function<INT_PTR()> run;
        std::vector<Pair> pairs;
    };
    // Positions count steps from the low end of a bar. Amount has steps of 0.1 with 0 at position
    // 50, so 1 sits at 60. Radius begins at 0.1, so 0.5 sits at 4.
    const Case cases[] = {
        {kUnsharp, RunDefault<fvt::CUnsharpDlg>, {{409, L"1", 11, 60}, {411, L"0.5", 10, 4}}},
        {kMosaic, RunDefault<fvt::CMosaicDlg>, {{413, L"4", 4, 4}, {415, L"4", 14, 4}}},
        {kColorBalance,
         RunDefault<fvt::CColorBalanceDlg>,
         {{417, L"0", 21, 20}, {419, L"0", 21, 20}, {421, L"0", 21, 20}}},
        {kLevels, RunDefault<fvt::CLevelDlg>, {{423, L"0", 11, 0}, {425, L"255", 11, 255}}},
        {kSpotlight,
         RunDefault<fvt::CSpotlightDlg>,
         {{427, L"300", 9, 300}, {429, L"50", 26, 50}, {431, L"7", 11, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.caption)));
        // A driver for each case, so that Finished judges this dialog alone.
        fvt_test::CDialogDriver driver;
        driver.Then(c.caption, [&](HWND dialog) {
            if (const char* expected = std::getenv("FOTIVA_EXPECT_DPI")) {
                const HDC screen = ::GetDC(nullptr);
                EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), std::atoi(expected));
                ::ReleaseDC(nullptr, screen);
            }
            EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
            for (const Pair& pair : c.pairs) {
                EXPECT_EQ(Text(dialog, pair.comboId), pair.text) << pair.comboId;
                EXPECT_EQ(ListCount(dialog, pair.comboId), pair.listCount) << pair.comboId;
                EXPECT_EQ(PositionOf(dialog, pair.comboId + 1), pair.position) << pair.comboId + 1;
            }
            Press(dialog, IDCANCEL);
        });
        EXPECT_EQ(c.run(), IDCANCEL);
        EXPECT_TRUE(driver.Finished());
    }
}

TEST_F(FilterDlgs, ADraggedTrackBarShowsItsValueInTheComboAndTheRecordAndEndsWithOneMoreChange)
{
    CDialogRun<fvt::CUnsharpDlg> run;
    m_driver.Then(kUnsharp, [&](HWND dialog) {
        // Three steps of 0.1 above the zero at 50 give 0.3.
        MoveThumb(dialog, 410, 53);
        EXPECT_EQ(Text(dialog, 409), L"0.3");
        // Stops here if nothing was reported, since the next line reads the last element.
        ASSERT_EQ(run.heard.size(), 1u);
        EXPECT_DOUBLE_EQ(run.heard.back().Amount, 0.3);
        // The same position again is no change.
        MoveThumb(dialog, 410, 53);
        EXPECT_EQ(run.heard.size(), 1u);
        // Releasing the thumb after a move reports once more although the value is unchanged. A
        // second release without a move reports nothing.
        EndDrag(dialog, 410);
        EXPECT_EQ(run.heard.size(), 2u) << "the end of a drag that moved";
        EndDrag(dialog, 410);
        EXPECT_EQ(run.heard.size(), 2u) << "no drag since";
        // Position 0 is the lowest radius, 0.1. No release follows, so this adds one change, and
        // OK adds none to the total of three.
        MoveThumb(dialog, 412, 0);
        EXPECT_EQ(Text(dialog, 411), L"0.1");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(run.Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(run.heard.size(), 3u);
    EXPECT_DOUBLE_EQ(run.record.Amount, 0.3);
    EXPECT_DOUBLE_EQ(run.record.Radius, 0.1);
    EXPECT_EQ(m_msg.m_count, 0);
}

TEST_F(FilterDlgs, TypingMovesTheTrackBarAndAValueBeyondItsRangePutsItAtTheEnd)
{
    struct Case
    {
        int comboId;
        const wchar_t* text;
        int position;
        double stored;
    };
    // The record takes a value the bar cannot show: 7 is stored as 7 with the thumb at its end,
    // 100, and a radius of 2.5 leaves it at 9. Amount 0.25 falls between two steps, at 52.5, and
    // is shown at 52.
    const Case cases[] = {
        {409, L"-5", 0, -5.0},
        {409, L"7", 100, 7.0},
        {409, L"0.25", 52, 0.25},
        {411, L"2.5", 9, 2.5},
    };
    CDialogRun<fvt::CUnsharpDlg> run;
    for (const Case& c : cases) {
        // The steps run inside Run, after this loop has ended. They may refer to the table
        // entries, which are still alive then, but not to a variable local to the loop body.
        m_driver.Then(kUnsharp, [&](HWND dialog) { Retype(dialog, c.comboId, c.text); });
        // A text is typed in one go and reported as one change, whatever its length, so the check
        // waits for the step after the typing.
        m_driver.Then(kUnsharp, [&, heard = &run.heard](HWND dialog) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
            EXPECT_EQ(PositionOf(dialog, c.comboId + 1), c.position);
            ASSERT_FALSE(heard->empty());
            const fvt::CUnsharpSetting& last = heard->back();
            EXPECT_DOUBLE_EQ(c.comboId == 409 ? last.Amount : last.Radius, c.stored);
        });
    }
    m_driver.Then(kUnsharp, [&](HWND dialog) { Press(dialog, IDOK); });
    EXPECT_EQ(run.Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(run.heard.size(), std::size(cases)) << "one change per typed value";
    EXPECT_DOUBLE_EQ(run.record.Amount, 0.25);
    EXPECT_DOUBLE_EQ(run.record.Radius, 2.5);
}

// With one key in each step, the maximum goes through 3 and 30 and would reach 300. That exceeds
// 255 and is not taken over, so the record and the bar stay at 30.
TEST_F(FilterDlgs, EveryKeystrokeCommitsUntilTheTextGoesOutOfBounds)
{
    CDialogRun<fvt::CLevelDlg> run;
    for (const wchar_t key : std::wstring(L"300")) {
        m_driver.Then(kLevels, [key](HWND dialog) {
            // The first key replaces the old "255", and the later ones are appended to it.
            if (key == L'3')
                ::SendMessageW(ComboEdit(dialog, 425), EM_SETSEL, 0, -1);
            ::SendMessageW(ComboEdit(dialog, 425), WM_CHAR, key, 1);
        });
    }
    m_driver.Then(kLevels, [&](HWND dialog) {
        EXPECT_EQ(PositionOf(dialog, 426), 30);
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(run.Run(), IDCANCEL);
    EXPECT_TRUE(m_driver.Finished());
    std::vector<int> maxima;
    for (const fvt::CLevelSetting& heard : run.heard)
        maxima.push_back(heard.Max);
    EXPECT_EQ(maxima, (std::vector<int>{3, 30}));
    // Cancel does not put the old value back into the record.
    EXPECT_EQ(run.record.Max, 30);
    EXPECT_EQ(m_msg.m_count, 0) << "Cancel validates nothing";
}

// OK reports one field at a time, beginning with the first bad one: with "abc" and 300 typed, only
// "abc" is named. The dialog then stays open with the focus in that field.
TEST_F(FilterDlgs, OkReportsAnInvalidFieldFocusesItAndStaysOpen)
{
    struct Case
    {
        const wchar_t* caption;
        std::function<INT_PTR()> run;
        std::vector<std::pair<int, std::wstring>> typed;
        int focused;
        const wchar_t* message;
    };
    // Each entry gives the texts typed by control id, the field that must get the focus and the
    // exact message. An empty radius is reported as too small, with nothing after the colon.
    const Case cases[] = {
        {kUnsharp, RunDefault<fvt::CUnsharpDlg>, {{411, L"0.05"}}, 411, L"The number is too small: 0.05"},
        {kUnsharp, RunDefault<fvt::CUnsharpDlg>, {{411, L""}}, 411, L"The number is too small: "},
        {kMosaic, RunDefault<fvt::CMosaicDlg>, {{413, L"5"}}, 413, L"The number is too large: 5"},
        // The grid divides by its spacing.
        {kMosaic, RunDefault<fvt::CMosaicDlg>, {{415, L"0"}}, 415, L"The number is too small: 0"},
        {kLevels,
         RunDefault<fvt::CLevelDlg>,
         {{423, L"abc"}, {425, L"300"}},
         423,
         L"Not a valid number: abc"},
        {kLevels, RunDefault<fvt::CLevelDlg>, {{425, L"300"}}, 425, L"The number is too large: 300"},
        // The gain would divide by Upper - Lower.
        {kLevels,
         RunDefault<fvt::CLevelDlg>,
         {{423, L"100"}, {425, L"100"}},
         425,
         L"The upper value must differ from the lower value: 100"},
        {kSpotlight, RunDefault<fvt::CSpotlightDlg>, {{427, L"0"}}, 427, L"The number is too small: 0"},
        {kSpotlight,
         RunDefault<fvt::CSpotlightDlg>,
         {{429, L"256"}, {431, L"abc"}},
         429,
         L"The number is too large: 256"},
        {kSpotlight, RunDefault<fvt::CSpotlightDlg>, {{431, L"-1"}}, 431, L"The number is too small: -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.message)));
        // The sink is shared by all cases, so the count starts again for each one.
        m_msg.m_count = 0;
        fvt_test::CDialogDriver driver;
        driver.Then(c.caption, [&](HWND dialog) {
            for (const auto& [id, text] : c.typed)
                Retype(dialog, id, text);
        });
        // A step of its own, so the typed text has been dealt with before OK checks the fields.
        driver.Then(c.caption, [&](HWND dialog) { Press(dialog, IDOK); });
        // The error box opens while OK is being handled and must be answered before the dialog can
        // go on.
        driver.Then(L"Error", [&](HWND message) {
            EXPECT_EQ(m_msg.m_lastText, c.message);
            EXPECT_EQ(m_msg.m_lastType & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
            ::PostMessageW(message, WM_COMMAND, IDOK, 0);
        });
        driver.Then(c.caption, [&](HWND dialog) {
            EXPECT_TRUE(FocusIsIn(dialog, c.focused));
            Press(dialog, IDCANCEL);
        });
        // Getting IDCANCEL shows that the earlier OK did not close the dialog.
        EXPECT_EQ(c.run(), IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(m_msg.m_count, 1);
    }
}

TEST_F(FilterDlgs, OkClosesWithTheLastGoodValueOfAFieldItDoesNotCheck)
{
    CDialogRun<fvt::CColorBalanceDlg> balance;
    m_driver.Then(kColorBalance, [](HWND dialog) { Retype(dialog, 417, L"1"); });
    // Beyond the channel's range: refused while typing.
    m_driver.Then(kColorBalance, [](HWND dialog) { ::SendMessageW(ComboEdit(dialog, 417), WM_CHAR, L'1', 1); });
    // The second "1" makes the text 11, which is not taken over. The bar has 0 at 20 and 1 at 40,
    // so it still shows 1, and that is the value OK closes with.
    m_driver.Then(kColorBalance, [](HWND dialog) {
        EXPECT_EQ(Text(dialog, 417), L"11");
        EXPECT_EQ(PositionOf(dialog, 418), 40);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(balance.Run(), IDOK);
    EXPECT_DOUBLE_EQ(balance.record.R, 1.0);

    // Lower above Upper is a negative gain, and allowed.
    CDialogRun<fvt::CLevelDlg> levels;
    // Both bounds are valid numbers and differ, which is all that OK asks of them; their order
    // does not matter.
    m_driver.Then(kLevels, [](HWND dialog) {
        Retype(dialog, 423, L"200");
        Retype(dialog, 425, L"50");
    });
    m_driver.Then(kLevels, [](HWND dialog) { Press(dialog, IDOK); });
    EXPECT_EQ(levels.Run(), IDOK);
    EXPECT_EQ(levels.record.Min, 200);
    EXPECT_EQ(levels.record.Max, 50);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(m_msg.m_count, 0);
}

// A radius of 0 is refused while typing, so the record keeps 300, and Cancel does not complain
// about the bad text left in the field.
TEST_F(FilterDlgs, CancelEndsWithTwoAndShowsNoMessage)
{
    CDialogRun<fvt::CSpotlightDlg> run;
    m_driver.Then(kSpotlight, [](HWND dialog) {
        Retype(dialog, 427, L"0");
        Retype(dialog, 429, L"100");
    });
    m_driver.Then(kSpotlight, [](HWND dialog) { Press(dialog, IDCANCEL); });
    EXPECT_EQ(run.Run(), IDCANCEL);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(m_msg.m_count, 0);
    // The runner hands back the working record; the opener restores.
    EXPECT_EQ(run.record.Radius, 300);
    // The accepted 100 is still in the record after Cancel.
    EXPECT_EQ(run.record.Min, 100);
}
