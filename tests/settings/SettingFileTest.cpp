/*
 * Tests the settings file as a whole: writing, reading back, start-up questions and saving. The
 * usual path fills a CSetting with changed values, writes it to a temporary folder, edits the
 * bytes as text and reads the result into a fresh CSetting, whose fields and error are then
 * checked. The edits look for exact element texts, so they depend on the values that the helpers
 * set and on the form in which the writer stores them. Two of the golden files pin the current
 * format byte for byte or apart from white space, and a third holds the defaults of an older
 * program.
 */
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"
#include "resources/strings/settings.h"
#include "settings/SettingFile.h"

#include "foundation/AppInfo.h"
#include "settings/CommandNames.h"
#include "uikit/messages/Msg.h"

#include "support/DataPath.h"
#include "support/ProcessorTime.h"
#include "support/ScriptedMsg.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

namespace {

using fvt_test::CScriptedMsg;

// Lets a golden file be indented for reading while the writer puts everything on one line. White
// space inside values is dropped too, on both sides of the comparison.
std::string WithoutWhiteSpace(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        // isspace is undefined for negative values, which the bytes of UTF-8 text beyond ASCII
        // would be where char is signed.
        if (!isspace(static_cast<unsigned char>(c)))
            result += c;
    }
    return result;
}

// Replaces the text of the first element tag after the first mark.
void SetValueAfter(std::string& text, const std::string& mark, const std::string& tag, const std::string& value)
{
    // The mark is needed because element names repeat: Power occurs under Loupe, Wipe and
    // Spotlight. Each ASSERT stops the helper before it edits, so a missing element fails the test
    // instead of damaging some other place.
    const size_t section = text.find(mark);
    ASSERT_NE(section, std::string::npos) << mark;
    const size_t open = text.find("<" + tag + ">", section);
    ASSERT_NE(open, std::string::npos) << mark << " " << tag;
    // Skips the name and its two angle brackets: for Size that is 4 + 2 = 6 characters after the
    // opening one.
    const size_t begin = open + tag.size() + 2;
    const size_t end = text.find("</" + tag + ">", begin);
    ASSERT_NE(end, std::string::npos) << mark << " " << tag;
    text.replace(begin, end - begin, value);
}

// Replaces the last occurrence of from before the mark: a value inside the
// list item the mark names.
void ReplaceBefore(std::string& text, const std::string& mark, const std::string& from, const std::string& to)
{
    // The search runs backwards from the start of the mark, and a match may begin right there.
    // That allows from and mark to be the same text, as in the case of the key that is too wide.
    // The mark itself has to be present.
    const size_t at = text.rfind(from, text.find(mark));
    ASSERT_NE(at, std::string::npos) << mark << " " << from;
    text.replace(at, from.size(), to);
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    // Replaces the first occurrence and fails if there is none. Without that check, a renamed
    // element would leave the file unedited and the test would examine the wrong thing.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Every section away from its defaults, so that a value that is not written
// or not read back shows in the file.
void ChangeEverything(CSetting& s, const CCommandNames& names)
{
    // Other tests search the file for these values as text, such as ThreadCount 7 or Rows 6, and
    // the golden file changed.config is built on them through ChangeEveryValue. A change here has
    // to be carried to both.
    s.InitialPath.Fixed = true;
    // The ampersand must be escaped in XML, so this path also tests that escaping works in both
    // directions.
    s.InitialPath.Path = L"Z:\\pics & more\\";
    s.InitialPath.SideViewIndex = 2;
    s.InitialPath.SortType = fvt::SortType::FILE_SIZE_REV;
    s.InitialPath.RandomSortSeed = 0x1234ABCD;
    s.InitialPath.SearchFilter.Set(true, fvt::SearchTextFlags::NOT, L"jpeg", L"*.jpg");
    s.MainFrame.FullScreen = true;
    s.MainFrame.NormalBounds = {1, 2, 300, 400};
    s.MainFrame.SidePanelWidth = 310;
    s.MainFrame.TopMostOnFullscreen = true;
    s.MainFrame.Accels.clear();
    // Commands are stored by name, so the key needs one that the map knows. Taking the first entry
    // avoids tying the test to a particular command.
    const WORD command = names.m_menuIds.GetMap().begin()->second;
    s.MainFrame.Accels.push_back(std::make_shared<CAccel>(BYTE{FVIRTKEY | FCONTROL}, WORD{'K'}, command));
    s.System.DatabasePath = L"Z:\\db";
    s.System.ThreadCount = 7;
    s.System.ThumbnailSize = {100, 200};
    s.Load.Flags = fvt::LoadFlags::SkipInvalidColorProfile;
    // Added to the default filters, not in place of them, so the list holds old and new entries.
    s.Load.TitleFilters.push_back(std::make_shared<fvt::CSearchText>(true, 0, L"raw", L"*.raw"));
    s.Search.KeepText = true;
    // An empty list has to come back empty. A reader that kept the defaults when it finds no items
    // would fail the round trip here.
    s.Search.FileFilters.clear();
    s.Play.Loop = true;
    s.Play.AutoScrollFlags = fvt::AutoScrollFlags::UseAutoScrollSpeed;
    s.Play.AutoScrollSpeed = 700;
    s.UI.UIFlags = fvt::UIFlags::ResetSortTypeOnOpen;
    s.UI.MaxRows = 5;
    s.UI.LAction.Click = {fvt::PushActionType::Menu, 0, fvt::PushActionFlags::DESELECT_IF};
    s.UI.RAction.Drag = DragAction::Zoom;
    s.UI.ZoomDirection = Edge::T;
    s.UI.LoupeAltWheelAction = WheelAction::Zoom;
    s.UI.DefaultSortType = fvt::SortType::RANDOM;
    s.UI.AutoHideCursorTime = 3000;
    s.Loupe.Rate = 2.5;
    s.Loupe.Shape = LoupeShape::Rect;
    s.Loupe.LineColor = RGB(0x10, 0x20, 0x30);
    s.Design.Font.m_face = L"Arial";
    s.Design.Font.m_style = FontStyle::BOLD | FontStyle::ITALIC;
    // The fonts get different sizes, so that values swapped between two of them are noticed.
    s.Design.Font.m_size = -20;
    s.Design.Font.m_useCustomFace = true;
    s.Design.TagFont.m_size = -11;
    s.Design.NoFont.m_size = -30;
    s.Design.BkPath = L"Z:\\bk.png";
    s.Layout.Rows = 6;
    s.Layout.ImagePos = {0.25, 1};
    s.Layout.CellMargin1.cy = 9;
    s.Motion.RefreshRate = 30;
    s.Motion.Wipe.Start = 100;
    s.Filter.Flags = FilterFlags::Mono | FilterFlags::Spotlight;
    s.Filter.Level.Min = 10;
    s.Filter.Spotlight.Power = 3;
    s.OpenPathes.Items = {std::make_shared<std::wstring>(L"Z:\\a"), std::make_shared<std::wstring>(L"Z:\\b")};
    // This list is written without its items, while OpenPathes above keeps its contents; the two
    // cover both forms.
    s.SearchTexts.SaveContents = false;
    s.SearchTexts.MaxSize = 5;
}

class SettingFile : public ::testing::Test
{
protected:
    // The names have to be loaded before the first write or read, as both translate commands
    // through m_menuIds.
    SettingFile() { m_names.Load(nullptr); }

    std::wstring Write(const CSetting& setting, const std::wstring& name)
    {
        // A new writer for each file, so no document or error is carried over from the previous
        // one. The check is an EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        CSettingWriter writer(m_names.m_menuIds);
        const std::wstring path = m_dir / name;
        EXPECT_TRUE(WriteSettingFile(writer, setting, path)) << writer.m_doc.m_err.m_text;
        return path;
    }

    // The written file of a changed setting, with edits applied.
    std::wstring ChangedFile(const std::function<void(std::string&)>& edit)
    {
        // The result always has the name edited.config, so a second call in the same test replaces
        // the file of the first.
        CSetting setting;
        ChangeEverything(setting, m_names);
        std::string bytes = fvt_test::ReadFileBytes(Write(setting, L"changed.config"));
        edit(bytes);
        return m_dir.WriteFile(L"edited.config", bytes);
    }

    bool Read(const std::wstring& path, CSetting& setting, CSimpleErr* err = nullptr)
    {
        CSettingReader reader(m_names.m_menuIds);
        const bool read = ReadSettingFile(reader, setting, path);
        // Copied for successful reads as well, so a caller can show the text in its failure
        // message.
        if (err)
            *err = reader.Err();
        return read;
    }

    CCommandNames m_names;
    fvt_test::CTempDir m_dir;
};

TEST_F(SettingFile, WritesEverySectionInOrderAndReadsItBack)
{
    CSetting changed;
    ChangeEverything(changed, m_names);
    // Writing what was read must give the same bytes again. This catches a value that is lost on
    // reading without naming a single field, provided that its changed value differs from the
    // default.
    const std::string first = fvt_test::ReadFileBytes(Write(changed, L"first.config"));

    CSetting read;
    CSimpleErr err;
    ASSERT_TRUE(Read(m_dir / L"first.config", read, &err)) << err.m_text;
    EXPECT_EQ(fvt_test::ReadFileBytes(Write(read, L"second.config")), first);

    EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    // Each element must be found after the one before it, which checks the order as well as the
    // presence. The XML declaration takes position 0, so the first comparison holds too.
    size_t last = 0;
    for (const char* element : {"<Version>1.0.8.0</Version>", "<InitialPath>", "<MainFrame>", "<System>", "<Load>",
                                "<Search>", "<Play>", "<UI>", "<Loupe>", "<Design>", "<Layout>", "<Motion>",
                                "<Filter>", "<OpenPathes>", "<SearchTexts>"}) {
        SCOPED_TRACE(element);
        const size_t at = first.find(element);
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, last);
        last = at;
    }
    EXPECT_NE(first.find("<MainFrame><FullScreen>true</FullScreen>"), std::string::npos);
    // The name is narrowed character by character, which is right for names in plain ASCII.
    EXPECT_NE(first.find("<cmd>" + std::string(m_names.m_menuIds.GetMap().begin()->first.begin(),
                                                m_names.m_menuIds.GetMap().begin()->first.end()) +
                         "</cmd>"),
              std::string::npos);
    // A list that keeps no contents is written without its items.
    EXPECT_NE(first.find("<SearchTexts><SaveContents>false</SaveContents><MaxSize>5</MaxSize>"), std::string::npos);
}

// The defaults as a file, the machine's folders and system fonts set first.
TEST_F(SettingFile, DefaultsMatchTheGoldenFile)
{
    CSetting setting;
    // These values depend on the machine or on chance: folders, the random seed and the system
    // fonts. They are fixed so that the file is the same wherever the test runs.
    setting.InitialPath.Path = L"::{Pictures}/";
    setting.InitialPath.RandomSortSeed = 42;
    setting.System.FavoritePath = L"C:\\Data\\Favorite";
    setting.System.BookmarkPath = L"C:\\Data\\Favorite\\Bookmark";
    setting.System.DatabasePath = L"C:\\Data\\Database";
    for (CSimpleFontSettingEx* font : {&setting.Design.Font, &setting.Design.DlgFont, &setting.Design.TagFont,
                                       &setting.Design.NoFont, &setting.Design.ErrFont}) {
        font->m_face = L"System Face";
        font->m_size = -12;
    }
    const std::string written = fvt_test::ReadFileBytes(Write(setting, L"golden.config"));
    const std::string golden = fvt_test::ReadFileBytes(fvt_test::DataPath(L"settings\\golden.config"));
    // An unreadable golden file would give an empty text; stopping here makes that plain instead
    // of reporting a large difference.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(WithoutWhiteSpace(written), WithoutWhiteSpace(golden)) << written;
}

// A settings file the program wrote before its displayed texts were mended
// reads back unchanged: the names it stores stayed, and a default text it
// holds (a filter's name, misspelt then) is the user's value, kept as it is.
TEST_F(SettingFile, AnOlderProgramsDefaultsReadBackUnchanged)
{
    const std::wstring path = fvt_test::DataPath(L"settings\\defaults-1.0.8.0.config");
    const std::string old = fvt_test::ReadFileBytes(path);
    ASSERT_FALSE(old.empty());
    CSetting read;
    CSimpleErr err;
    ASSERT_TRUE(Read(path, read, &err)) << err.m_text;
    EXPECT_EQ(WithoutWhiteSpace(fvt_test::ReadFileBytes(Write(read, L"again.config"))), WithoutWhiteSpace(old));
    ASSERT_FALSE(read.Load.TitleFilters.empty());
    EXPECT_EQ(read.Load.TitleFilters.front()->GetName(), L"title with image extentions");
    // Makes sure the check above means something: today's default name differs, so the old
    // spelling can only have come from the file.
    EXPECT_NE(CSetting().Load.TitleFilters.front()->GetName(), read.Load.TitleFilters.front()->GetName());
}

TEST_F(SettingFile, DefaultsSurviveTheRoundTrip)
{
    const CSetting defaults;
    const std::string first = fvt_test::ReadFileBytes(Write(defaults, L"first.config"));
    CSetting read;
    // The record to be read into starts with everything changed, the reverse of the first test. A
    // value that the reader passes over stays changed and shows up in the second file.
    ChangeEverything(read, m_names);
    CSimpleErr err;
    ASSERT_TRUE(Read(m_dir / L"first.config", read, &err)) << err.m_text;
    EXPECT_EQ(fvt_test::ReadFileBytes(Write(read, L"second.config")), first);
}

// Every value from "InitialPath" to "UI" and of the history lists away from
// its default (and from its neighbours where the type allows), with the
// machine's folders and fonts fixed, so the file pins each element's name,
// order and text.
void ChangeEveryValue(CSetting& s, const CCommandNames& names)
{
    // Builds on ChangeEverything and then sets what that leaves alone, so some values are set
    // twice and the later one counts.
    ChangeEverything(s, names);
    auto command = names.m_menuIds.GetMap().begin();
    const WORD first = command->second;
    // A second command, different from the first, shows up an exchange between two command fields.
    // The map needs at least two entries for this.
    const WORD second = (++command)->second;
    // Replaces the pattern from ChangeEverything with one that the Match calls at the end of the
    // next test can use: with NOT, a.png passes and a.jpg does not.
    s.InitialPath.SearchFilter.Set(true, fvt::SearchTextFlags::NOT, L"jpeg", L"\\.jpg$");
    s.InitialPath.FolderViewPath = L"Z:\\folders";
    s.InitialPath.FavoriteViewPath = L"Z:\\favourites";
    s.MainFrame.Maximized = true;
    s.MainFrame.IsMenuPinned = true;
    s.MainFrame.IsSidePinned = true;
    s.MainFrame.IsScrollPinned = true;
    s.MainFrame.IsPlayPinned = true;
    s.MainFrame.SearchCtrlWidth = 190;
    s.MainFrame.TopMost = true;
    s.MainFrame.Accels.push_back(std::make_shared<CAccel>(BYTE{FVIRTKEY | FALT}, WORD{VK_F5}, second));
    s.System.FavoritePath = L"Z:\\fav";
    s.System.BookmarkPath = L"Z:\\fav\\marks";
    s.System.SpecialFnameFirst = L"_";
    s.System.CacheSize = 64;
    s.System.PreloadCount = 30;
    s.System.ErrImgSize = {150, 250};
    // Changes the first default filter in place, so the list now holds a changed default and the
    // entry added before.
    s.Load.TitleFilters.front()->Set(false, fvt::SearchTextFlags::NOT, L"cover", L"cover*");
    s.Search.FileFilters.push_back(std::make_shared<fvt::CSearchText>(true, 0, L"tmp", L"*.tmp"));
    s.Play.SlideshowTime = 2500;
    s.Play.AutoSkip = true;
    s.Play.AutoScrollTime = 6000;
    s.Play.AutoScrollStartTime = 1100;
    s.Play.AutoScrollTurnTime = 1200;
    s.Play.AutoScrollEndTime = 1300;
    // Goes through the setter, which also derives the scroll steps. The three directions explain
    // the size of 3 expected after reading.
    s.Play.SetAutoScrollDirs(L"D|R|U");
    s.UI.EditFlags = fvt::EditFlags::CanEditCommand;
    s.UI.SkipEmptyFolder = false;
    s.UI.SaveHistory = false;
    s.UI.MaxHistory = 7;
    s.UI.LAction.DblClk = {fvt::PushActionType::Command, first, 0};
    s.UI.RAction.LongPush = {fvt::PushActionType::Command, second, 0};
    s.UI.OuterLAction.Drag = DragAction::Zoom;
    s.UI.OuterRAction.Click = {fvt::PushActionType::Select, 0, 0};
    s.UI.WheelAction = WheelAction::LineScrollRev;
    s.UI.CtrlWheelAction = WheelAction::ZoomRev;
    s.UI.AltWheelAction = WheelAction::PageScrollRev;
    s.UI.ShiftWheelAction = WheelAction::FrameScrollRev;
    s.UI.ContextMenuWheelAction = WheelAction::MarginCx;
    s.UI.LoupeWheelAction = WheelAction::MarginCxRev;
    s.UI.LoupeCtrlWheelAction = WheelAction::LoupeRateRev;
    s.UI.LoupeShiftWheelAction = WheelAction::LoupeSizeRev;
    s.UI.LoupeContextMenuWheelAction = WheelAction::Zoom;
    s.UI.WheelScrollCoolTime = 700;
    s.UI.ReverseDragScroll = true;
    s.UI.WheelSense = 1500;
    s.UI.ContextMenuFlags = fvt::ContextMenuFlags::ShowAllForFile | fvt::ContextMenuFlags::ShowAllForFolder;
    s.UI.CustomButtonType = fvt::CustomButtonType::DeleteFolder;
    s.UI.AutoHideCursorType = fvt::AutoHideCursorType::Playing;
    // Each font gets its own face and size: "Face -13" with -13 for DlgFont, down to "Face -16"
    // with -16 for ErrFont. The name is built before the decrement, so the two numbers agree. This
    // overrides the sizes that ChangeEverything gave to TagFont and NoFont.
    int size = -13;
    for (CSimpleFontSettingEx* font : {&s.Design.DlgFont, &s.Design.TagFont, &s.Design.NoFont, &s.Design.ErrFont}) {
        font->m_face = L"Face " + std::to_wstring(size);
        font->m_size = size--;
    }
    s.OpenPathes.MaxSize = 9;
}

TEST_F(SettingFile, AFileOfChangedValuesIsWrittenAndReadByteForByte)
{
    CSetting changed;
    ChangeEveryValue(changed, m_names);
    const std::wstring goldenPath = fvt_test::DataPath(L"settings\\changed.config");
    const std::string golden = fvt_test::ReadFileBytes(goldenPath);
    ASSERT_FALSE(golden.empty());
    // White space counts here, unlike in the test of the defaults, so the exact layout of the
    // output is pinned as well.
    EXPECT_EQ(fvt_test::ReadFileBytes(Write(changed, L"changed.config")), golden);

    CSetting read;
    CSimpleErr err;
    // Reads the golden file and not the one just written, so reading is tested against fixed bytes
    // even if the writer changes.
    ASSERT_TRUE(Read(goldenPath, read, &err)) << err.m_text;
    EXPECT_EQ(fvt_test::ReadFileBytes(Write(read, L"again.config")), golden);
    // Values kept behind setters went through them.
    EXPECT_EQ(read.Play.GetAutoScrollDirs().size(), 3u);
    EXPECT_TRUE(read.InitialPath.SearchFilter.Match(L"a.png"));
    EXPECT_FALSE(read.InitialPath.SearchFilter.Match(L"a.jpg"));
}

TEST_F(SettingFile, OlderVersionsSkipTheValuesTheyDidNotHave)
{
    const CSetting defaults;
    struct CCase
    {
        const char* version;
        std::function<void(const CSetting&)> check;
    };
    const CCase cases[] = {
        {"1.0.6.0", [&](const CSetting& s) {
             EXPECT_EQ(s.Loupe.Rate, defaults.Loupe.Rate);
             EXPECT_EQ(s.Loupe.Shape, defaults.Loupe.Shape);
             EXPECT_EQ(s.Design.Font.m_face, L"Arial");
         }},
        {"1.0.4.0", [&](const CSetting& s) {
             EXPECT_EQ(s.Design.Font.m_face, defaults.Design.Font.m_face);
             EXPECT_EQ(s.Design.NoFont.m_size, defaults.Design.NoFont.m_size);
             EXPECT_EQ(s.Design.TagFont.m_size, -11);
             EXPECT_EQ(s.UI.UIFlags, fvt::UIFlags::ResetSortTypeOnOpen);
         }},
        {"1.0.3.0", [&](const CSetting& s) {
             EXPECT_EQ(s.UI.UIFlags, defaults.UI.UIFlags);
             EXPECT_EQ(s.UI.DefaultSortType, defaults.UI.DefaultSortType);
             EXPECT_EQ(s.UI.AutoHideCursorTime, defaults.UI.AutoHideCursorTime);
             EXPECT_EQ(s.Play.AutoScrollSpeed, defaults.Play.AutoScrollSpeed);
             EXPECT_TRUE(s.Play.Loop);
             EXPECT_EQ(s.UI.RAction.Drag, DragAction::Zoom);
         }},
        {"1.0.1.0", [&](const CSetting& s) {
             EXPECT_EQ(s.System.DatabasePath, defaults.System.DatabasePath);
             EXPECT_EQ(s.Load.Flags, fvt::LoadFlags::SkipInvalidColorProfile);
         }},
        {"1.0.0.0", [&](const CSetting& s) {
             EXPECT_EQ(s.Load.Flags, defaults.Load.Flags);
             EXPECT_EQ(s.System.ThreadCount, 7);
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::wstring path = ChangedFile([&](std::string& bytes) {
            // Just the number is exchanged; the remaining contents stay those of the current
            // format.
            Replace(bytes, "<Version>1.0.8.0</Version>", std::string("<Version>") + c.version + "</Version>");
            // Files before 1.0.3.0 hold the two older mouse elements.
            Replace(bytes, "<ZoomDirection>",
                    "<LLongPushAction>Fit</LLongPushAction><RDragAction>Select</RDragAction><ZoomDirection>");
        });
        CSetting read;
        CSimpleErr err;
        // Leaving out a value because of the version is no error, so the read as a whole must
        // succeed.
        ASSERT_TRUE(Read(path, read, &err)) << err.m_text;
        c.check(read);
    }
}

TEST_F(SettingFile, FilesBefore103TakeTheOlderMouseElements)
{
    const std::wstring path = ChangedFile([](std::string& bytes) {
        Replace(bytes, "<Version>1.0.8.0</Version>", "<Version>1.0.2.0</Version>");
        Replace(bytes, "<ZoomDirection>",
                "<LLongPushAction>Fit</LLongPushAction><RDragAction>Move</RDragAction><ZoomDirection>");
    });
    const CSetting defaults;
    CSetting read;
    CSimpleErr err;
    ASSERT_TRUE(Read(path, read, &err)) << err.m_text;
    // The old word Fit has no type of its own today, so it becomes a command action that carries
    // the id of the fit command.
    EXPECT_EQ(read.UI.LAction.LongPush, (CPushAction{fvt::PushActionType::Command, ID_RATE_FIT, 0}));
    // The file's RAction element says Zoom, so Move can only come from the older element.
    EXPECT_EQ(read.UI.RAction.Drag, DragAction::Move);
    EXPECT_EQ(read.UI.OuterRAction.Drag, DragAction::Select);
    // The file's "LAction" element is not read.
    EXPECT_EQ(read.UI.LAction.Click, defaults.UI.LAction.Click);
    // ZoomDirection follows the inserted elements, which shows that reading went on normally after
    // them.
    EXPECT_EQ(read.UI.ZoomDirection, Edge::T);
}

TEST_F(SettingFile, AFailedReadKeepsWhatCameBeforeAndDefaultsAfter)
{
    const std::wstring path =
        ChangedFile([](std::string& bytes) { Replace(bytes, "<ThreadCount>7</ThreadCount>", ""); });
    const CSetting defaults;
    CSetting read;
    CSimpleErr err;
    // Reading goes through the file in order and stops at the first required element that is
    // missing. Fields filled up to then stay, so the caller gets a record that is partly read.
    EXPECT_FALSE(Read(path, read, &err));
    EXPECT_EQ(err.m_id, IDS_FAILED_SELECT_SPECIFIED_NODE);
    EXPECT_NE(err.m_text.find(L"ThreadCount"), std::wstring::npos) << err.m_text;
    EXPECT_EQ(read.MainFrame.SidePanelWidth, 310);
    // DatabasePath comes before ThreadCount within the same section, and ThumbnailSize after it:
    // the stop happens inside the section, not at its end.
    EXPECT_EQ(read.System.DatabasePath, L"Z:\\db");
    EXPECT_EQ(read.System.ThreadCount, defaults.System.ThreadCount);
    EXPECT_EQ(read.System.ThumbnailSize.cx, defaults.System.ThumbnailSize.cx);
    EXPECT_EQ(read.Layout.Rows, defaults.Layout.Rows);
}

// Three entries in each list of the file, the middle one damaged in one
// list per case: it alone is lost, reported with its position, and the
// file counts as not read whole.
TEST_F(SettingFile, ABadItemInAListIsSkippedAndTheItemsAroundItKept)
{
    const auto filter = [](const wchar_t* name) {
        return std::make_shared<fvt::CSearchText>(true, fvt::SearchTextFlags::NOT, name, L"x");
    };
    // The default entries are removed first, so each list has exactly three items and the message
    // can be checked for "1 of 3 items".
    CSetting setting;
    const WORD command = m_names.m_menuIds.GetMap().begin()->second;
    setting.MainFrame.Accels.clear();
    for (const WORD key : {WORD{'A'}, WORD{'B'}, WORD{'C'}})
        setting.MainFrame.Accels.push_back(std::make_shared<CAccel>(BYTE{FVIRTKEY}, key, command));
    setting.Load.TitleFilters.clear();
    setting.Search.FileFilters.clear();
    for (const wchar_t* name : {L"t1", L"t2", L"t3"})
        setting.Load.TitleFilters.push_back(filter(name));
    for (const wchar_t* name : {L"f1", L"f2", L"f3"})
        setting.Search.FileFilters.push_back(filter(name));
    // Written once; each case damages its own copy of these bytes.
    const std::string written = fvt_test::ReadFileBytes(Write(setting, L"lists.config"));

    using CNames = std::function<std::vector<std::wstring>(const CSetting&)>;
    // Turns the keys into texts, so that one table can compare key lists and filter lists in the
    // same way.
    const CNames keys = [](const CSetting& s) {
        std::vector<std::wstring> names;
        for (const CAccelPtr& key : s.MainFrame.Accels)
            names.push_back(std::wstring(1, static_cast<wchar_t>(key->key)));
        return names;
    };
    const auto filterNames = [](const fvt::CSearchTexts& list) {
        std::vector<std::wstring> names;
        for (const auto& text : list)
            names.push_back(text->GetName());
        return names;
    };
    const CNames titles = [&](const CSetting& s) { return filterNames(s.Load.TitleFilters); };
    const CNames files = [&](const CSetting& s) { return filterNames(s.Search.FileFilters); };
    // Each case names the place to damage by a mark and the last occurrence of a text before it.
    // Keys are stored in hexadecimal, so 0042 is B. The unknown command uses the mark of C, 0043,
    // because an item writes its cmd after its key: the last cmd before the key of C belongs to B.
    const struct
    {
        const char* name;
        const char* mark;
        const char* from;
        const char* to;
        const CNames* list;
        std::vector<std::wstring> kept;
        const wchar_t* why;
    } cases[] = {
        {"key with fVirt -1", "<key>0042</key>", "<fVirt>01</fVirt>", "<fVirt>-1</fVirt>", &keys, {L"A", L"C"},
         L"Failed to read a BYTE from an XML node - -1\n\n#document/FotivaSetting/MainFrame/Accels/Accel/fVirt"},
        {"key wider than its field", "<key>0042</key>", "<key>0042</key>", "<key>10042</key>", &keys, {L"A", L"C"},
         L"Failed to read a WORD from an XML node - 10042"},
        {"key of an unknown command", "<key>0043</key>", "<cmd>", "<cmd>NO_SUCH", &keys,
         {L"A", L"C"}, L"The key was not found in MenuIDs: NO_SUCH"},
        {"title filter used maybe", "<Name>t2</Name>", "<Use>true</Use>", "<Use>maybe</Use>", &titles,
         {L"t1", L"t3"}, L"An XML node has an invalid true/false value"},
        {"file filter of unknown flags", "<Name>f2</Name>", "<Flags>NOT", "<Flags>Bogus", &files, {L"f1", L"f3"},
         L"Unknown name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = written;
        ReplaceBefore(bytes, c.mark, c.from, c.to);
        const std::wstring path = m_dir.WriteFile(L"edited.config", bytes);
        CSetting read;
        CSimpleErr err;
        EXPECT_FALSE(Read(path, read, &err));
        EXPECT_EQ((*c.list)(read), c.kept);
        // The reason for the lost item follows in the text, while the id says that items were
        // skipped. A caller can thus tell this from a read that broke off.
        EXPECT_EQ(err.m_id, IDS_ITEMS_SKIPPED);
        EXPECT_NE(err.m_text.find(L"1 of 3 items"), std::wstring::npos) << err.m_text;
        EXPECT_NE(err.m_text.find(L"The first is item 2:\n" + std::wstring(c.why)), std::wstring::npos)
            << err.m_text;
        // Nothing after the list was given up.
        EXPECT_EQ(keys(read).size() + titles(read).size() + files(read).size(), 8u);
        // OpenPathes comes after the three lists in the file, so its value shows that reading went
        // on to later sections.
        EXPECT_EQ(read.OpenPathes.MaxSize, setting.OpenPathes.MaxSize);
    }

    // Every list that lost an item is named, in file order.
    std::string bytes = written;
    // The later list is damaged first, so the order in the message must come from the file and not
    // from the order of these edits.
    ReplaceBefore(bytes, "<Name>t2</Name>", "<Use>true</Use>", "<Use>maybe</Use>");
    ReplaceBefore(bytes, "<key>0043</key>", "<cmd>", "<cmd>NO_SUCH");
    CSetting read;
    CSimpleErr err;
    EXPECT_FALSE(Read(m_dir.WriteFile(L"edited.config", bytes), read, &err));
    // The line break at the end makes sure that the path stops at the item element, without naming
    // a field below it.
    const size_t keysAt = err.m_text.find(L"MainFrame/Accels/Accel\n");
    const size_t filtersAt = err.m_text.find(L"Load/TitleFilters/SearchText\n");
    EXPECT_NE(keysAt, std::wstring::npos) << err.m_text;
    EXPECT_NE(filtersAt, std::wstring::npos) << err.m_text;
    EXPECT_LT(keysAt, filtersAt) << err.m_text;
}

TEST_F(SettingFile, ANumberItsFieldCannotHoldIsRefusedNamingItsElement)
{
    const std::wstring path = ChangedFile([](std::string& bytes) {
        // Twenty hexadecimal digits, while a DWORD holds eight. The number has to be refused,
        // because cutting it would silently give a different seed.
        SetValueAfter(bytes, "<InitialPath>", "RandomSortSeed", "FFFFFFFFFFFFFFFFFFFF");
    });
    CSetting read;
    CSimpleErr err;
    EXPECT_FALSE(Read(path, read, &err));
    EXPECT_EQ(err.m_id, IDS_FAILED_PARSE_DWORD_XML_NODE);
    // The whole text is compared: the refused value first, then the path of the element, so a user
    // can find the place in the file.
    EXPECT_EQ(err.m_text, L"Failed to read a DWORD from an XML node - FFFFFFFFFFFFFFFFFFFF\n\n"
                          L"#document/FotivaSetting/InitialPath/RandomSortSeed");
    // Not its last eight digits.
    EXPECT_NE(read.InitialPath.RandomSortSeed, 0xFFFFFFFFu);
}

// A file the user went on past is kept byte for byte under its kept name
// before the quit writes the settings; a file read whole is not.
TEST_F(SettingFile, AFileTheUserWentOnPastIsKeptBeforeTheSave)
{
    // The newer file counts as one to keep although it can be read: saving writes the current
    // format, so anything the newer program added would be gone. The text that is not XML shows
    // that keeping does not depend on the contents.
    const struct
    {
        const char* name;
        std::function<void(std::string&)> edit;
        bool keep;
    } cases[] = {
        {"read whole", [](std::string&) {}, false},
        {"damaged", [](std::string& bytes) { Replace(bytes, "<ThreadCount>7</ThreadCount>", ""); }, true},
        {"newer", [](std::string& bytes) { Replace(bytes, "<Version>1.0.8.0<", "<Version>1.0.9.0<"); }, true},
        {"not XML", [](std::string& bytes) { bytes = "\x89PNG\r\n"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring folder = m_dir / L"data";
        const std::wstring path = GetSettingFilePath(folder);
        const std::wstring kept = path + L".kept";
        // The cases share one folder, so a file kept by the previous case has to go before the
        // next one is judged.
        std::filesystem::remove(std::filesystem::path(kept));
        std::filesystem::create_directories(std::filesystem::path(folder));
        const std::string bytes = fvt_test::ReadFileBytes(ChangedFile(c.edit));
        std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << bytes;
        CScriptedMsg msg;
        CSetting setting;
        // Starts as the opposite of what is expected, so the test fails if LoadSettings leaves it
        // untouched.
        bool keepFile = !c.keep;
        // The scripted answer is to go on, so loading returns true even for the damaged files.
        ASSERT_TRUE(LoadSettings(setting, path, msg, m_names.m_menuIds, nullptr, &keepFile));
        EXPECT_EQ(keepFile, c.keep);
        SaveSettings(setting, folder, path, m_names.m_menuIds, keepFile);
        // Where nothing is kept, the missing file must read as empty.
        EXPECT_EQ(fvt_test::ReadFileBytes(kept), c.keep ? bytes : "");
        CSetting saved;
        CSimpleErr err;
        // Whatever state the old file was in, the saved one must be complete and readable.
        EXPECT_TRUE(Read(path, saved, &err)) << err.m_text;
    }
}

TEST_F(SettingFile, ValuesOutOfRangeAreClampedOnRead)
{
    const std::wstring path = ChangedFile([](std::string& bytes) {
        // A value out of range is no error: the read succeeds and the field takes the nearest end
        // of its range, here 1 for both 0 and -3. PreloadCount accepts -1, so that value must pass
        // unchanged.
        Replace(bytes, "<ThreadCount>7</ThreadCount>", "<ThreadCount>0</ThreadCount>");
        Replace(bytes, "<Rows>6</Rows>", "<Rows>-3</Rows>");
        // The lowest count in range: every image.
        SetValueAfter(bytes, "<System>", "PreloadCount", "-1");
    });
    CSetting read;
    CSimpleErr err;
    ASSERT_TRUE(Read(path, read, &err)) << err.m_text;
    EXPECT_EQ(read.System.ThreadCount, 1);
    EXPECT_EQ(read.Layout.Rows, 1);
    EXPECT_EQ(read.System.PreloadCount, -1);
}

TEST_F(SettingFile, MruStringsFollowSaveContentsAndMaxSize)
{
    // Thirty items against the limit of 20 that OpenPathes has when nothing changes it. The first
    // ones in the file are kept, p0 to p19, and the rest is dropped.
    std::string items;
    for (int i = 0; i < 30; ++i)
        items += "<Item>p" + std::to_string(i) + "</Item>";
    const std::wstring path = ChangedFile([&](std::string& bytes) {
        Replace(bytes, "<Items><Item>Z:\\a</Item><Item>Z:\\b</Item></Items>", "<Items>" + items + "</Items>");
        // Puts items into a list that says it keeps none. They have to be ignored, while the
        // MaxSize after them is still read.
        Replace(bytes, "<SearchTexts><SaveContents>false</SaveContents>",
                "<SearchTexts><SaveContents>false</SaveContents><Items><Item>x</Item></Items>");
    });
    CSetting read;
    CSimpleErr err;
    ASSERT_TRUE(Read(path, read, &err)) << err.m_text;
    ASSERT_EQ(read.OpenPathes.Items.size(), 20u);
    EXPECT_EQ(*read.OpenPathes.Items.front(), L"p0");
    EXPECT_EQ(*read.OpenPathes.Items.back(), L"p19");
    EXPECT_TRUE(read.SearchTexts.Items.empty());
    EXPECT_FALSE(read.SearchTexts.SaveContents);
    EXPECT_EQ(read.SearchTexts.MaxSize, 5u);
}

TEST_F(SettingFile, AFailedWriteLeavesThePreviousFile)
{
    const std::wstring path = Write(CSetting(), L"Fotiva64.config");
    const std::string before = fvt_test::ReadFileBytes(path);
    CSetting broken;
    // No command has the number 65000, so the writer finds no name for it and fails in the middle
    // of the document.
    broken.MainFrame.Accels.push_back(std::make_shared<CAccel>(BYTE{FVIRTKEY}, WORD{'Q'}, WORD{65000}));
    CSettingWriter writer(m_names.m_menuIds);
    EXPECT_FALSE(WriteSettingFile(writer, broken, path));
    EXPECT_EQ(writer.m_doc.m_err.m_id, IDS_VALUE_NOT_FOUND);
    EXPECT_NE(writer.m_doc.m_err.m_text.find(L"65000"), std::wstring::npos);
    // The file must be intact after a write that failed half way, so the old contents may not be
    // touched before the new document is complete.
    EXPECT_EQ(fvt_test::ReadFileBytes(path), before);

    // WriteSettingFile reports the failure by its result, but SaveSettings throws, so its callers
    // have to be ready for an exception.
    EXPECT_THROW(SaveSettings(broken, m_dir.Path().wstring(), path, m_names.m_menuIds), my::CException);
    EXPECT_EQ(fvt_test::ReadFileBytes(path), before);
}

TEST_F(SettingFile, SaveCreatesTheFolder)
{
    // Neither of the two folder levels exists yet, so both have to be created.
    const std::wstring folder = m_dir / L"Tembrakoda\\Fotiva";
    const std::wstring path = GetSettingFilePath(folder);
    const std::wstring name = GetAppInfo().GetConfigFileName();
    EXPECT_EQ(path, folder + L"\\" + name);
    // A closing backslash on the folder must not lead to a doubled one in the path.
    EXPECT_EQ(GetSettingFilePath(folder + L"\\"), path);
    SaveSettings(CSetting(), folder, path, m_names.m_menuIds);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path)));
}

TEST_F(SettingFile, StartUpWithoutAFileAsksNothing)
{
    CScriptedMsg msg;
    CSetting setting;
    // A missing file is the normal state at the first start, so loading succeeds with the defaults
    // and must not trouble the user.
    EXPECT_TRUE(LoadSettings(setting, m_dir / L"none.config", msg, m_names.m_menuIds, nullptr));
    EXPECT_EQ(msg.CountAsked(IDS_CONFIG_ERROR_CANCEL_TO_FIX), 0u);
    EXPECT_EQ(msg.CountAsked(IDS_CONFIG_NEWER_VERSION), 0u);
}

TEST_F(SettingFile, StartUpAsksAboutACorruptFileAndLosesNothing)
{
    // Cut off in the middle of an element, so the XML itself cannot be parsed and no section is
    // reached.
    const std::wstring path = m_dir.WriteFile(L"bad.config", "<FotivaSetting><Version>1.0");
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn);
        CScriptedMsg msg;
        msg.m_answer = goOn;
        CSetting setting;
        // The result is the user's answer: true goes on with the settings as they are, false tells
        // the caller to stop.
        EXPECT_EQ(LoadSettings(setting, path, msg, m_names.m_menuIds, nullptr), goOn);
        // Asserted first, because the error looked at below is set only when the question was
        // asked.
        ASSERT_EQ(msg.CountAsked(IDS_CONFIG_ERROR_CANCEL_TO_FIX), 1u);
        EXPECT_EQ(msg.m_askedError.m_id, IDS_FAILED_LOAD_XML_DOCUMENT);
        EXPECT_EQ(msg.CountAsked(IDS_CONFIG_NEWER_VERSION), 0u);
    }
    // Checked after both answers: loading by itself never writes to the file, so the user can
    // still mend it.
    EXPECT_EQ(fvt_test::ReadFileBytes(path), "<FotivaSetting><Version>1.0");
}

TEST_F(SettingFile, StartUpWithoutVersionReportsItAndDoesNotAskAboutNewer)
{
    // Without a version the reader cannot know which values to expect, so this is an error like
    // any other missing element.
    const std::wstring path =
        ChangedFile([](std::string& bytes) { Replace(bytes, "<Version>1.0.8.0</Version>", ""); });
    CScriptedMsg msg;
    CSetting setting;
    EXPECT_TRUE(LoadSettings(setting, path, msg, m_names.m_menuIds, nullptr));
    ASSERT_EQ(msg.CountAsked(IDS_CONFIG_ERROR_CANCEL_TO_FIX), 1u);
    // The question names the file it is about.
    EXPECT_EQ(msg.m_askedPath, path);
    EXPECT_EQ(msg.m_askedError.m_id, IDS_FAILED_SELECT_SPECIFIED_NODE);
    EXPECT_EQ(msg.CountAsked(IDS_CONFIG_NEWER_VERSION), 0u);
    // The file says true. The default shows that nothing after the missing version was read.
    EXPECT_FALSE(setting.InitialPath.Fixed);
}

TEST_F(SettingFile, StartUpAsksAboutANewerFileAfterReadingIt)
{
    const std::wstring path = ChangedFile([](std::string& bytes) {
        // Besides the higher version the file gets an element that this program does not know. It
        // must be passed over without an error, so that just the question about the version is
        // asked.
        Replace(bytes, "<Version>1.0.8.0</Version>", "<Version>1.0.9.0</Version>");
        Replace(bytes, "</FotivaSetting>", "<Future>1</Future></FotivaSetting>");
    });
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn);
        CScriptedMsg msg;
        msg.m_answer = goOn;
        CSetting setting;
        EXPECT_EQ(LoadSettings(setting, path, msg, m_names.m_menuIds, nullptr), goOn);
        EXPECT_EQ(msg.CountAsked(IDS_CONFIG_ERROR_CANCEL_TO_FIX), 0u);
        EXPECT_EQ(msg.CountAsked(IDS_CONFIG_NEWER_VERSION), 1u);
        EXPECT_EQ(msg.m_askedPath, path);
        // Filter comes late in the file, and its value is there for both answers: the question
        // follows the reading and does not undo it.
        EXPECT_EQ(setting.Filter.Spotlight.Power, 3);
    }
}

TEST_F(SettingFile, AnUnknownNameFailsTheReadWithItsVocabulary)
{
    const std::wstring path =
        ChangedFile([](std::string& bytes) { Replace(bytes, "<ZoomDirection>T<", "<ZoomDirection>Top<"); });
    const CSetting defaults;
    CSetting read;
    CSimpleErr err;
    // An unknown name outside a list breaks the read off, while an out-of-range number is clamped
    // and a bad list item is skipped.
    EXPECT_FALSE(Read(path, read, &err));
    EXPECT_EQ(err.m_id, IDS_UNKNOWN_NAME);
    EXPECT_NE(err.m_text.find(L"Top"), std::wstring::npos) << err.m_text;
    // RAction comes before ZoomDirection and keeps the value from the file; the field with the bad
    // name keeps its default.
    EXPECT_EQ(read.UI.RAction.Drag, DragAction::Zoom);
    EXPECT_EQ(read.UI.ZoomDirection, defaults.UI.ZoomDirection);
}

TEST_F(SettingFile, EveryStoredNumberIsClampedToItsRange)
{
    // Each of these reached code that overflows, divides or loops with it.
    const std::wstring path = ChangedFile([](std::string& bytes) {
        SetValueAfter(bytes, "<System>", "CacheSize", "-5");
        SetValueAfter(bytes, "<System>", "PreloadCount", "-7");
        SetValueAfter(bytes, "<UI>", "MaxHistory", "-7");
        // The first Size below Design belongs to Font, so that is the field checked afterwards.
        SetValueAfter(bytes, "<Design>", "Size", "-2147483648");
        SetValueAfter(bytes, "<InfoTagMargin>", "left", "-2147483648");
        // Too large for a double, so it does not give a finite number, unlike 1e308 below, which
        // is huge but finite. The two are treated differently.
        SetValueAfter(bytes, "<Layout>", "x", "1e999");
        SetValueAfter(bytes, "<Layout>", "y", "1e308");
        // The closing bracket of the mark matters: it keeps CellMargin apart from CellMargin1 in
        // the next edit.
        SetValueAfter(bytes, "<CellMargin>", "cx", "-2147483648");
        SetValueAfter(bytes, "<CellMargin1>", "cy", "2147483647");
        // Read as an unsigned hexadecimal number, this is 4294967295 and not -1, so it has to end
        // at the upper limit of 100000.
        SetValueAfter(bytes, "<Motion>", "ScrollPosDelta", "FFFFFFFF");
        SetValueAfter(bytes, "<Wipe>", "Power", "1000");
        SetValueAfter(bytes, "<Wipe>", "Start", "-100000");
        SetValueAfter(bytes, "<Loupe>", "PosMargin", "2147483647");
        SetValueAfter(bytes, "<Loupe>", "LineWidth", "-1");
        SetValueAfter(bytes, "<Loupe>", "Power", "-100");
        SetValueAfter(bytes, "<ColorBalance>", "R", "nan");
        SetValueAfter(bytes, "<ColorBalance>", "G", "-1e999");
        SetValueAfter(bytes, "<ColorBalance>", "B", "1e9");
        SetValueAfter(bytes, "<Unsharp>", "Amount", "-1e999");
        SetValueAfter(bytes, "<Mosaic>", "GridSize", "0");
        SetValueAfter(bytes, "<Spotlight>", "Min", "300");
        SetValueAfter(bytes, "<Spotlight>", "Power", "99");
    });
    const CSetting defaults;
    CSetting read;
    CSimpleErr err;
    ASSERT_TRUE(Read(path, read, &err)) << err.m_text;
    EXPECT_EQ(read.System.CacheSize, 0);
    EXPECT_EQ(read.System.PreloadCount, -1);
    EXPECT_EQ(read.UI.MaxHistory, 0);
    EXPECT_EQ(read.Design.Font.m_size, -1000);
    EXPECT_EQ(read.Design.InfoTagMargin.left, 0);
    // Infinite values and nan have no nearest end that would make sense, so the field goes back to
    // its default. Finite values are clamped: y and the B of the colour balance both end at 10.
    EXPECT_EQ(read.Layout.ImagePos.x, defaults.Layout.ImagePos.x);
    EXPECT_EQ(read.Layout.ImagePos.y, 10.0);
    EXPECT_EQ(read.Layout.CellMargin.cx, 0);
    EXPECT_EQ(read.Layout.CellMargin1.cy, 10000);
    EXPECT_EQ(read.Motion.ScrollPosDelta, 100000u);
    EXPECT_EQ(read.Motion.Wipe.Power, 16);
    EXPECT_EQ(read.Motion.Wipe.Start, -360);
    EXPECT_EQ(read.Loupe.PosMargin, 10000);
    EXPECT_EQ(read.Loupe.LineWidth, 0);
    EXPECT_EQ(read.Loupe.Power, -8);
    EXPECT_EQ(read.Filter.ColorBalance.R, defaults.Filter.ColorBalance.R);
    EXPECT_EQ(read.Filter.ColorBalance.G, defaults.Filter.ColorBalance.G);
    EXPECT_EQ(read.Filter.ColorBalance.B, 10.0);
    EXPECT_EQ(read.Filter.Unsharp.Amount, defaults.Filter.Unsharp.Amount);
    EXPECT_EQ(read.Filter.Mosaic.GridSize, 1);
    EXPECT_EQ(read.Filter.Spotlight.Min, 255);
    EXPECT_EQ(read.Filter.Spotlight.Power, 16);
    // The clamped cell margin no longer overflows.
    EXPECT_EQ(ClampCellMargin(read.Layout.CellMargin, 2).left, 0);
}

TEST_F(SettingFile, OversizeListsAndPatternsAreClippedWithinADeadline)
{
    // More than the 4096 entries a list may hold, so the clipping itself is tested and not just
    // the reading.
    std::string items;
    for (int i = 0; i < 5000; ++i)
        items += "<Item>p" + std::to_string(i) + "</Item>";
    std::string filters;
    for (int i = 0; i < 5000; ++i)
        filters += "<SearchText><Use>true</Use><Flags>NOT</Flags><Name>n</Name><Text>(a+)+b</Text></SearchText>";
    // Compiled while reading, it took gigabytes.
    const std::string longPattern = "<SearchText><Use>true</Use><Flags>NOT</Flags><Name>long</Name><Text>" +
                                    std::string(200000, 'a') + "</Text></SearchText>";
    const std::wstring path = ChangedFile([&](std::string& bytes) {
        Replace(bytes, "<Items><Item>Z:\\a</Item><Item>Z:\\b</Item></Items>", "<Items>" + items + "</Items>");
        // Raised as well, because with its default limit the list would be cut to 20 items long
        // before it reached the ceiling. The value itself is clamped to 4096.
        SetValueAfter(bytes, "<OpenPathes>", "MaxSize", "100000");
        // The long pattern goes first, so it is among the entries that are kept and can be checked
        // through front().
        Replace(bytes, "<TitleFilters>", "<TitleFilters>" + longPattern + filters);
    });
    CSetting read;
    fvt_test::ExpectWithinProcessorTime(60.0, [&] {
        CSimpleErr err;
        ASSERT_TRUE(Read(path, read, &err)) << err.m_text;
    });
    EXPECT_EQ(read.OpenPathes.MaxSize, 4096u);
    ASSERT_EQ(read.OpenPathes.Items.size(), 4096u);
    EXPECT_EQ(*read.OpenPathes.Items.back(), L"p4095");
    // The long filter and the 4095 that follow it; the others, including the filters that were in
    // the file before, are dropped.
    ASSERT_EQ(read.Load.TitleFilters.size(), 4096u);
    const fvt::CSearchText& first = *read.Load.TitleFilters.front();
    EXPECT_EQ(first.GetName(), L"long");
    // A pattern that is too long is cut to the limit and kept, not refused, so the filter still
    // compiles without an error.
    EXPECT_EQ(first.GetPattern(), std::wstring(fvt::kMaxSearchPatternLength, L'a'));
    EXPECT_FALSE(first.HasErr());
    // The text matches the cut pattern exactly, and NOT turns that into false. An invalid pattern
    // would give false too, which is why the error is checked first.
    EXPECT_FALSE(first.Match(std::wstring(fvt::kMaxSearchPatternLength, L'a')));
}

TEST_F(SettingFile, HostileFilesFailWithTheSystemsErrorWithinADeadline)
{
    // Five million characters before the first bar, followed by a valid name. The first part is
    // unknown, so reading must stop there with an ordinary error.
    const std::string flagsText = std::string(5000000, 'N') + "|NOT";
    // Both cases have to end with an error id that the user can be shown, not with an exception or
    // by running out of time. The padding of the second is white space, which XML allows before a
    // closing tag, and is as long as the ceiling itself; together with the rest of the document
    // the file is too large, and size is the only reason to refuse it.
    const struct
    {
        const char* name;
        std::function<void(std::string&)> edit;
        UINT id;
    } cases[] = {
        // Split at every bar, it made millions of parts.
        {"flags text of megabytes",
         [&](std::string& bytes) { SetValueAfter(bytes, "<SearchFilter>", "Flags", flagsText); }, IDS_UNKNOWN_NAME},
        {"above the size ceiling",
         [](std::string& bytes) { Replace(bytes, "</FotivaSetting>", std::string(kMaxSettingFileBytes, ' ') + "</FotivaSetting>"); },
         IDS_XML_DOCUMENT_TOO_LARGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = ChangedFile(c.edit);
        fvt_test::ExpectWithinProcessorTime(20.0, [&] {
            CSetting read;
            CSimpleErr err;
            // Starts as true, so that the check below fails unless Read returned false.
            bool ok = true;
            ASSERT_NO_THROW(ok = Read(path, read, &err));
            EXPECT_FALSE(ok);
            EXPECT_EQ(err.m_id, c.id) << err.m_text;
        });
    }
}

}  // namespace
