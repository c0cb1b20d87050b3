/*
 * Drives an address bar alone in a test parent window and checks its layout, its path and search
 * boxes, the lists they store, the history buttons and the picture resources. A recording router
 * takes the place of the command table and a counter that of the clock. A test sends window
 * messages or fires a document event, then compares what the router recorded, what the controls
 * show and what the settings hold. The view clock moves only when a test raises m_now, and the
 * search delay is then acted on by a timer message sent by hand.
 */
#include "app/AddressBar.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"

#include "app/CommandRouter.h"
#include "document/Doc.h"
#include "document/Navi.h"
#include "document/NaviHistory.h"
#include "imaging/IconImg.h"
#include "settings/CurrentSetting.h"
#include "settings/SearchText.h"
#include "settings/Setting.h"
#include "shell/LocationParser.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "uikit/drawing/ResourceImage.h"
#include "view/ViewClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the bar asked of the command table.
class CSearchRecordingRouter : public fvt::ICommandRouter, public fvt::IAddressCommands
{
public:
    // One recorded search request. The source is kept as a bare address for comparison and is
    // never dereferenced.
    struct CSearch
    {
        std::wstring text;
        bool push = false;
        void* source = nullptr;
    };

    bool RunSlot(size_t slot) override
    {
        m_slots.push_back(slot);
        return true;
    }
    // The map's operator[] inserts false for a slot not yet set, so a command counts as
    // unavailable until a test enables it.
    bool ProbeSlot(size_t slot) override { return m_probes[slot]; }
    bool Route(UINT) override { return false; }
    bool Probe(UINT) override { return false; }
    void RunSlotCapturing(size_t, CSimpleErr&) override {}
    void SetDropData(IDataObject*) override {}
    fvt::IAddressCommands* GetAddressCommands() override { return this; }
    // The text is copied into a std::wstring, so pathText must not be null.
    void RunAddressOpen(const wchar_t* pathText) override { m_opened.push_back(pathText); }
    void RunSearchFilter(const wchar_t* text, bool push, void* source) override
    {
        m_searches.push_back({text, push, source});
    }

    std::vector<size_t> m_slots;
    std::map<size_t, bool> m_probes;
    std::vector<std::wstring> m_opened;
    std::vector<CSearch> m_searches;
};

// Copies the entries in stored order, which the tests expect to be newest first.
std::vector<std::wstring> Texts(const CMruStrings& list)
{
    std::vector<std::wstring> texts;
    for (const auto& item : list.Items)
        texts.push_back(*item);
    return texts;
}

// Returns at most 255 characters, since the buffer also holds the terminator; longer text is cut.
std::wstring WindowTextOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The child's window rectangle in its parent's client coordinates. The RECT is mapped as two
// points, its top left and bottom right corners.
RECT ChildRect(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// A key-down as the keyboard sends it: repeat count 1, the previous state
// bit set for an auto-repeat.
LPARAM KeyData(bool repeat)
{
    return repeat ? static_cast<LPARAM>(0x40000001) : 1;
}

// The bar alone in a shown test parent, with its own settings, document,
// history, router and clock.
class AddressBar : public ::testing::Test
{
protected:
    // The router and the clock are in place before the bar is created, so its creation and first
    // layout already run against them.
    void SetUp() override
    {
        fvt::ICommandRouter::Instance = &m_router;
        fvt::SetViewClock([this] { return m_now; });
        m_parent.ShowOnTop();
        m_bar.emplace(m_doc, m_history);
        ASSERT_TRUE(m_bar->Create(m_parent.Handle()));
        ResizeBar(600);
    }
    // The bar goes first, while the router and the clock it may call are still installed. The
    // clock's lambda captures this fixture and must not outlast it, so the system clocks are
    // restored here.
    void TearDown() override
    {
        m_bar.reset();
        fvt::SetViewClock({});
        fvt::ICommandRouter::Instance = nullptr;
    }

    fvt::CAddressBar& Bar() { return *m_bar; }
    HWND PathEdit() { return Bar().GetPathCombo().m_edit.m_hWnd; }
    HWND SearchEdit() { return Bar().GetSearchCombo().m_edit.m_hWnd; }
    // The client height of the path box, the measure from which the layout test derives the cell
    // and button sizes.
    int BoxHeight()
    {
        RECT client{};
        Bar().GetPathCombo().GetClientRect(&client);
        return Height(client);
    }

    void ResizeBar(int width)
    {
        // The height of 40 is only a request: the layout test expects the bar to end up at the box
        // height plus 10.
        Bar().SetWindowPos(nullptr, 0, 0, width, 40, SWP_NOZORDER | SWP_NOACTIVATE);
        fvt_test::PumpMessages();
    }

    // Announces a listing through the document's target listeners. A filter is attached only for a
    // non-empty pattern, and origin names the control that caused the listing, null for none.
    void ReportListing(const std::wstring& path, const std::wstring& pattern = {}, void* origin = nullptr)
    {
        fvt::CDocChangeEvent event;
        event.m_navi = std::make_shared<fvt::CNavi>();
        event.m_navi->m_path = path;
        if (!pattern.empty())
            event.m_navi->m_searchFilter = std::make_shared<fvt::CSearchText>(true, 0, L"", pattern);
        event.m_origin = origin;
        m_doc.GetTargetListeners().Fire(&m_doc, &event);
    }

    // Types the character into the search box at the clock's time.
    void TypeSearch(wchar_t character)
    {
        SendMessageW(SearchEdit(), WM_CHAR, character, 1);
    }

    // Replaces the edit's text key by key, as typing does (a text set
    // directly tells the combo nothing).
    static void Type(HWND edit, const std::wstring& text)
    {
        // Selecting everything and sending a backspace empties the box through the edit's own
        // input handling, after which each character arrives as a separate change.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, WM_CHAR, VK_BACK, 1);
        for (const wchar_t character : text)
            SendMessageW(edit, WM_CHAR, character, 1);
    }

    // The bar's timer ticks once at the clock's time.
    void Tick() { Bar().SendMessageW(WM_TIMER, Bar().GetTimerId(), 0); }

    // No message loop translates keys here, so the key-down and the character it would produce are
    // both sent, with the same repeat flag.
    void PressEnter(HWND edit, bool repeat = false)
    {
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, KeyData(repeat));
        SendMessageW(edit, WM_CHAR, L'\r', KeyData(repeat));
    }

    CSetting m_setting;
    // Members are destroyed in reverse order: the bar goes before its parent window, document and
    // history, and this scope before the settings it refers to.
    CCurrentSettingScope m_scope{m_setting};
    CSearchRecordingRouter m_router;
    // The starting time in milliseconds, from which the due times in the typing test are counted.
    DWORD m_now = 1000;
    fvt::CDoc m_doc;
    fvt::CNaviHistory m_history;
    fvt_test::CHiddenWindow m_parent{{}, {40, 40, 700, 200}};
    std::optional<fvt::CAddressBar> m_bar;
};

}  // namespace

// The bar may be made after the frame shows: the keys stay where they are.
TEST_F(AddressBar, ABarMadeLeavesTheKeysWhereTheyAre)
{
    // The fixture's bar is dropped and a second one made while the parent holds the focus, which
    // creation must not take.
    m_bar.reset();
    ::SetFocus(m_parent.Handle());
    m_bar.emplace(m_doc, m_history);
    ASSERT_TRUE(m_bar->Create(m_parent.Handle()));
    EXPECT_EQ(::GetFocus(), m_parent.Handle());
}

TEST_F(AddressBar, TheChildrenFollowTheWidthDownToTheBoxesMinimum)
{
    const int h = BoxHeight();
    ASSERT_GT(h, 0);
    // Integer division cuts the cell: a box height of 20 gives 22, a height of 21 gives 23.
    const int cell = h * 11 / 10;
    const int search = m_setting.MainFrame.SearchCtrlWidth;
    // At base the path box has no room left: from base + 10 down it is at its minimum.
    const int base = 8 + 3 * cell + 20 + search;
    for (const int width : {700, 500, base + 11, base + 10, base + 9, base - 40, 60}) {
        SCOPED_TRACE(width);
        ResizeBar(width);
        // The fixed parts take 28 pixels and three cells. With a box height of 20 and a search
        // width of 200, the cell is 22 and base is 294. At width 305, 211 pixels are available:
        // the path box gets 11 and the search box keeps 200.
        const int available = width - 8 - 3 * cell - 20;
        const int path = std::max(available - search, 10);
        // Once the path box is down to 10, the search box gives way. In the same example, width
        // 303 leaves 209 pixels, so the path box stays at 10 and the search box shrinks to 199.
        // Below that both stop at 10, however narrow the bar is.
        const int searchShown = available - search < 10 ? std::max(available - 10, 10) : search;
        RECT client{};
        Bar().GetClientRect(&client);
        EXPECT_EQ(Width(client), width);
        EXPECT_EQ(Height(client), h + 10);
        const RECT pathRect = ChildRect(Bar().GetPathCombo());
        const RECT searchRect = ChildRect(Bar().GetSearchCombo());
        const RECT menu = ChildRect(Bar().GetButton(ID_SEARCH_MENU));
        EXPECT_EQ(pathRect.left, 4 + 2 * (cell + 5));
        EXPECT_EQ(pathRect.top, 3);
        EXPECT_EQ(Width(pathRect), path);
        EXPECT_EQ(searchRect.left, pathRect.right + 5);
        EXPECT_EQ(Width(searchRect), searchShown);
        // The buttons reach 2 pixels beyond their cell on each side. That gives the 2 taken off
        // the gap here, the 4 added to width and height below, and a top of 1 where the boxes have
        // 3.
        EXPECT_EQ(menu.left, searchRect.right + 5 - 2);
        for (const UINT id : {ID_BACK, ID_FORWARD, ID_SEARCH_MENU}) {
            const RECT button = ChildRect(Bar().GetButton(id));
            EXPECT_EQ(Width(button), cell + 4) << id;
            EXPECT_EQ(Height(button), h + 4) << id;
            EXPECT_EQ(button.top, 1) << id;
        }
    }
}

TEST_F(AddressBar, TheSplitterMovesTheBorderAndStoresTheSearchWidth)
{
    const RECT path = ChildRect(Bar().GetPathCombo());
    const RECT search = ChildRect(Bar().GetSearchCombo());
    // A point in the 5-pixel gap between the two boxes, which serves as the splitter.
    const POINT start{path.right + 2, path.top + 4};
    ASSERT_TRUE(Bar().HitSplitter(start));
    // A RECT's right edge is exclusive, so right - 1 is the path box's last column and search.left
    // the search box's first. Neither belongs to the splitter.
    EXPECT_FALSE(Bar().HitSplitter({path.right - 1, start.y}));
    EXPECT_FALSE(Bar().HitSplitter({search.left, start.y}));

    Bar().SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    ASSERT_EQ(GetCapture(), Bar().m_hWnd);
    // Dragging 30 pixels to the left moves the border by as much: the search box gains what the
    // path box loses. The setting follows during the drag, before the button is released.
    Bar().SendMessageW(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x - 30, start.y));
    EXPECT_EQ(Width(ChildRect(Bar().GetSearchCombo())), Width(search) + 30);
    EXPECT_EQ(m_setting.MainFrame.SearchCtrlWidth, Width(search) + 30);
    EXPECT_EQ(ChildRect(Bar().GetPathCombo()).right, path.right - 30);
    // Far to the right the search box stops at its minimum.
    Bar().SendMessageW(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x + 2000, start.y));
    EXPECT_EQ(Width(ChildRect(Bar().GetSearchCombo())), 10);
    EXPECT_EQ(m_setting.MainFrame.SearchCtrlWidth, 10);
    // Releasing the button has to give up the mouse capture taken at the press.
    Bar().SendMessageW(WM_LBUTTONUP, 0, MAKELPARAM(start.x + 2000, start.y));
    EXPECT_EQ(GetCapture(), nullptr);
    // The next layout keeps the stored width.
    ResizeBar(650);
    EXPECT_EQ(Width(ChildRect(Bar().GetSearchCombo())), 10);
}

TEST_F(AddressBar, ApplyingTheSettingsResizesTheSearchBoxAndAddsTheKeysOnce)
{
    std::vector<CIsInputKey*> keys;
    m_setting.MainFrame.SearchCtrlWidth = 120;
    Bar().ApplySetting(keys);
    // The second call has to find the bar already listed and leave the list at one entry.
    Bar().ApplySetting(keys);
    ASSERT_EQ(keys.size(), 1u);
    // The list holds interface pointers, so the bar is converted to that base before the addresses
    // are compared.
    EXPECT_EQ(keys[0], static_cast<CIsInputKey*>(&Bar()));
    EXPECT_TRUE(keys[0]->IsOwnWindow(SearchEdit()));
    EXPECT_FALSE(keys[0]->IsOwnWindow(m_parent.Handle()));
    EXPECT_EQ(Width(ChildRect(Bar().GetSearchCombo())), 120);
    // The distance of 3 is the gap of 5 less the 2 pixels by which the button reaches into it.
    EXPECT_EQ(ChildRect(Bar().GetButton(ID_SEARCH_MENU)).left, ChildRect(Bar().GetSearchCombo()).right + 3);
}

TEST_F(AddressBar, TheButtonsKeepTheirSizeAfterASentDpiChange)
{
    std::vector<RECT> before;
    for (const UINT id : {ID_BACK, ID_FORWARD, ID_SEARCH_MENU})
        before.push_back(ChildRect(Bar().GetButton(id)));
    RECT suggested{0, 0, 900, 60};
    // Sent to the bar directly, with 144 dpi and a suggested rectangle wider than the bar; neither
    // may alter the button sizes.
    Bar().SendMessageW(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    fvt_test::PumpMessages();
    size_t index = 0;
    for (const UINT id : {ID_BACK, ID_FORWARD, ID_SEARCH_MENU}) {
        const RECT after = ChildRect(Bar().GetButton(id));
        EXPECT_EQ(Width(after), Width(before[index])) << id;
        EXPECT_EQ(Height(after), Height(before[index])) << id;
        ++index;
    }
}

TEST_F(AddressBar, AListingShowsItsPathAndOnlyListingsEnterTheHistory)
{
    // An event without a navigation is no listing and must leave the stored paths empty.
    fvt::CDocChangeEvent noNavi;
    m_doc.GetTargetListeners().Fire(&m_doc, &noNavi);
    EXPECT_TRUE(m_setting.OpenPathes.Items.empty());

    // One listing more than the list keeps: after 21 reports 20 entries remain, and Folder1, the
    // oldest, has dropped out.
    for (int i = 1; i <= 21; ++i)
        ReportListing(L"C:\\Folder" + std::to_wstring(i));
    EXPECT_EQ(Bar().GetPathText(), L"C:\\Folder21");
    EXPECT_EQ(WindowTextOf(Bar().GetPathCombo()), L"C:\\Folder21");
    std::vector<std::wstring> texts = Texts(m_setting.OpenPathes);
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts.front(), L"C:\\Folder21");
    EXPECT_EQ(texts.back(), L"C:\\Folder2");
    EXPECT_EQ(Bar().GetPathCombo().GetCount(), 20);

    // Folder5 is still in the list, so it moves to the front instead of being added again and the
    // count stays at 20.
    ReportListing(L"C:\\Folder5");
    texts = Texts(m_setting.OpenPathes);
    EXPECT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts.front(), L"C:\\Folder5");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"C:\\Folder5"), 1);
    EXPECT_TRUE(m_router.m_opened.empty());
}

TEST_F(AddressBar, AShellLocationIsShownAndRememberedByItsPath)
{
    const fvt_test::CTempDir dir;
    const std::wstring folder = dir.Path().wstring();
    CItemIDList computer;
    computer.SetComputer();
    const std::wstring computerText = IDListToShellPath(computer, kShgdnInFolderParsing);
    // Each case pairs the location as the document reports it with the text expected in the box
    // and at the head of the stored list. The first reports a real directory in the shell's
    // parsing form and expects its plain path.
    const struct {
        std::wstring listed;
        std::wstring shown;
    } cases[] = {
        {IDListToShellPath(ParseShellPath(folder), kShgdnInFolderParsing), folder},
        {computerText, computerText},  // a virtual folder has no path
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        ReportListing(c.listed);
        EXPECT_EQ(Bar().GetPathText(), c.shown);
        EXPECT_EQ(WindowTextOf(Bar().GetPathCombo()), c.shown);
        EXPECT_EQ(Texts(m_setting.OpenPathes).front(), c.shown);
    }
}

TEST_F(AddressBar, APickedEntryOrAnEnteredTextOpensOnce)
{
    // Afterwards the newest listing is first in the box: index 0 is the current path and index 1
    // the older one.
    ReportListing(L"C:\\Older");
    ReportListing(L"C:\\Current");
    auto& combo = Bar().GetPathCombo();

    // Picking the current path opens nothing; picking another opens it.
    for (const int index : {0, 1}) {
        combo.SetCurSel(index);
        // Setting the selection by message does not notify the parent, so the notification a
        // user's pick would cause is sent by hand.
        Bar().SendMessageW(WM_COMMAND, MAKEWPARAM(fvt::CAddressBar::kPathId, CBN_SELENDOK),
                           reinterpret_cast<LPARAM>(combo.m_hWnd));
        fvt_test::PumpMessages();
    }
    ASSERT_EQ(m_router.m_opened, std::vector<std::wstring>{L"C:\\Older"});

    // The blanks around the text have to be trimmed before it reaches the router.
    Type(PathEdit(), L"  D:\\Typed  ");
    PressEnter(PathEdit(), true);
    EXPECT_EQ(m_router.m_opened.size(), 1u) << "a held Enter opens nothing more";
    PressEnter(PathEdit());
    ASSERT_EQ(m_router.m_opened.size(), 2u);
    EXPECT_EQ(m_router.m_opened.back(), L"D:\\Typed");
    // Only the listing puts it into the history.
    EXPECT_EQ(Texts(m_setting.OpenPathes), (std::vector<std::wstring>{L"C:\\Current", L"C:\\Older"}));
}

TEST_F(AddressBar, LeavingThePathBoxRestoresThePath)
{
    ReportListing(L"C:\\Current");
    // The box needs the focus first, because it is losing it that puts the listed path back.
    SetFocus(PathEdit());
    Type(PathEdit(), L"C:\\Elsewhere");
    SetFocus(SearchEdit());
    fvt_test::PumpMessages();
    EXPECT_EQ(WindowTextOf(Bar().GetPathCombo()), L"C:\\Current");
    EXPECT_TRUE(m_router.m_opened.empty());
}

TEST_F(AddressBar, TypingRunsOneSearchAfterThePause)
{
    for (const wchar_t key : {L'a', L'b', L'c'}) {
        TypeSearch(key);
        // Keys arrive at 1000, 1100 and 1200, each with a tick 100 ms later. Each key restarts the
        // wait, so nothing is due when the loop ends at 1300.
        m_now += 100;
        Tick();
    }
    EXPECT_TRUE(m_router.m_searches.empty());
    EXPECT_TRUE(Bar().IsSearchPending());
    // The last key came at 1200: the run is due at 1700.
    while (m_now < 1900) {
        m_now += 100;
        Tick();
        // The ticks at 1400, 1500 and 1600 come too early, the one at 1700 runs the search, and
        // those at 1800 and 1900 must not run it again.
        if (m_now < 1700)
            EXPECT_TRUE(m_router.m_searches.empty()) << m_now;
        else
            EXPECT_EQ(m_router.m_searches.size(), 1u) << m_now;
    }
    ASSERT_EQ(m_router.m_searches.size(), 1u);
    EXPECT_EQ(m_router.m_searches[0].text, L"abc");
    // A search started by the pause is not pushed and its text is not stored; Enter does both.
    EXPECT_FALSE(m_router.m_searches[0].push);
    EXPECT_EQ(m_router.m_searches[0].source, &Bar().GetSearchCombo());
    EXPECT_TRUE(m_setting.SearchTexts.Items.empty());
}

TEST_F(AddressBar, EnterSearchesAtOnceAndRecordsTheText)
{
    // The second round enters the same two texts again: four searches run, but the stored list
    // keeps each text once, the latest first.
    for (int round = 0; round < 2; ++round) {
        Type(SearchEdit(), L"x");
        PressEnter(SearchEdit());
        Type(SearchEdit(), L"y");
        PressEnter(SearchEdit());
    }
    ASSERT_EQ(m_router.m_searches.size(), 4u);
    EXPECT_EQ(m_router.m_searches[0].text, L"x");
    EXPECT_TRUE(m_router.m_searches[0].push);
    EXPECT_EQ(m_router.m_searches[1].text, L"y");
    // Enter also clears the delayed search that typing had set up, which would otherwise run the
    // same text twice.
    EXPECT_FALSE(Bar().IsSearchPending());
    EXPECT_EQ(Texts(m_setting.SearchTexts), (std::vector<std::wstring>{L"y", L"x"}));
}

TEST_F(AddressBar, TheSearchBoxShowsTheListingsFilterUnlessItCausedTheListing)
{
    TypeSearch(L'a');
    TypeSearch(L'b');
    // The origin is the address the bar passes as the source of its searches, so this listing
    // counts as its own result. The path is taken over, but the filter must not overwrite what the
    // user is typing.
    ReportListing(L"C:\\Here", L"zzz", &Bar().GetSearchCombo());
    EXPECT_EQ(Bar().GetSearchText(), L"ab");
    EXPECT_EQ(WindowTextOf(Bar().GetSearchCombo()), L"ab");
    EXPECT_EQ(WindowTextOf(Bar().GetPathCombo()), L"C:\\Here");

    ReportListing(L"C:\\There", L"*.png");
    EXPECT_EQ(WindowTextOf(Bar().GetSearchCombo()), L"*.png");
    // Only the filter of the listing from elsewhere is stored; the earlier zzz is absent.
    EXPECT_EQ(Texts(m_setting.SearchTexts), std::vector<std::wstring>{L"*.png"});
    // A listing without a filter empties the search box.
    ReportListing(L"C:\\There");
    EXPECT_EQ(Bar().GetSearchText(), L"");
    EXPECT_EQ(WindowTextOf(Bar().GetSearchCombo()), L"");
}

TEST_F(AddressBar, TheHintShowsOnlyInAnEmptyUnfocusedSearchBox)
{
    ASSERT_TRUE(Bar().GetSearchCombo().m_edit.m_cue);
    const int hint = Bar().GetSearchCombo().m_edit.m_cue->m_w;
    RECT client{};
    Bar().GetSearchCombo().m_edit.GetClientRect(&client);
    // The picture is expected centred in the edit's height, with the same margin on its left.
    const int margin = (Height(client) - hint) / 2;
    // The lens's rim is a bluish ink over several columns where the hint
    // goes; a caret is one column and the text's ink is grey.
    auto hintDrawn = [&] {
        const fvt_test::CPixels pixels = fvt_test::CaptureClient(SearchEdit());
        int columns = 0;
        for (int x = margin; x < margin + hint && x < pixels.width; ++x)
            for (int y = margin; y < margin + hint && y < pixels.height; ++y) {
                const uint32_t rgb = pixels.At(x, y);
                const int red = static_cast<int>((rgb >> 16) & 0xFF);
                // Counts a column once it holds a dark pixel whose blue exceeds its red by at
                // least 20. The colour 0x406080 has red 64 and blue 128 and counts, while the grey
                // 0x404040 does not.
                if (red < 0x70 && static_cast<int>(rgb & 0xFF) >= red + 20) {
                    ++columns;
                    break;
                }
            }
        return columns >= 4;
    };
    // Wine hands a repainted window to the screen a little later.
    auto hintShows = [&](bool shown) {
        // Repaints at once, then polls the captured pixels for up to five seconds until they agree
        // with the expected state.
        RedrawWindow(SearchEdit(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return fvt_test::PollUntil([&] { return hintDrawn() == shown; }, std::chrono::seconds(5));
    };
    SetFocus(PathEdit());
    EXPECT_TRUE(hintShows(true));
    SetFocus(SearchEdit());
    EXPECT_TRUE(hintShows(false)) << "focused";
    SetFocus(PathEdit());
    EXPECT_TRUE(hintShows(true));
    ReportListing(L"C:\\There", L"zz");
    EXPECT_TRUE(hintShows(false)) << "with a listing's filter";
    ReportListing(L"C:\\There");
    EXPECT_TRUE(hintShows(true));
}

TEST_F(AddressBar, BackAndForwardFollowTheirProbesAndTheButtonsRunTheirSlots)
{
    const auto& back = Bar().GetButton(ID_BACK);
    const auto& forward = Bar().GetButton(ID_FORWARD);
    // Goes through all four combinations, so each button is seen to follow its own probe and not
    // the other's.
    for (const auto& [canBack, canForward] : {std::pair{true, false}, {false, true}, {true, true}, {false, false}}) {
        m_router.m_probes[fvt::kBackSlot] = canBack;
        m_router.m_probes[fvt::kForwardSlot] = canForward;
        // The history's event is what makes the bar ask the router again after the probes have
        // changed.
        m_history.m_listeners.Fire(&m_history, nullptr);
        EXPECT_EQ(IsWindowEnabled(back.m_hWnd) != FALSE, canBack);
        EXPECT_EQ(IsWindowEnabled(forward.m_hWnd) != FALSE, canForward);
    }
    // The last combination left both buttons disabled, so they are enabled again before the
    // clicks.
    m_router.m_probes[fvt::kBackSlot] = m_router.m_probes[fvt::kForwardSlot] = true;
    m_history.m_listeners.Fire(&m_history, nullptr);
    for (const UINT id : {ID_BACK, ID_FORWARD, ID_SEARCH_MENU})
        Bar().GetButton(id).SendMessageW(BM_CLICK);
    fvt_test::PumpMessages();
    // The slots have to appear in click order: back, forward, search menu. They are written as
    // numbers, so a renumbered slot fails here.
    EXPECT_EQ(m_router.m_slots, (std::vector<size_t>{33, 34, 71}));
}

TEST(AddressBarResources, ThePicturesLoadAtTheirSizes)
{
    for (const UINT id : {307u, 308u, 309u, 310u, 311u, 312u}) {
        SCOPED_TRACE(id);
        // Starts out null in each round, so a failed load cannot pass on the previous picture.
        std::shared_ptr<Gdiplus::Image> image;
        LoadResourceImage(image, MAKEINTRESOURCEW(id), L"IMAGE");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), 16u);
        EXPECT_EQ(image->GetHeight(), 16u);
    }
    // The icon has to come back at exactly the size asked for, also at sizes between the usual
    // ones.
    for (const int size : {13, 16, 20, 26, 32}) {
        const auto hint = LoadIconImg(MAKEINTRESOURCEW(289), size, size);
        ASSERT_TRUE(hint) << size;
        EXPECT_EQ(hint->m_w, size);
        EXPECT_EQ(hint->m_h, size);
    }
}
