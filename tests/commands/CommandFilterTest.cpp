/*
 * Sends filter, invert, spotlight and file-filter menu commands through the command table and
 * checks the flags, records, announcements and marks they leave. A test prepares m_setting,
 * replaces a dialog runner where one matters, and calls Choose, which routes a command id as a
 * left or right button choice. The command changes m_setting, and the recording listeners note the
 * flags at that moment. Errors land in the scripted message sink, and an idle pass turns the flags
 * into menu marks. The runners and the sink are shared by the whole process, so the order of the
 * fixture's members matters.
 */
#include "support/ScriptedMsg.h"
#include "TestFrame.h"
#include "ViewCommandBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"

#include "app/DialogRunners.h"
#include "app/FrameIdleUpdate.h"
#include "atl/AtlUpdateUI.h"
#include "commands/table/CommandTable.h"
#include "settings/CurrentSetting.h"
#include "settings/SearchText.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "uikit/messages/ProgramMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using fvt_test::CScriptedMsg;
using commands_test::CTestFrame;

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;

constexpr DWORD kUnsharp = FilterFlags::Unsharp;
constexpr DWORD kMosaic = FilterFlags::Mosaic;
constexpr DWORD kLevel = FilterFlags::Level;
constexpr DWORD kMono = FilterFlags::Mono;
constexpr DWORD kInvertX = FilterFlags::InvertX;
constexpr DWORD kInvertY = FilterFlags::InvertY;
constexpr DWORD kSpotlight = FilterFlags::Spotlight;
constexpr DWORD kColorBalance = FilterFlags::ColorBalance;

// Counts the filter or file-filter announcements and keeps the Flags each
// one saw.
class CRecordingListener : public CEventListener
{
public:
    // The flags are read at the moment of the event, so an entry shows that the change was already
    // in the setting when it was announced. For the file-filter listener just the number of
    // entries matters.
    void OnEvent(void*, void*) override { m_flagsSeen.push_back(GetCurrentSetting().Filter.Flags); }

    std::vector<DWORD> m_flagsSeen;
};

// The program's table over a settings root of its own, a frame that says
// whether the menu item was released with the right button, and a message
// sink that records what is shown. The dialog runners are put back after
// each test.
class FilterCommands : public ::testing::Test
{
protected:
    // The two listeners sit on separate lists, so a test can tell a filter announcement from a
    // file-filter one.
    FilterCommands()
    {
        m_manager.m_filterListeners.Add(m_filterFired);
        m_manager.m_fileFilterListeners.Add(m_fileFilterFired);
    }
    // The body runs before the members are destroyed, so the global sink stops pointing at m_msg
    // while m_msg still exists. Runners installed by a test may hold references to its locals or
    // to the fixture, so they must not stay registered either.
    ~FilterCommands() override
    {
        fvt::SetMsgSink(m_previousSink);
        fvt::GetDialogRunners() = m_previousRunners;
    }

    // Routes one command as if chosen with the given button; any origin but kRight counts as the
    // left one. The mark on the frame is taken back so that it cannot reach the next choice. Route
    // must return true even when the command fails, since failures are reported through the sink.
    void Choose(UINT id, int origin)
    {
        m_frame.m_rightButtonMenuCommand = origin == kRight;
        EXPECT_TRUE(m_table.Route(id)) << id;
        m_frame.m_rightButtonMenuCommand = false;
    }

    // Every dialog answers OK at once and records that it was opened.
    void ScriptDialogsOk()
    {
        fvt::CDialogRunners& runners = fvt::GetDialogRunners();
        runners.filters.Of<fvt::CUnsharpSetting>() = Recording<fvt::CUnsharpSetting>("unsharp");
        runners.filters.Of<fvt::CMosaicSetting>() = Recording<fvt::CMosaicSetting>("mosaic");
        runners.filters.Of<fvt::CColorBalanceSetting>() = Recording<fvt::CColorBalanceSetting>("colorBalance");
        runners.filters.Of<fvt::CLevelSetting>() = Recording<fvt::CLevelSetting>("level");
        runners.filters.Of<fvt::CSpotlightSetting>() = Recording<fvt::CSpotlightSetting>("spotlight");
    }

    // The runner returns IDOK without touching the record or calling the change callback, so the
    // dialog itself adds no announcement. That lets the flags test expect exactly one per choice.
    // It holds this, so it is valid only as long as the fixture.
    template <class TRecord>
    fvt::FilterDialogRunner<TRecord> Recording(std::string name)
    {
        return [this, name](HWND, const CSimpleFontSetting&, TRecord&, const std::function<void(const TRecord&)>&) {
            m_opened.push_back(name);
            return static_cast<INT_PTR>(IDOK);
        };
    }

    WORD UIState(UINT id) const { return m_ui.UIGetState(static_cast<int>(id)); }

    // The marks the idle pass gives the Effect menu now.
    void UpdateMarks() { fvt::RunIdleUpdate(m_ui, &m_table, m_setting, false); }

    // Members are built in the order declared: m_settingScope takes m_setting and m_previousSink
    // takes the address of m_msg, so each must come after what it refers to.
    CSetting m_setting;
    CCurrentSettingScope m_settingScope{m_setting};
    fvt::CSettingManager m_manager;
    std::shared_ptr<CRecordingListener> m_filterFired = std::make_shared<CRecordingListener>();
    std::shared_ptr<CRecordingListener> m_fileFilterFired = std::make_shared<CRecordingListener>();
    CTestFrame m_frame;
    CScriptedMsg m_msg;
    // Before the table, whose commands keep the sink they were made with.
    ::CMsg* m_previousSink = fvt::SetMsgSink(&m_msg);
    // A copy taken before a test body replaces any runner, so the destructor can restore the full
    // set whichever ones were changed.
    fvt::CDialogRunners m_previousRunners = fvt::GetDialogRunners();
    CCommandTable m_table;
    CFrameUI m_ui;
    std::vector<std::string> m_opened;
};

}  // namespace

// The left button toggles a filter, while the right button on a filter with a dialog leaves it on
// and opens the dialog. Entries without a dialog, such as monochrome or rotate 180, toggle with
// the right button too.
TEST_F(FilterCommands, FlagsFollowEachChoiceAndTheMenuKeepsOneRadioPerGroup)
{
    struct Case
    {
        const char* what;
        DWORD before;
        UINT id;
        int origin;
        DWORD after;
        const char* dialog;  // the dialog opened, or ""
    };
    // Unsharp and mosaic exclude each other, and flags outside the chosen group must survive:
    // kUnsharp | kInvertX with mosaic becomes kMosaic | kInvertX. Rotate 180 is both flips
    // together, so from kInvertX it gives kInvertX | kInvertY and does not clear anything.
    const Case cases[] = {
        {"unsharp again with the left button: none", kUnsharp | kMono, ID_FILTER_UNSHARP, kLeft, kMono, ""},
        {"unsharp again with the right button: stays", kUnsharp, ID_FILTER_UNSHARP, kRight, kUnsharp, "unsharp"},
        {"mosaic replaces unsharp", kUnsharp | kInvertX, ID_FILTER_MOSAIC, kLeft, kMosaic | kInvertX, ""},
        {"mosaic right-clicked replaces unsharp", kUnsharp, ID_FILTER_MOSAIC, kRight, kMosaic, "mosaic"},
        {"spatial none", kMosaic | kLevel, ID_FILTER_NONE, kLeft, kLevel, ""},
        {"spatial none right-clicked opens nothing", kUnsharp, ID_FILTER_NONE, kRight, 0, ""},
        {"colour balance on", 0, ID_CC_BALANCE, kLeft, kColorBalance, ""},
        {"levels off with the left button", kLevel, ID_CC_LEVEL, kLeft, 0, ""},
        {"levels right-clicked while on stay on", kLevel, ID_CC_LEVEL, kRight, kLevel, "level"},
        {"monochrome right-clicked only toggles", kMono, ID_CC_MONO, kRight, 0, ""},
        {"invert colour on", kMono, ID_CC_INVERT, kLeft, kMono | FilterFlags::InvertColor, ""},
        {"rotate 180 over horizontal", kInvertX, ID_INVERT_XY, kLeft, kInvertX | kInvertY, ""},
        {"rotate 180 twice: none", kInvertX | kInvertY | kMosaic, ID_INVERT_XY, kRight, kMosaic, ""},
        {"vertical replaces horizontal", kInvertX, ID_INVERT_Y, kLeft, kInvertY, ""},
        {"horizontal again: none", kInvertX, ID_INVERT_X, kLeft, 0, ""},
        {"invert none clears both", kInvertX | kInvertY | kLevel, ID_INVERT_NONE, kLeft, kLevel, ""},
        {"spotlight toggles off with the left button", kSpotlight, ID_SPOTLIGHT, kLeft, 0, ""},
        {"spotlight right-clicked while on stays on", kSpotlight, ID_SPOTLIGHT, kRight, kSpotlight, "spotlight"},
    };
    ScriptDialogsOk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are set afresh and both records emptied, so no case depends on the one before
        // it.
        m_setting.Filter.Flags = c.before;
        m_opened.clear();
        m_filterFired->m_flagsSeen.clear();
        Choose(c.id, c.origin);
        EXPECT_EQ(m_setting.Filter.Flags, c.after);
        EXPECT_EQ(m_opened, *c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{});
        // Exactly one entry is expected: replacing unsharp by mosaic must be announced as a single
        // change, with the final flags already in place.
        EXPECT_EQ(m_filterFired->m_flagsSeen, std::vector<DWORD>{c.after});
        EXPECT_TRUE(m_msg.m_errors.empty());

        UpdateMarks();
        int spatialRadios = 0;
        // Counting over the whole id range catches a mark left on the old entry as well as a
        // missing one. It needs the ids of a group to be consecutive.
        for (UINT id = ID_FILTER_NONE; id <= ID_FILTER_MOSAIC; ++id)
            spatialRadios += (UIState(id) & WTL::UPDUI_RADIO) != 0;
        int invertRadios = 0;
        for (UINT id = ID_INVERT_NONE; id <= ID_INVERT_XY; ++id)
            invertRadios += (UIState(id) & WTL::UPDUI_RADIO) != 0;
        EXPECT_EQ(spatialRadios, 1);
        EXPECT_EQ(invertRadios, 1);
        // The low two bits hold the spatial filter, so after & 3 is 0 for none and otherwise the
        // offset of its entry from ID_FILTER_NONE. The menu ids must keep the order of the flag
        // values.
        EXPECT_NE(UIState(ID_FILTER_NONE + (c.after & 3)) & WTL::UPDUI_RADIO, 0);
        // 96 covers the bits 32 and 64, and dividing by 32 gives an offset of 0 to 3. With both
        // flips on, 96 / 32 = 3, which is the rotate 180 entry.
        EXPECT_NE(UIState(ID_INVERT_NONE + (c.after & 96) / 32) & WTL::UPDUI_RADIO, 0);
        EXPECT_EQ((UIState(ID_CC_BALANCE) & WTL::UPDUI_CHECKED) != 0, (c.after & kColorBalance) != 0);
        EXPECT_EQ((UIState(ID_CC_MONO) & WTL::UPDUI_CHECKED) != 0, (c.after & kMono) != 0);
        EXPECT_EQ((UIState(ID_SPOTLIGHT) & WTL::UPDUI_CHECKED) != 0, (c.after & kSpotlight) != 0);
    }
}

// Changes reach the setting while the dialog is still open, so a cancel has to undo both the
// values and the switching-on that came with the right click.
TEST_F(FilterCommands, EveryDialogChangeIsShownAndCancelPutsFlagsAndRecordBack)
{
    m_setting.Filter.Flags = kMono;
    // 1.5 differs from the 2.0 and -3.0 sent later, so a record that was not put back would show.
    m_setting.Filter.ColorBalance.R = 1.5;
    std::vector<double> rootSeen;
    fvt::GetDialogRunners().filters.Of<fvt::CColorBalanceSetting>() =
        [&](HWND, const CSimpleFontSetting&, fvt::CColorBalanceSetting& record,
            const std::function<void(const fvt::CColorBalanceSetting&)>& changed) {
        EXPECT_EQ(record.R, 1.5) << "the working record starts as the section's";
        for (const double r : {2.0, -3.0}) {
            record.R = r;
            changed(record);
            // Read straight after changed returns, to show that the value is applied at once and
            // not when the dialog closes.
            rootSeen.push_back(m_setting.Filter.ColorBalance.R);
        }
        return static_cast<INT_PTR>(IDCANCEL);
    };
    Choose(ID_CC_BALANCE, kRight);
    EXPECT_EQ(rootSeen, (std::vector<double>{2.0, -3.0}));
    // Switched on, two changes, then the cancel.
    EXPECT_EQ(m_filterFired->m_flagsSeen,
              (std::vector<DWORD>{kMono | kColorBalance, kMono | kColorBalance, kMono | kColorBalance, kMono}));
    EXPECT_EQ(m_setting.Filter.Flags, kMono) << "colour balance was off before";
    EXPECT_EQ(m_setting.Filter.ColorBalance.R, 1.5);
    EXPECT_TRUE(m_msg.m_errors.empty());
}

// Unsharp is on at first, so OK has two things to keep: the switch to mosaic and the announced
// size of 12.
TEST_F(FilterCommands, OkKeepsTheLastValueTheDialogAnnounced)
{
    m_setting.Filter.Flags = kUnsharp;
    fvt::GetDialogRunners().filters.Of<fvt::CMosaicSetting>() =
        [](HWND, const CSimpleFontSetting&, fvt::CMosaicSetting& record,
           const std::function<void(const fvt::CMosaicSetting&)>& changed) {
        record.Size = 12;
        changed(record);
        return static_cast<INT_PTR>(IDOK);
    };
    Choose(ID_FILTER_MOSAIC, kRight);
    EXPECT_EQ(m_setting.Filter.Flags, kMosaic);
    EXPECT_EQ(m_setting.Filter.Mosaic.Size, 12);
}

// The right click switches the spotlight on, and all three failures must take that flag off again
// and leave kLevel alone. Just the thrown exception produces a message; a missing runner and a
// result of -1 end silently.
TEST_F(FilterCommands, ADialogThatFailsOrIsMissingRestoresFlagsAndRecord)
{
    struct Case
    {
        const char* what;
        std::function<INT_PTR()> outcome;  // empty: no dialog registered
        std::vector<UINT> shown;
    };
    const Case cases[] = {
        {"no dialog registered", nullptr, {}},
        {"cannot be created", [] { return static_cast<INT_PTR>(-1); }, {}},
        {"template cannot be loaded",
         []() -> INT_PTR { throw my::CException(IDS_INTERNAL_ERROR, L"dialog template 154"); },
         {IDS_INTERNAL_ERROR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_msg.m_errors.clear();
        m_setting.Filter.Flags = kLevel;
        m_setting.Filter.Spotlight.Radius = 300;
        // Emptied in each pass, so the first case finds no runner whatever was registered before.
        fvt::GetDialogRunners().filters.Of<fvt::CSpotlightSetting>() = nullptr;
        if (c.outcome) {
            fvt::GetDialogRunners().filters.Of<fvt::CSpotlightSetting>() =
                [&](HWND, const CSimpleFontSetting&, fvt::CSpotlightSetting& record,
                    const std::function<void(const fvt::CSpotlightSetting&)>& changed) {
                // The change from 300 to 40 is announced before the failure, so the restore has to
                // undo a value the dialog has already sent out.
                record.Radius = 40;
                changed(record);
                return c.outcome();
            };
        }
        Choose(ID_SPOTLIGHT, kRight);
        EXPECT_EQ(m_setting.Filter.Flags, kLevel);
        EXPECT_EQ(m_setting.Filter.Spotlight.Radius, 300);
        // The listener is not cleared between the cases, so only its last entry is compared.
        EXPECT_EQ(m_filterFired->m_flagsSeen.back(), kLevel) << "the restore is announced";
        EXPECT_EQ(m_msg.m_errors, c.shown);
    }
}

TEST_F(FilterCommands, TheDialogGetsTheDialogFont)
{
    m_setting.Design.DlgFont.m_face = L"Tahoma";
    m_setting.Design.DlgFont.m_useCustomFace = true;
    std::wstring face;
    fvt::GetDialogRunners().filters.Of<fvt::CUnsharpSetting>() =
        [&](HWND, const CSimpleFontSetting& font, fvt::CUnsharpSetting&,
            const std::function<void(const fvt::CUnsharpSetting&)>&) {
        // The font is received by reference for the call, so its face is copied out here and
        // compared after the choice.
        face = font.GetFace();
        return static_cast<INT_PTR>(IDOK);
    };
    Choose(ID_FILTER_UNSHARP, kRight);
    EXPECT_EQ(face, L"Tahoma");
}

// An entry's index is its distance from ID_FILE_FILTER_FIRST, and each choice flips that filter's
// use.
TEST_F(FilterCommands, FileFilterEntrySwitchesItsUseAndAnIndexBeyondTheListChangesNothing)
{
    fvt::CSearchTexts& filters = m_setting.Search.FileFilters;
    ASSERT_GE(filters.size(), 2u);
    ASSERT_FALSE(filters[0]->GetUse());
    Choose(ID_FILE_FILTER_FIRST, kLeft);
    EXPECT_TRUE(filters[0]->GetUse());
    Choose(ID_FILE_FILTER_FIRST, kLeft);
    EXPECT_FALSE(filters[0]->GetUse());
    EXPECT_EQ(m_fileFilterFired->m_flagsSeen.size(), 2u);

    // An index equal to the list's size is the first one out of range: with 2 filters, index 2.
    // The command must report it and announce nothing, so the count of announcements stays at 2.
    Choose(static_cast<UINT>(ID_FILE_FILTER_FIRST + filters.size()), kLeft);
    EXPECT_EQ(m_msg.m_errors, std::vector<UINT>{IDS_INTERNAL_ERROR});
    ASSERT_EQ(m_msg.m_errorTexts.size(), 1u);
    EXPECT_NE(m_msg.m_errorTexts[0].find(L"CCommandFileFilter::ExecImpl\nm_index is out of bounds !"),
              std::wstring::npos)
        << m_msg.m_errorTexts[0];
    EXPECT_EQ(m_fileFilterFired->m_flagsSeen.size(), 2u);
    for (const fvt::CSearchTextPtr& filter : filters)
        EXPECT_FALSE(filter->GetUse());
}
