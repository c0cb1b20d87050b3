/*
 * Checks the settings tree under CSetting in memory: what a default-built root holds, what Assign
 * copies or leaves alone, how ClampToRanges mends values, and how accessors and CopyMatchingItems
 * treat their data. The Text overloads turn values of many kinds into strings, so the defaults can
 * be compared as rows of one table and a mismatch reports its field name. The tests build their
 * own objects and pass no state to one another. Some expected values are computed at run time,
 * because folders, the system font and the DPI differ between machines.
 */
#include "resources/Accelerators.h"
#include "resources/CommandIds.h"
#include "settings/Setting.h"

#include "foundation/AppInfo.h"
#include "foundation/Path.h"
#include "uikit/bound_controls/SettingAccessor.h"
#include "settings/Vocabulary.h"
#include "shell/ShellPath.h"
#include "uikit/windows/Dpi.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cmath>
#include <sstream>

namespace {

// Without this overload a bool would be promoted to int and print as 1 or 0 instead of the words
// the table expects.
std::wstring Text(bool value) { return value ? L"true" : L"false"; }
std::wstring Text(int value) { return std::to_wstring(value); }
// DWORD is unsigned long, a type of its own beside int and UINT64. With no exact overload a DWORD
// argument could convert to several of the others equally well, and the call would be ambiguous.
std::wstring Text(DWORD value) { return std::to_wstring(value); }
std::wstring Text(UINT64 value) { return std::to_wstring(value); }
std::wstring Text(const std::wstring& value) { return value; }

std::wstring Text(double value)
{
    // A default stream writes up to six significant digits and drops trailing zeros, so 0.5 gives
    // "0.5" and 1.0 gives "1". std::to_wstring would give "0.500000" and "1.000000", and the
    // expected strings rely on the short form.
    std::wostringstream out;
    out << value;
    return out.str();
}

// The constraint keeps this template to enums. Unconstrained, it would be an exact match for types
// such as LONG and reach EnumToName with something that has no names. For an unscoped enum the
// template still wins over the int overload, since int would need a promotion.
template <class TEnum>
    requires std::is_enum_v<TEnum>
std::wstring Text(TEnum value)
{
    return EnumToName(value);
}

// SIZE holds LONG members, and LONG matches none of the overloads exactly, so each is turned into
// int first. The braces refuse a narrowing conversion, which LONG to int is not here because both
// have 32 bits.
std::wstring Text(const SIZE& size) { return Text(int{size.cx}) + L"x" + Text(int{size.cy}); }

std::wstring Text(const RECT& rect)
{
    return Text(int{rect.left}) + L"," + Text(int{rect.top}) + L"," + Text(int{rect.right}) + L"," +
           Text(int{rect.bottom});
}

// The four edges come first in left, top, right, bottom order, then the horizontal and vertical
// gaps: edges 4, 5, 5, 8 with cx 4 and cy 3 read "4,5,5,8 gaps 4,3".
std::wstring Text(const CMargin& m)
{
    return Text(RECT{m.left, m.top, m.right, m.bottom}) + L" gaps " + Text(int{m.cx}) + L"," + Text(int{m.cy});
}

// The space before the flags is written even when no flag is set. An action without flags
// therefore ends in a blank, which is why the expected strings have two spaces in places such as
// "Command 751  / None 0  / ".
std::wstring Text(const CPushAction& action)
{
    return Text(action.Type) + L" " + Text(DWORD{action.Cmd}) + L" " +
           FormatFlags<fvt::PushActionFlags>(action.Flags);
}

std::wstring Text(const CMouseActionSetting& action)
{
    return Text(action.Click) + L" / " + Text(action.DblClk) + L" / " + Text(action.LongPush) + L" / " +
           Text(action.Drag);
}

// Empty parts keep their separators. A filter in use with ESCAPE_REGEX, no name and no pattern
// gives "[true ESCAPE_REGEX  ]", and one without flags has two spaces after the use value.
std::wstring Text(const fvt::CSearchText& filter)
{
    return L"[" + Text(filter.GetUse()) + L" " + FormatFlags<fvt::SearchTextFlags::Flags>(filter.GetFlags()) + L" " +
           filter.GetName() + L" " + filter.GetPattern() + L"]";
}

// The brackets around each filter are the only separators, and an empty list gives an empty
// string. The pointers are dereferenced unchecked, so the list must hold no null entry.
std::wstring Text(const fvt::CSearchTexts& filters)
{
    std::wstring text;
    for (const fvt::CSearchTextPtr& filter : filters)
        text += Text(*filter);
    return text;
}

// One line of the defaults table. The field name is a borrowed pointer, here always to a string
// literal, while both values are owned strings, so rows may be built from temporaries.
struct CRow
{
    const wchar_t* field;
    std::wstring actual;
    std::wstring expected;
};

// The data folder is only known at run time, so the expected paths are built from it. The local
// string is a copy, which keeps the application-wide info unchanged whatever is appended.
std::wstring DataFolderJoined(const wchar_t* name)
{
    std::wstring folder = GetAppInfo().m_dataFolder;
    return AppendBackslash(folder, name);
}

// The pictures folder is expected in its shell form, not as a drive path, and with a closing
// slash. Both come from the same helpers at run time, so the expectation holds for whichever user
// runs the test.
std::wstring PicturesPath()
{
    std::wstring path = SpecialFolderToShellPath(CSIDL_MYPICTURES, false);
    EnsureTrailingSlash(path);
    return path;
}

// The dot is escaped and the pattern is anchored at the end, so it accepts "a.jpg" but not
// "a.jpg.txt". The table uses it alone, behind "title.*", and once more in a filter that carries
// the NOT flag.
const std::wstring kImageFormats = L"\\.(jpg|jpeg|jpe|jfif|png|gif|tif|tiff|bmp|dib|ico|hdp|wdp)$";

}  // namespace

// A new default or a changed one needs its row here brought in line. The root is const, so nothing
// read below can alter the values being checked.
TEST(Setting, DefaultRootHasTheDefaultsOfEverySection)
{
    const CSetting root;
    const auto& ui = root.UI;
    const auto& play = root.Play;
    const auto& layout = root.Layout;
    const auto& design = root.Design;
    const auto& motion = root.Motion;
    const auto& filter = root.Filter;
    // Each row formats its value at once, so the table holds finished strings. Push actions print
    // their command numbers, which ties those rows to the numbering in CommandIds.h. The scroll
    // bar width is asked from the system for the current DPI, or for 96 when no CDpi object
    // exists. The parsed scroll steps are read with at(), which throws if "D|F" did not split into
    // at least two steps.
    const CRow rows[] = {
        {L"InitialPath.Fixed", Text(root.InitialPath.Fixed), L"false"},
        {L"InitialPath.Path", Text(root.InitialPath.Path), PicturesPath()},
        {L"InitialPath.FolderViewPath", Text(root.InitialPath.FolderViewPath), L""},
        {L"InitialPath.FavoriteViewPath", Text(root.InitialPath.FavoriteViewPath), L""},
        {L"InitialPath.SideViewIndex", Text(root.InitialPath.SideViewIndex), L"0"},
        {L"InitialPath.SortType", Text(root.InitialPath.SortType), L"FNAME"},
        {L"InitialPath.SearchFilter", Text(root.InitialPath.SearchFilter), L"[true ESCAPE_REGEX  ]"},
        {L"MainFrame.FullScreen", Text(root.MainFrame.FullScreen), L"false"},
        {L"MainFrame.Maximized", Text(root.MainFrame.Maximized), L"false"},
        {L"MainFrame.NormalBounds", Text(root.MainFrame.NormalBounds), L"0,0,0,0"},
        {L"MainFrame.IsMenuPinned", Text(root.MainFrame.IsMenuPinned), L"false"},
        {L"MainFrame.IsSidePinned", Text(root.MainFrame.IsSidePinned), L"false"},
        {L"MainFrame.IsScrollPinned", Text(root.MainFrame.IsScrollPinned), L"false"},
        {L"MainFrame.IsPlayPinned", Text(root.MainFrame.IsPlayPinned), L"false"},
        {L"MainFrame.SidePanelWidth", Text(root.MainFrame.SidePanelWidth), L"280"},
        {L"MainFrame.SearchCtrlWidth", Text(root.MainFrame.SearchCtrlWidth), L"180"},
        {L"MainFrame.TopMost", Text(root.MainFrame.TopMost), L"false"},
        {L"MainFrame.TopMostOnFullscreen", Text(root.MainFrame.TopMostOnFullscreen), L"false"},
        {L"System.FavoritePath", Text(root.System.FavoritePath), DataFolderJoined(L"Favorite")},
        {L"System.BookmarkPath", Text(root.System.BookmarkPath), DataFolderJoined(L"Favorite\\Bookmark")},
        {L"System.DatabasePath", Text(root.System.DatabasePath), DataFolderJoined(L"DB")},
        {L"System.SpecialFnameFirst", Text(root.System.SpecialFnameFirst), L"^"},
        {L"System.ThreadCount", Text(root.System.ThreadCount), L"2"},
        {L"System.CacheSize", Text(root.System.CacheSize), L"100"},
        {L"System.PreloadCount", Text(root.System.PreloadCount), L"12"},
        {L"System.ThumbnailSize", Text(root.System.ThumbnailSize), L"320x320"},
        {L"System.ErrImgSize", Text(root.System.ErrImgSize), L"400x400"},
        {L"Load.Flags", Text(root.Load.Flags), L"0"},
        {L"Load.TitleFilters", Text(root.Load.TitleFilters),
         L"[true  title with image extensions title.*" + kImageFormats + L"][true  Image formats " + kImageFormats +
             L"]"},
        {L"Search.KeepText", Text(root.Search.KeepText), L"false"},
        {L"Search.FileFilters", Text(root.Search.FileFilters),
         L"[false  RAW images \\.(crw|cr2|nef|arw|pef|orf)$][false NOT Not image formats " + kImageFormats + L"]"},
        {L"Play.SlideshowTime", Text(play.SlideshowTime), L"1000"},
        {L"Play.AutoSkip", Text(play.AutoSkip), L"false"},
        {L"Play.Loop", Text(play.Loop), L"false"},
        {L"Play.AutoScrollFlags", FormatFlags<fvt::AutoScrollFlags>(play.AutoScrollFlags), L"LoopOnMovie"},
        {L"Play.AutoScrollSpeed", Text(play.AutoScrollSpeed), L"300"},
        {L"Play.AutoScrollTime", Text(play.AutoScrollTime), L"5000"},
        {L"Play.AutoScrollStartTime", Text(play.AutoScrollStartTime), L"1000"},
        {L"Play.AutoScrollTurnTime", Text(play.AutoScrollTurnTime), L"0"},
        {L"Play.AutoScrollEndTime", Text(play.AutoScrollEndTime), L"1000"},
        {L"Play.AutoScrollDirsString", Text(play.AutoScrollDirsString), L"D|F"},
        {L"Play.parsed steps", FormatScrollDirs(play.GetAutoScrollDirs().at(0)) + L"," +
                                   FormatScrollDirs(play.GetAutoScrollDirs().at(1)),
         L"D,F"},
        {L"UI.UIFlags", Text(ui.UIFlags), L"0"},
        {L"UI.EditFlags", Text(ui.EditFlags), L"31"},
        {L"UI.SkipEmptyFolder", Text(ui.SkipEmptyFolder), L"true"},
        {L"UI.MaxRows", Text(ui.MaxRows), L"10"},
        {L"UI.SaveHistory", Text(ui.SaveHistory), L"true"},
        {L"UI.MaxHistory", Text(ui.MaxHistory), L"20"},
        {L"UI.LAction", Text(ui.LAction), L"Command 751  / None 0  / Command 684  / Move"},
        {L"UI.RAction", Text(ui.RAction), L"Menu 0  / None 0  / None 0  / Move"},
        {L"UI.OuterLAction", Text(ui.OuterLAction), L"Command 751 DESELECT_IF / None 0  / None 0  / Select"},
        {L"UI.OuterRAction", Text(ui.OuterRAction), L"Menu 0  / None 0  / None 0  / Select"},
        {L"UI.ZoomDirection", Text(ui.ZoomDirection), L"B"},
        {L"UI.WheelAction", Text(ui.WheelAction), L"LineScroll"},
        {L"UI.CtrlWheelAction", Text(ui.CtrlWheelAction), L"Zoom"},
        {L"UI.AltWheelAction", Text(ui.AltWheelAction), L"PageScroll"},
        {L"UI.ShiftWheelAction", Text(ui.ShiftWheelAction), L"FrameScroll"},
        {L"UI.ContextMenuWheelAction", Text(ui.ContextMenuWheelAction), L"Zoom"},
        {L"UI.LoupeWheelAction", Text(ui.LoupeWheelAction), L"LineScroll"},
        {L"UI.LoupeCtrlWheelAction", Text(ui.LoupeCtrlWheelAction), L"LoupeRate"},
        {L"UI.LoupeAltWheelAction", Text(ui.LoupeAltWheelAction), L"LoupeSize"},
        {L"UI.LoupeShiftWheelAction", Text(ui.LoupeShiftWheelAction), L"FrameScroll"},
        {L"UI.LoupeContextMenuWheelAction", Text(ui.LoupeContextMenuWheelAction), L"LoupeRate"},
        {L"UI.WheelScrollCoolTime", Text(ui.WheelScrollCoolTime), L"500"},
        {L"UI.ReverseDragScroll", Text(ui.ReverseDragScroll), L"false"},
        {L"UI.WheelSense", Text(ui.WheelSense), L"1000"},
        {L"UI.ContextMenuFlags", Text(ui.ContextMenuFlags), L"1"},
        {L"UI.CustomButtonType", Text(ui.CustomButtonType), L"None"},
        {L"UI.DefaultSortType", Text(ui.DefaultSortType), L"FNAME"},
        {L"UI.AutoHideCursorType", Text(ui.AutoHideCursorType), L"Always"},
        {L"UI.AutoHideCursorTime", Text(ui.AutoHideCursorTime), L"2000"},
        {L"Loupe.Flags", FormatFlags<fvt::LoupeFlags>(root.Loupe.Flags), L"InvertPos"},
        {L"Loupe.Rate", Text(root.Loupe.Rate), L"1"},
        {L"Loupe.Shape", Text(root.Loupe.Shape), L"Circle"},
        {L"Loupe.Pos", Text(root.Loupe.Pos), L"Center"},
        {L"Loupe.PosMargin", Text(root.Loupe.PosMargin), L"24"},
        {L"Loupe.Size", Text(root.Loupe.Size), L"300x300"},
        {L"Loupe.LineWidth", Text(root.Loupe.LineWidth), L"10"},
        {L"Loupe.LineColor", Text(root.Loupe.LineColor), L"0"},
        {L"Loupe.Power", Text(root.Loupe.Power), L"0"},
        {L"Design.NoFont", design.NoFont.m_face + L" " + Text(design.NoFont.m_style) + L" " +
                               Text(design.NoFont.m_size),
         L"Arial Black 1 24"},
        {L"Design.ScrollBarWidth", Text(design.ScrollBarWidth),
         Text(GetSystemMetricsForDpi(SM_CXVSCROLL, CDpi::Get() ? CDpi::Get()->m_dpiX : 96, 96))},
        {L"Design.InfoTagTextColor", Text(design.InfoTagTextColor), L"16777215"},
        {L"Design.InfoTagBkType", Text(design.InfoTagBkType), L"DarkGrayVelvet"},
        {L"Design.InfoTagMargin", Text(design.InfoTagMargin), L"4,5,5,8 gaps 4,3"},
        {L"Design.FolderTagMargin", Text(design.FolderTagMargin), L"4,12,5,8 gaps 4,4"},
        {L"Design.BkType", Text(design.BkType), L"NONE"},
        {L"Design.BkPath", Text(design.BkPath), L""},
        {L"Design.BkColor", Text(design.BkColor), L"3289650"},
        {L"Design.FrameType", Text(design.FrameType), L"SHADOW"},
        {L"Design.SelectType", Text(design.SelectType), L"WHITE_LIGHT"},
        {L"Layout.RatioType", Text(layout.RatioType), L"Mean"},
        {L"Layout.Ratio", Text(layout.Ratio), L"1"},
        {L"Layout.CustomRatio", Text(layout.CustomRatio), L"1"},
        {L"Layout.Rows", Text(layout.Rows), L"4"},
        {L"Layout.ZoomedRows", Text(layout.ZoomedRows), L"4"},
        {L"Layout.SingledRows", Text(layout.SingledRows), L"4"},
        {L"Layout.IsOpen", Text(layout.IsOpen), L"false"},
        {L"Layout.FromRight", Text(layout.FromRight), L"false"},
        {L"Layout.RateType", Text(layout.RateType), L"FIT"},
        {L"Layout.Rate", Text(layout.Rate), L"0"},
        {L"Layout.ImagePos", Text(layout.ImagePos.x) + L"," + Text(layout.ImagePos.y), L"0.5,0.5"},
        {L"Layout.Margin", Text(layout.Margin), L"16,16,16,16 gaps 16,16"},
        {L"Layout.Margin0", Text(layout.Margin0), L"0,0,0,0 gaps 0,0"},
        {L"Layout.Margin1", Text(layout.Margin1), L"16,16,16,16 gaps 1,1"},
        {L"Layout.CellMargin", Text(layout.CellMargin), L"7,8,7,7 gaps 16,16"},
        {L"Layout.CellMargin1", Text(layout.CellMargin1), L"0,16,0,16 gaps 1,1"},
        {L"Layout.UseMargin1", Text(layout.UseMargin1), L"true"},
        {L"Layout.UseCellMargin", Text(layout.UseCellMargin), L"false"},
        {L"Layout.UseCellMargin1", Text(layout.UseCellMargin1), L"false"},
        {L"Layout.ShowInfo", Text(layout.ShowInfo), L"false"},
        {L"Layout.ShowScrollBar", Text(layout.ShowScrollBar), L"true"},
        {L"Motion.RefreshRate", Text(motion.RefreshRate), L"60"},
        {L"Motion.UseMultimediaTimer", Text(motion.UseMultimediaTimer), L"true"},
        {L"Motion.DefaultPeriod", Text(motion.DefaultPeriod), L"300"},
        {L"Motion.ScrollPeriod", Text(motion.ScrollPeriod), L"1000"},
        {L"Motion.ScrollPosPeriod", Text(motion.ScrollPosPeriod), L"100"},
        {L"Motion.ScrollPosDelta", Text(motion.ScrollPosDelta), L"120"},
        {L"Motion.PagePeriod", Text(motion.PagePeriod), L"1000"},
        {L"Motion.Transition", Text(motion.Transition), L"Overlap"},
        {L"Motion.Wipe", Text(motion.Wipe.Power) + L" " + Text(motion.Wipe.Step) + L" " + Text(motion.Wipe.Start) +
                             L" " + FormatFlags<WipeFlags>(motion.Wipe.Flags),
         L"7 30 190 InvertOnBack|InvertOnRight"},
        {L"Filter.Flags", Text(filter.Flags), L"0"},
        {L"Filter.ColorBalance", Text(filter.ColorBalance.R) + L" " + Text(filter.ColorBalance.G) + L" " +
                                     Text(filter.ColorBalance.B),
         L"0 0 0"},
        {L"Filter.Level", Text(filter.Level.Min) + L" " + Text(filter.Level.Max), L"0 255"},
        {L"Filter.Unsharp", Text(filter.Unsharp.Radius) + L" " + Text(filter.Unsharp.Amount), L"0.5 1"},
        {L"Filter.Mosaic", Text(filter.Mosaic.Size) + L" " + Text(filter.Mosaic.GridSize), L"4 4"},
        {L"Filter.Spotlight", Text(filter.Spotlight.Radius) + L" " + Text(filter.Spotlight.Min) + L" " +
                                  Text(filter.Spotlight.Power),
         L"300 50 7"},
        {L"OpenPathes", Text(root.OpenPathes.MaxSize) + L" " + Text(root.OpenPathes.SaveContents) + L" " +
                            Text(int(root.OpenPathes.Items.size())),
         L"20 true 0"},
        {L"SearchTexts", Text(root.SearchTexts.MaxSize) + L" " + Text(root.SearchTexts.SaveContents) + L" " +
                             Text(int(root.SearchTexts.Items.size())),
         L"20 true 0"},
    };
    // EXPECT rather than ASSERT lets the loop run on after a mismatch, so one run reports every
    // wrong default.
    for (const CRow& row : rows)
        EXPECT_EQ(row.expected, row.actual) << row.field;
    // The row for this path compares it with a string built by a helper in this test. This line
    // checks the closing slash without that helper.
    EXPECT_TRUE(root.InitialPath.Path.ends_with(L"/"));
}

// The default shortcut keys must be those of the accelerator resource, so the table is loaded a
// second time, independently of the root, and compared as a whole.
TEST(Setting, DefaultShortcutKeysAreTheDefaultKeysTable)
{
    const CSetting root;
    CAccels table;
    table.LoadResource(IDR_DEFAULT_KEYS);
    // Two empty tables could pass the comparison below, for example if the resource did not load
    // for either side. This check rules that out.
    EXPECT_FALSE(root.MainFrame.Accels.empty());
    EXPECT_EQ(table, root.MainFrame.Accels);
}

// Design's fonts come from the system's icon-title font: compare with a font
// taken from it the same way rather than with fixed heights.
TEST(Setting, DefaultFontsAreDerivedFromTheGeneralFont)
{
    const fvt::CDesignSetting design;
    CSimpleFontSetting system;
    system.InitFromSystemFont(1, 0, true);
    EXPECT_EQ(system.m_face, design.Font.m_face);
    EXPECT_EQ(system.m_size, design.Font.m_size);
    // MulDiv rounds to the nearest integer where plain division would cut off. For a size of 12
    // the dialog font is 10.4, so 10, and the tag font is 13.6, so 14 and not 13.
    EXPECT_EQ(::MulDiv(design.Font.m_size, 13, 15), design.DlgFont.m_size);
    EXPECT_EQ(::MulDiv(design.Font.m_size, 17, 15), design.TagFont.m_size);
    // The error font has a fixed size and does not scale with the system font, unlike the two
    // sizes above.
    EXPECT_EQ(16, design.ErrFont.m_size);
    EXPECT_EQ(DWORD{FontStyle::BOLD}, design.ErrFont.m_style);

    // The parents form a tree: Font at the root, DlgFont and TagFont below it, NoFont and ErrFont
    // below TagFont. The links are addresses of members in the same design object, so they are
    // valid only as long as that object stays where it is.
    EXPECT_EQ(nullptr, design.Font.m_parent);
    EXPECT_EQ(&design.Font, design.DlgFont.m_parent);
    EXPECT_EQ(&design.Font, design.TagFont.m_parent);
    EXPECT_EQ(&design.TagFont, design.NoFont.m_parent);
    EXPECT_EQ(&design.TagFont, design.ErrFont.m_parent);
    // A font without a custom face can follow its parent: DlgFont is false here, and a later test
    // shows its GetFace returning the face of Font.
    EXPECT_FALSE(design.Font.m_useCustomFace);
    EXPECT_FALSE(design.DlgFont.m_useCustomFace);
    EXPECT_TRUE(design.TagFont.m_useCustomFace);
    EXPECT_TRUE(design.NoFont.m_useCustomFace);
    EXPECT_FALSE(design.ErrFont.m_useCustomFace);
}

// Assign is not a plain copy: the random seed and the search filter belong to the target and must
// survive. The other fields touched here stand for their sections, at least one from each section
// that is set up.
TEST(Setting, AssignKeepsSeedAndSearchFilterAndCopiesTheRest)
{
    CSetting source;
    CSetting target;
    // The two roots get different seeds, 11 and 22, so the value found afterwards tells which side
    // it came from.
    source.InitialPath.RandomSortSeed = 11;
    source.InitialPath.SearchFilter.SetPattern(L"abc");
    source.InitialPath.Path = L"C:\\start";
    source.InitialPath.SortType = fvt::SortType::RANDOM;
    target.InitialPath.RandomSortSeed = 22;
    // The setter is used rather than the string field because it has to bring both the string and
    // the parsed steps up to date. Both are compared after the copy.
    source.Play.SetAutoScrollDirs(L"R|L");
    source.UI.RAction.DblClk = {fvt::PushActionType::Command, ID_RATE_FIT, fvt::PushActionFlags::DESELECT_IF};
    source.Layout.Rows = 7;
    source.Motion.Wipe.Step = 45;
    source.Filter.Spotlight.Radius = 12;
    source.Design.BkPath = L"back.png";
    source.OpenPathes.Items.push_back(std::make_shared<std::wstring>(L"C:\\a"));
    source.OpenPathes.MaxSize = 5;

    target.Assign(source);

    EXPECT_EQ(22u, target.InitialPath.RandomSortSeed);
    // The target never had a pattern set, so an empty one shows that "abc" did not come across.
    EXPECT_EQ(L"", target.InitialPath.SearchFilter.GetPattern());
    EXPECT_EQ(L"C:\\start", target.InitialPath.Path);
    EXPECT_EQ(fvt::SortType::RANDOM, target.InitialPath.SortType);
    EXPECT_EQ(L"R|L", target.Play.AutoScrollDirsString);
    EXPECT_EQ(source.Play.GetAutoScrollDirs(), target.Play.GetAutoScrollDirs());
    EXPECT_EQ(source.UI.RAction, target.UI.RAction);
    EXPECT_EQ(7, target.Layout.Rows);
    EXPECT_EQ(45, target.Motion.Wipe.Step);
    EXPECT_EQ(12, target.Filter.Spotlight.Radius);
    EXPECT_EQ(L"back.png", target.Design.BkPath);
    // This must be an ASSERT, since calling front() on an empty list is undefined behaviour.
    ASSERT_EQ(1u, target.OpenPathes.Items.size());
    // Comparing shared pointers compares addresses, not text. The copied history therefore refers
    // to the same string objects as the source, in contrast to the filters and shortcut keys,
    // which the next test expects to be separate.
    EXPECT_EQ(source.OpenPathes.Items.front(), target.OpenPathes.Items.front());
    EXPECT_EQ(5u, target.OpenPathes.MaxSize);
}

// The settings dialog edits a copy; Cancel must leave the current root as
// it was, so the copy shares neither filters nor shortcut keys with it.
TEST(Setting, AssignedCopySharesNoEditableRecords)
{
    CSetting current;
    CSetting working;
    working.Assign(current);

    // The test reads element 0 next, so an empty list has to end it here.
    ASSERT_FALSE(working.Load.TitleFilters.empty());
    // These are pointers, so this line asks for distinct filter objects. The edits that follow
    // then confirm it by value.
    EXPECT_NE(current.Load.TitleFilters[0], working.Load.TitleFilters[0]);
    working.Load.TitleFilters[0]->SetPattern(L"changed");
    // The second file filter is off by default, so turning it on in the copy would show up in the
    // current root if the object were shared.
    working.Search.FileFilters[1]->SetUse(true);
    EXPECT_NE(L"changed", current.Load.TitleFilters[0]->GetPattern());
    EXPECT_FALSE(current.Search.FileFilters[1]->GetUse());

    ASSERT_FALSE(working.MainFrame.Accels.empty());
    EXPECT_NE(current.MainFrame.Accels[0], working.MainFrame.Accels[0]);
    const WORD key = current.MainFrame.Accels[0]->key;
    // The sum is an int and is cast back to WORD. Even if 0xFFFF wraps round to 0, the new key
    // differs from the old one, so a shared record would be noticed.
    working.MainFrame.Accels[0]->key = static_cast<WORD>(key + 1);
    EXPECT_EQ(key, current.MainFrame.Accels[0]->key);
}

// Parent links point into the design that owns them. If Assign copied them as they are, the
// target's fonts would follow the source and dangle once it was destroyed.
TEST(Setting, DesignAssignmentKeepsTheTargetsParentLinks)
{
    fvt::CDesignSetting source;
    fvt::CDesignSetting target;
    source.Font.m_face = L"Source Face";
    target.Assign(source);
    EXPECT_EQ(&target.Font, target.DlgFont.m_parent);
    EXPECT_EQ(&target.TagFont, target.ErrFont.m_parent);
    // Only Font was given a face. DlgFont has none of its own, so the name arrives through the
    // parent link, and here that is the copied Font of the target.
    EXPECT_EQ(L"Source Face", target.DlgFont.GetFace());

    // Changing the target after the copy shows which parent is followed: the target's dialog font
    // changes and the source's does not.
    target.Font.m_face = L"Target Face";
    EXPECT_EQ(L"Target Face", target.DlgFont.GetFace());
    EXPECT_EQ(L"Source Face", source.DlgFont.GetFace());
}

// A hand-edited file may hold anything; what later code divides by must
// come out inside its range.
TEST(Setting, ClampToRangesMendsValuesThatAreDividedBy)
{
    CSetting root;
    root.Motion.RefreshRate = 0;
    root.Motion.PagePeriod = 0;
    root.Play.SlideshowTime = 0;
    root.Play.AutoScrollTime = 0;
    root.Layout.Rows = 0;
    root.Layout.ZoomedRows = -3;
    root.Layout.Ratio = 0;
    // NaN makes every ordered comparison false, so a bare "less than the minimum" test would let
    // it through. The later check for a value above 0 is false for NaN as well and would catch
    // that.
    root.Layout.CustomRatio = std::nan("");
    root.Layout.Rate = -1;
    root.System.ThreadCount = 0;
    root.System.ThumbnailSize = {0, -1};
    root.UI.MaxRows = 0;
    root.Loupe.Rate = 0;
    root.Filter.Mosaic.Size = 0;
    root.Filter.Level.Max = 300;
    root.Motion.Wipe.Step = 0;
    // This value is already in range and must come out as it went in, which shows that clamping
    // does not simply reset fields.
    root.Layout.SingledRows = 6;

    root.ClampToRanges();

    EXPECT_EQ(1, root.Motion.RefreshRate);
    EXPECT_EQ(1u, root.Motion.PagePeriod);
    EXPECT_EQ(1u, root.Play.SlideshowTime);
    EXPECT_EQ(1u, root.Play.AutoScrollTime);
    EXPECT_EQ(1, root.Layout.Rows);
    EXPECT_EQ(1, root.Layout.ZoomedRows);
    // For the ratios and the loupe rate the test asks only for a positive result, leaving the
    // exact lower limit free to change.
    EXPECT_GT(root.Layout.Ratio, 0);
    EXPECT_GT(root.Layout.CustomRatio, 0);
    // Rate is the exception among the mended values: its lower limit is 0, which is also its
    // default, so -1 becomes 0 and not 1.
    EXPECT_EQ(0, root.Layout.Rate);
    EXPECT_EQ(1, root.System.ThreadCount);
    EXPECT_EQ(1, root.System.ThumbnailSize.cx);
    EXPECT_EQ(1, root.System.ThumbnailSize.cy);
    EXPECT_EQ(1, root.UI.MaxRows);
    EXPECT_GT(root.Loupe.Rate, 0);
    EXPECT_EQ(1, root.Filter.Mosaic.Size);
    // The upper limit is enforced too: 300 comes down to 255.
    EXPECT_EQ(255, root.Filter.Level.Max);
    EXPECT_EQ(1, root.Motion.Wipe.Step);
    EXPECT_EQ(6, root.Layout.SingledRows);
    // This looks at a newly built root, not at the clamped one: the default "D|F" must parse into
    // exactly two steps.
    EXPECT_EQ(2u, CSetting().Play.GetAutoScrollDirs().size());
}

TEST(Setting, StartPathConvertsShellLocations)
{
    CInitialPathSetting path;
    path.Path = L"C:\\pictures\\";
    // An ordinary path comes back unchanged, including its closing backslash.
    EXPECT_EQ(L"C:\\pictures\\", path.GetStartPath());

    wchar_t windows[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetWindowsDirectoryW(windows, MAX_PATH));
    path.Path = SpecialFolderToShellPath(CSIDL_WINDOWS, false);
    // The conversion is only exercised if the path really is in shell form, which starts with
    // "::". Otherwise the last check could pass without converting anything.
    ASSERT_TRUE(path.Path.starts_with(L"::"));
    // Case is ignored because the two ways of asking for the Windows folder may spell it
    // differently.
    EXPECT_TRUE(IsSamePathNoCase(windows, path.GetStartPath())) << path.GetStartPath();
}

TEST(Setting, UISettingEditFlagsAndLongPushCommands)
{
    fvt::CUISetting ui;
    ui.EditFlags = fvt::EditFlags::CanDragDropEdit;
    // HasEditFlags asks whether all the given bits are set, not just one. No bits at all is
    // therefore always true, and the pair further down fails because only one of its two bits is
    // present.
    EXPECT_TRUE(ui.HasEditFlags(0));
    EXPECT_TRUE(ui.HasEditFlags(fvt::EditFlags::CanDragDropEdit));
    EXPECT_FALSE(ui.HasEditFlags(fvt::EditFlags::CanEditCommand));
    EXPECT_FALSE(ui.HasEditFlags(fvt::EditFlags::CanDragDropEdit | fvt::EditFlags::CanEditCommand));

    EXPECT_EQ(ID_RATE_FIT, DefaultPushCommand(LongPushAction::Fit).Cmd);
    EXPECT_EQ(ID_RATE_FULL, DefaultPushCommand(LongPushAction::Full).Cmd);
    EXPECT_EQ(ID_RATE_1_1, DefaultPushCommand(LongPushAction::Original).Cmd);
    // A value of 3 yields the same command as Original, so a number cast from outside still gets a
    // usable command.
    EXPECT_EQ(ID_RATE_1_1, DefaultPushCommand(static_cast<LongPushAction>(3)).Cmd);
    EXPECT_EQ(fvt::PushActionType::Command, DefaultPushCommand(LongPushAction::Fit).Type);
    EXPECT_EQ(0u, DefaultPushCommand(LongPushAction::Fit).Flags);
}

// Accessors do no range checking. A refresh rate of 0 stays 0 here, though ClampToRanges would
// make it 1, so whoever stores through them must clamp separately.
TEST(Setting, AccessorsStoreExactlyWhatTheyAreGiven)
{
    CSetting root;
    constexpr auto refreshRate = FieldAccessor<&fvt::CMotionSetting::RefreshRate>();
    refreshRate.set(root.Motion, 0);
    EXPECT_EQ(0, refreshRate.get(root.Motion));

    constexpr auto sortType = FieldAccessor<&fvt::CUISetting::DefaultSortType>();
    // The accessor takes a plain integer and stores it as the enum: 10 becomes RANDOM.
    sortType.set(root.UI, 10);
    EXPECT_EQ(fvt::SortType::RANDOM, root.UI.DefaultSortType);

    constexpr auto flags = FieldAccessor<&CPlaySetting::AutoScrollFlags>();
    root.Play.AutoScrollFlags = 1;
    // Only the named bit may change: starting at 1, setting LoopOnMovie gives 5, and clearing it
    // gives 1 again.
    SetFlagBits(flags, root.Play, fvt::AutoScrollFlags::LoopOnMovie, true);
    EXPECT_EQ(5u, root.Play.AutoScrollFlags);
    EXPECT_TRUE(GetFlagBits(flags, root.Play, fvt::AutoScrollFlags::LoopOnMovie));
    SetFlagBits(flags, root.Play, fvt::AutoScrollFlags::LoopOnMovie, false);
    EXPECT_EQ(1u, root.Play.AutoScrollFlags);

    constexpr auto mode = MethodAccessor<CPlaySetting, DWORD, &CPlaySetting::GetAutoScrollMode,
                                         &CPlaySetting::SetAutoScrollMode>();
    root.Play.AutoScrollFlags = 5;
    // The mode shares its DWORD with the flag bits. Storing mode 2 into 5 replaces the 1 and keeps
    // the 4, which gives 6.
    mode.set(root.Play, 2);
    EXPECT_EQ(6u, root.Play.AutoScrollFlags);

    constexpr auto use =
        MethodAccessor<fvt::CSearchText, bool, &fvt::CSearchText::GetUse, &fvt::CSearchText::SetUse>();
    // MethodAccessor goes through a getter and setter pair instead of a field. The first title
    // filter is in use by default, so reading false proves that the setter ran.
    use.set(*root.Load.TitleFilters[0], false);
    EXPECT_FALSE(use.get(*root.Load.TitleFilters[0]));
}

TEST(Setting, CopyMatchingItemsSharesTheAcceptedItems)
{
    const std::vector<std::shared_ptr<std::wstring>> source{std::make_shared<std::wstring>(L"a.jpg"),
                                                            std::make_shared<std::wstring>(L"b.txt")};
    std::vector<std::shared_ptr<std::wstring>> target{std::make_shared<std::wstring>(L"old")};
    // An empty predicate accepts everything. The old entry is gone afterwards, and the equal
    // vectors mean equal pointers, so the items are shared and not cloned.
    CopyMatchingItems<std::wstring>(target, source, {});
    EXPECT_EQ(source, target);

    CopyMatchingItems<std::wstring>(target, source, [](const std::wstring& name) { return name.ends_with(L".txt"); });
    ASSERT_EQ(1u, target.size());
    EXPECT_EQ(source[1], target[0]);

    // When nothing matches, the target ends up empty instead of keeping its former items.
    CopyMatchingItems<std::wstring>(target, source, [](const std::wstring&) { return false; });
    EXPECT_TRUE(target.empty());
}
