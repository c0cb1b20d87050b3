/*
 * Tests the command table and the registry that builds its layout: how an id finds its slot, range
 * or web address, how long command objects live and where their errors go. A typical test copies
 * the program's layout, puts factories of logging commands into a few slots, builds a
 * CCommandTable from it and then routes or probes ids. The commands write their making, runs,
 * probes and destruction to g_log, which the test compares with an expected list. The log and the
 * failure flags are global: the fixture clears the log before each test, while a test that sets a
 * flag has to clear it itself.
 */
#include "app/CommandSlots.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/CommandTable.h"
#include "resources/CommandIds.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"
#include "resources/strings/view.h"

#include "atl/AtlUpdateUI.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/messages/Msg.h"
#include "uikit/messages/ProgramMsg.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the test commands did, in order.
std::vector<std::string> g_log;

// A command that logs its runs, probes and destruction under its name.
class CLoggingCommand : public CCommand, public IWebAddressCommand
{
public:
    // The table makes its slot commands in its own constructor, so a test that cares only about
    // runs clears g_log after building the table.
    CLoggingCommand(CMsg* msg, std::string name) : CCommand(msg), m_name(std::move(name))
    {
        g_log.push_back("make " + m_name);
    }
    ~CLoggingCommand() override { g_log.push_back("free " + m_name); }

    // The rate and page-up commands share this class, so an "address" entry in the log shows that
    // the call went out, and the "run url" after it shows to which command.
    void SelectAddress(UINT textId) override { g_log.push_back("address " + std::to_string(textId)); }

    // Opens the base's sink pointer to the test that checks what the table handed to the factory.
    CMsg* Msg() const { return m_msg; }

protected:
    // Runs and probes share this one entry point, and the log prefix tells them apart.
    void ExecImpl(bool doIt) override { g_log.push_back((doIt ? "run " : "probe ") + m_name); }

private:
    std::string m_name;
};

// Factories as the command issues will write them, for the slots and
// ranges the tests fill.
std::shared_ptr<CCommand> MakePageUp(CMsg* msg)
{
    return std::make_shared<CLoggingCommand>(msg, "page-up");
}

std::shared_ptr<CCommand> MakeOpenUrl(CMsg* msg)
{
    return std::make_shared<CLoggingCommand>(msg, "url");
}

// A range factory also gets the id, since one entry serves the whole range: id 632 gives a command
// named "rate 632".
std::shared_ptr<CCommand> MakeLoupeRate(CMsg* msg, UINT id)
{
    return std::make_shared<CLoggingCommand>(msg, "rate " + std::to_string(id));
}

// The context menu as the view sees it: open while it runs, on the
// sub-menu the view chose.
class CMenuCommand : public CCommand, public IMainViewMenuCommand
{
public:
    using CCommand::CCommand;
    bool IsOpen() const override { return m_open; }
    void SetSubMenu(int subMenu) override { m_subMenu = subMenu; }

    // Set by the test directly, in place of a menu that is really running.
    bool m_open = false;

protected:
    // Logging the sub-menu shows that it was set before the run: "menu 1" after RunContextMenu(1),
    // where a forgotten SetSubMenu would give "menu 0".
    void ExecImpl(bool doIt) override { g_log.push_back((doIt ? "menu " : "probe menu ") + std::to_string(m_subMenu)); }

private:
    int m_subMenu = 0;
};

// "As first" that cannot run while g_asFirstRefused is set.
bool g_asFirstRefused = false;

class CAsFirstCommand : public CCommand
{
public:
    using CCommand::CCommand;

protected:
    void ExecImpl(bool doIt) override
    {
        // Refuses probes as well as runs, and before logging, so a refused call leaves no entry.
        if (g_asFirstRefused)
            throw my::CException(IDS_ACTION_NO_EFFECT);
        g_log.push_back(doIt ? "as first" : "probe as first");
    }
};

std::shared_ptr<CCommand> MakeMenu(CMsg* msg)
{
    return std::make_shared<CMenuCommand>(msg);
}

std::shared_ptr<CCommand> MakeAsFirst(CMsg* msg)
{
    return std::make_shared<CAsFirstCommand>(msg);
}

// Fails while the command is being built, which for a slot means inside the table's constructor.
std::shared_ptr<CCommand> MakeFailing(CMsg*)
{
    throw my::CException(IDS_INTERNAL_ERROR, L"cannot build");
}

// A range command is built per message, so this failure comes up while routing and not while the
// table is constructed.
std::shared_ptr<CCommand> MakeFailingRange(CMsg*, UINT)
{
    throw my::CException(IDS_INTERNAL_ERROR, L"cannot build");
}

// Declared ahead because the registry test registers it as an updater before its body appears.
void LogSortUpdate(WTL::CUpdateUIBase&);

// Catches what the routing shows instead of opening the message dialog.
class CShownErrors : public ::CMsg
{
public:
    int ShowError(const CSimpleErr& err) override
    {
        // Keeps just the id, in the order shown, and answers as if the user had confirmed the
        // message.
        m_shown.push_back(err.m_id);
        return IDOK;
    }

    std::vector<UINT> m_shown;
};

// The program's table with test commands in a few slots and the loupe
// rate range.
CommandTableLayout TestLayout()
{
    CommandTableLayout layout = GetProgramCommandTable();
    layout.slots[fvt::kPageUpSlot].make = &MakePageUp;
    layout.slots[fvt::kOpenUrlSlot].make = &MakeOpenUrl;
    // Relies on the loupe rate range being first in the program's layout; a range placed before it
    // would get this factory instead.
    layout.ranges.front().make = &MakeLoupeRate;
    return layout;
}

class CommandTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        // Has to happen before a test builds its table, because the commands take the sink when
        // they are made.
        m_previous = fvt::SetMsgSink(&m_msg);
    }
    void TearDown() override { fvt::SetMsgSink(m_previous); }

    CShownErrors m_msg;
    ::CMsg* m_previous = nullptr;
};

}  // namespace

TEST_F(CommandTable, ProgramDataHoldsEverySlotRangeAndFrameIdOnce)
{
    const CommandTableLayout& layout = GetProgramCommandTable();
    // A second registration of the same commands tells how many have an id but no named slot. They
    // follow the named slots, so both counts together give the size of the slot list.
    CCommandRegistry registry;
    fvt::RegisterProgramCommands(registry);
    ASSERT_EQ(layout.slots.size(), fvt::kCommandSlotCount + registry.CountIdCommands());
    EXPECT_EQ(layout.ranges.size(), 16u);
    EXPECT_EQ(layout.slots[fvt::kUnusedSlot].id, 0u);
    std::set<UINT> ids;
    // One set serves slots, addresses, frame ids and ranges alike, so an id claimed by two
    // different groups is caught too.
    auto add = [&](UINT id) { EXPECT_TRUE(ids.insert(id).second) << id << " twice"; };
    for (const CommandSlotEntry& slot : layout.slots) {
        // Zero marks a slot without a menu id, as in kClearClipboardSlot below. Several slots may
        // have it, so it stays out of the check.
        if (slot.id != 0)
            add(slot.id);
    }
    for (const CommandAddressEntry& address : layout.addresses)
        add(address.id);
    for (UINT id : layout.frameIds)
        add(id);
    for (const CommandRangeEntry& range : layout.ranges) {
        // With first above last the loop below would run zero times and the bad range would pass
        // unnoticed.
        ASSERT_LE(range.first, range.last);
        for (UINT id = range.first; id <= range.last; ++id)
            add(id);
    }
    // Spot checks of the routing targets.
    EXPECT_EQ(layout.slots[fvt::kOpenDataSlot].id, UINT{ID_OPEN_DROPPED});
    EXPECT_EQ(layout.slots[fvt::kLoupeRateInSlot].id, UINT{ID_LOUPE_RATE_IN});
    EXPECT_EQ(layout.slots[fvt::kClearClipboardSlot].id, 0u);
    EXPECT_EQ(layout.ranges.back().first, UINT{ID_FILE_FILTER_FIRST});
    EXPECT_EQ(layout.ranges.back().last, UINT{ID_FILE_FILTER_LAST});
}

namespace {

// Registers every named slot empty, but page-up with its test command, in
// reverse order (the slot's name decides its place, not the order), leaving
// out the one slot given.
void RegisterNamedSlots(CCommandRegistry& registry, size_t leftOut = fvt::kCommandSlotCount)
{
    // Compares before it decrements, so an unsigned counter can run down to 0: with three slots
    // the body sees 2, 1 and 0.
    for (size_t slot = fvt::kCommandSlotCount; slot-- > 0;) {
        // The default for leftOut is the slot count itself, which the loop never reaches, so
        // nothing is skipped then.
        if (slot == leftOut)
            continue;
        const bool pageUp = slot == fvt::kPageUpSlot;
        // Id 0 with a null factory still counts as a registration: the slot is known but empty,
        // and TakeLayout accepts it.
        registry.Slot(fvt::CommandSlot(slot), pageUp ? ID_PAGE_UP : 0, pageUp ? &MakePageUp : nullptr);
    }
}

}  // namespace

TEST_F(CommandTable, RegistryPlacesNamedSlotsByNameAndIdCommandsAfterThemById)
{
    CCommandRegistry registry;
    // Ids and ranges are registered in falling order, 901 before 900 and 700 before 600, so the
    // rising order found in the layout must come from the registry.
    registry.Command(901, &MakeOpenUrl, &LogSortUpdate);
    registry.Range(700, 709, &MakeLoupeRate);
    RegisterNamedSlots(registry);
    registry.Command(900, &MakePageUp);
    registry.Range(600, 601, &MakeLoupeRate);
    // The named slots do not count here, although page-up has an id as well.
    EXPECT_EQ(registry.CountIdCommands(), 2u);
    const CommandTableLayout layout = registry.TakeLayout();

    ASSERT_EQ(layout.slots.size(), fvt::kCommandSlotCount + 2);
    EXPECT_EQ(layout.slots[fvt::kPageUpSlot].id, UINT{ID_PAGE_UP});
    EXPECT_EQ(layout.slots[fvt::kPageUpSlot].make, &MakePageUp);
    EXPECT_EQ(layout.slots[fvt::kCommandSlotCount].id, 900u);
    EXPECT_EQ(layout.slots[fvt::kCommandSlotCount + 1].id, 901u);
    ASSERT_EQ(layout.ranges.size(), 2u);
    EXPECT_EQ(layout.ranges[0].first, 600u);
    EXPECT_EQ(layout.ranges[1].first, 700u);
    // Only 901 was registered with an updater, so 900 must not leave an empty entry.
    ASSERT_EQ(layout.updaters.size(), 1u);
    EXPECT_EQ(layout.updaters[0].first, 901u);

    // An id-only command is routed and probed like a named one.
    CCommandTable table(layout);
    g_log.clear();
    EXPECT_TRUE(table.Route(901));
    EXPECT_TRUE(table.Probe(900));
    EXPECT_EQ(g_log, (std::vector<std::string>{"run url", "probe page-up"}));
}

TEST_F(CommandTable, RegistryRefusesASlotRegisteredTwiceOrNever)
{
    CCommandRegistry twice;
    twice.Slot(fvt::kPageUpSlot, ID_PAGE_UP, &MakePageUp);
    // A double registration is refused at once, even with another id, because the slot alone
    // decides.
    EXPECT_THROW(twice.Slot(fvt::kPageUpSlot, ID_PAGE_DOWN, &MakePageUp), my::CException);

    CCommandRegistry missing;
    RegisterNamedSlots(missing, fvt::kStopSlot);
    // A missing slot can be noticed only here, since until the layout is taken it might still be
    // registered.
    EXPECT_THROW(missing.TakeLayout(), my::CException);
}

TEST_F(CommandTable, EmptySlotsProbeFalseAndDropTheirIds)
{
    CommandTableLayout layout = GetProgramCommandTable();
    // Emptied by hand, so the checks below hold even when the program has commands for these
    // entries.
    layout.slots[fvt::kPageUpSlot].make = nullptr;
    layout.ranges.front().make = nullptr;
    // The web addresses' slot empty too, so that no address opens.
    layout.slots[fvt::kOpenUrlSlot].make = nullptr;
    CCommandTable table(layout);
    for (size_t slot = 0; slot < fvt::kCommandSlotCount; ++slot) {
        // Passes over the slots the program fills, as running them would start real commands.
        if (layout.slots[slot].make)
            continue;
        EXPECT_FALSE(table.ProbeSlot(slot)) << slot;
        EXPECT_FALSE(table.RunSlot(slot)) << slot;
    }
    EXPECT_FALSE(table.Probe(ID_PAGE_UP));
    // Route tells whether the id belongs to the table and not whether something ran; Probe tells
    // whether a command could run.
    EXPECT_TRUE(table.Route(ID_PAGE_UP)) << "the table's id, dropped";
    EXPECT_FALSE(table.Probe(ID_LOUPE_RATE_1_10));
    EXPECT_TRUE(table.Route(ID_LOUPE_RATE_1_10));
    EXPECT_TRUE(table.Route(ID_OPEN_HOMEPAGE));
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(m_msg.m_shown.empty());
}

TEST_F(CommandTable, FixedIdRunsOneObjectEveryTime)
{
    CCommandTable table(TestLayout());
    // Held to the end of the test, so the last check can compare the object itself and not just
    // its log name.
    const std::shared_ptr<CCommand> pageUp = table.Slot(fvt::kPageUpSlot);
    ASSERT_TRUE(pageUp);
    // The cast is valid because TestLayout puts a CLoggingCommand into this slot.
    EXPECT_EQ(static_cast<CLoggingCommand&>(*pageUp).Msg(), &m_msg) << "built with the program's sink";
    g_log.clear();
    EXPECT_TRUE(table.Route(ID_PAGE_UP));
    EXPECT_TRUE(table.Route(ID_PAGE_UP));
    EXPECT_TRUE(table.Probe(ID_PAGE_UP));
    // No "make" or "free" between the runs: the object from the table's construction serves each
    // message.
    EXPECT_EQ(g_log, (std::vector<std::string>{"run page-up", "run page-up", "probe page-up"}));
    EXPECT_EQ(table.Slot(fvt::kPageUpSlot), pageUp);
}

TEST_F(CommandTable, RangeIdMakesAFreshCommandPerMessage)
{
    CCommandTable table(TestLayout());
    g_log.clear();
    EXPECT_TRUE(table.Route(ID_LOUPE_RATE_1_10));
    EXPECT_TRUE(table.Route(ID_LOUPE_RATE_1_10));
    EXPECT_TRUE(table.Route(ID_LOUPE_RATE_10_1));
    EXPECT_TRUE(table.Probe(ID_LOUPE_RATE_10_1));
    // Three groups for four calls. Each Route makes, runs and frees its own command, even when the
    // id repeats, while the Probe answers true without making one.
    const std::vector<std::string> expected = {"make rate 632", "run rate 632", "free rate 632",
                                               "make rate 632", "run rate 632", "free rate 632",
                                               "make rate 652", "run rate 652", "free rate 652"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(CommandTable, WebAddressIdsSelectTheAddressOfTheOpenUrlSlot)
{
    CCommandTable table(TestLayout());
    g_log.clear();
    EXPECT_TRUE(table.Route(ID_OPEN_HOMEPAGE));
    EXPECT_TRUE(table.Route(ID_OPEN_USAGE));
    EXPECT_TRUE(table.Probe(ID_OPEN_USAGE));
    const std::string homepage = "address " + std::to_string(IDS_HOMEPAGE_ADDRESS);
    const std::string usage = "address " + std::to_string(IDS_USAGE_ADDRESS);
    // The address is chosen right before each run, so the shared command cannot open the one from
    // the message before. A probe leaves the address alone.
    EXPECT_EQ(g_log, (std::vector<std::string>{homepage, "run url", usage, "run url", "probe url"}));
}

TEST_F(CommandTable, ViewCommandsReachTheMenuAndAsFirstSlots)
{
    {
        // The block ends this table before the next one is built, since a living table is
        // published through the one Instance pointer.
        CommandTableLayout unbuilt = GetProgramCommandTable();
        unbuilt.slots[fvt::kMainViewMenuSlot].make = nullptr;
        unbuilt.slots[fvt::kAsFirstSlot].make = nullptr;
        CCommandTable empty(unbuilt);
        fvt::IMainViewCommands& view = empty;
        EXPECT_FALSE(view.IsContextMenuShowing());
        // Without a menu command this must simply return.
        view.RunContextMenu(1);
        EXPECT_FALSE(view.ExecAsFirst(true));
    }
    CommandTableLayout layout = GetProgramCommandTable();
    layout.slots[fvt::kMainViewMenuSlot].make = &MakeMenu;
    layout.slots[fvt::kAsFirstSlot].make = &MakeAsFirst;
    CCommandTable table(layout);
    fvt::IMainViewCommands& view = table;
    // A cast to a reference throws std::bad_cast if the slot holds some other command, so the test
    // cannot go on with a wrong object.
    auto& menu = dynamic_cast<CMenuCommand&>(*table.Slot(fvt::kMainViewMenuSlot));
    EXPECT_FALSE(view.IsContextMenuShowing());
    menu.m_open = true;
    EXPECT_TRUE(view.IsContextMenuShowing());
    view.RunContextMenu(1);
    EXPECT_TRUE(view.ExecAsFirst(false));
    EXPECT_TRUE(view.ExecAsFirst(true));
    // The log needs no clearing after construction here, as these two classes write nothing when
    // they are made.
    EXPECT_EQ(g_log, (std::vector<std::string>{"menu 1", "probe as first", "as first"}));

    // The errors travel with the calling command: thrown, not shown here.
    g_asFirstRefused = true;
    EXPECT_THROW(view.ExecAsFirst(false), my::CException);
    EXPECT_THROW(view.ExecAsFirst(true), my::CException);
    // The flag is global and would make later calls fail as well.
    g_asFirstRefused = false;
    EXPECT_TRUE(m_msg.m_shown.empty());
}

TEST_F(CommandTable, FrameAndUnknownIdsAreNotHandled)
{
    CCommandTable table(TestLayout());
    g_log.clear();
    for (UINT id : {ID_VIEW_INFO, ID_VIEW_SCROLL_BAR, ID_TOPMOST, ID_FULLSCREEN, ID_KEEP_SEARCH_TEXT, ID_REGEX_SEARCH,
                    ID_APP_ABOUT, ID_APP_EXIT}) {
        EXPECT_TRUE(table.IsFrameId(id)) << id;
        // The table knows these ids but leaves them to the frame, so Route has to answer false for
        // the message to go on.
        EXPECT_FALSE(table.Route(id)) << id;
        EXPECT_FALSE(table.Probe(id)) << id;
    }
    // Zero is among them because slots without an id store 0, and a plain search for it would find
    // one of those.
    for (UINT id : {0u, 1u, 31u, 808u, 19999u, 31000u, 65535u}) {
        EXPECT_FALSE(table.IsFrameId(id)) << id;
        EXPECT_FALSE(table.Route(id)) << id;
    }
    EXPECT_TRUE(g_log.empty());
}

TEST_F(CommandTable, RangeCommandThatCannotBeMadeIsShown)
{
    CommandTableLayout layout = TestLayout();
    layout.ranges.front().make = &MakeFailingRange;
    CCommandTable table(layout);
    // True although nothing ran: the id is the table's own, and the error went to the sink instead
    // of to the caller.
    EXPECT_TRUE(table.Route(ID_LOUPE_RATE_1_10));
    EXPECT_EQ(m_msg.m_shown, (std::vector<UINT>{IDS_INTERNAL_ERROR}));
}

TEST_F(CommandTable, InstanceLivesFromConstructionToDestruction)
{
    // Fails if a table from an earlier test is still alive.
    EXPECT_EQ(CCommandTable::Instance, nullptr);
    {
        CCommandTable table(TestLayout());
        EXPECT_EQ(CCommandTable::Instance, &table);
        EXPECT_EQ(fvt::ICommandRouter::Instance, &table);
        // Drops the "make" entries, leaving only what the destructor writes.
        g_log.clear();
    }
    EXPECT_EQ(CCommandTable::Instance, nullptr);
    EXPECT_EQ(fvt::ICommandRouter::Instance, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"free url", "free page-up"})) << "last slot first";
}

TEST_F(CommandTable, FailedConstructionReleasesWhatWasBuiltAndUnpublishes)
{
    CommandTableLayout layout = TestLayout();
    // The slot right after open-url fails, so both logging commands already exist when the
    // constructor throws.
    layout.slots[fvt::kOpenUrlSlot + 1].make = &MakeFailing;
    try {
        CCommandTable table(layout);
        FAIL() << "nothing thrown";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_INTERNAL_ERROR);
    }
    // Slots are built upwards, page-up before url, and released downwards.
    EXPECT_EQ(g_log, (std::vector<std::string>{"make page-up", "make url", "free url", "free page-up"}));
    // C++ runs no destructor for an object whose constructor threw, so the constructor itself has
    // to take the pointers back.
    EXPECT_EQ(CCommandTable::Instance, nullptr);
    EXPECT_EQ(fvt::ICommandRouter::Instance, nullptr);
}

namespace {

// The open-data command's part the drop targets reach, and a start-up step
// that fails while g_stepFails is set.
bool g_stepFails = false;

class CDataCommand : public CCommand, public IDropDataCommand
{
public:
    using CCommand::CCommand;
    // Logs only whether an object came, and never touches it.
    void SetData(IDataObject* data) override { g_log.push_back(data ? "data" : "no data"); }

protected:
    void ExecImpl(bool doIt) override
    {
        // Throws before logging, so a failed step shows up in the error alone.
        if (g_stepFails)
            throw my::CException(IDS_FAILED_LOAD_LIBRARY);
        g_log.push_back(doIt ? "step" : "probe step");
    }
};

std::shared_ptr<CCommand> MakeData(CMsg* msg)
{
    return std::make_shared<CDataCommand>(msg);
}

}  // namespace

TEST_F(CommandTable, CapturedRunKeepsTheErrorForTheCaller)
{
    CommandTableLayout layout = GetProgramCommandTable();
    layout.slots[fvt::kInitFrameSlot].make = &MakeData;
    CCommandTable table(layout);
    fvt::ICommandRouter& router = table;
    CSimpleErr err;
    router.RunSlotCapturing(fvt::kInitFrameSlot, err);
    EXPECT_EQ(err.m_id, 0u);
    g_stepFails = true;
    router.RunSlotCapturing(fvt::kInitFrameSlot, err);
    g_stepFails = false;
    EXPECT_EQ(err.m_id, IDS_FAILED_LOAD_LIBRARY);
    router.RunSlotCapturing(fvt::kQuitSlot, err);
    // The same err still held the failure of the run before, so 0 shows that each call starts it
    // afresh.
    EXPECT_EQ(err.m_id, 0u) << "an empty slot runs through";
    // Three calls but one entry, since the failing run threw before it could log.
    EXPECT_EQ(g_log, (std::vector<std::string>{"step"}));
    EXPECT_TRUE(m_msg.m_shown.empty()) << "the caller shows the error";
}

TEST_F(CommandTable, DropDataReachesTheOpenDataCommandOnly)
{
    {
        CCommandTable empty;
        empty.SetDropData(nullptr);
    }
    CommandTableLayout layout = TestLayout();
    layout.slots[fvt::kOpenDataSlot].make = &MakeData;
    CCommandTable table(layout);
    static_cast<fvt::ICommandRouter&>(table).SetDropData(nullptr);
    // The log is not cleared after construction, so the two "make" entries come first; the data
    // command writes nothing when it is made.
    EXPECT_EQ(g_log, (std::vector<std::string>{"make page-up", "make url", "no data"}));
}

namespace {

std::vector<WTL::CUpdateUIEntry> g_uiMap = {{ID_SORT_FNAME, WTL::UPDUI_MENUPOPUP}};

class CTestUI : public WTL::CUpdateUIBase
{
public:
    CTestUI() : CUpdateUIBase(g_uiMap) {}
};

void LogSortUpdate(WTL::CUpdateUIBase&)
{
    g_log.push_back("update sort");
}

}  // namespace

TEST_F(CommandTable, TheIdlePassRunsTheUpdaterOfTheNamedRangeOnly)
{
    CommandTableLayout layout = TestLayout();
    // An updater is found by the first id of its range, here ID_SORT_FNAME.
    layout.updaters = {{ID_SORT_FNAME, &LogSortUpdate}};
    CSetting setting;  // the updaters read the current settings
    CCurrentSettingScope settingScope(setting);
    CCommandTable table(layout);
    CTestUI ui;
    g_log.clear();
    fvt::ICommandRouter& router = table;
    router.UpdateRangeUI(ID_SORT_FNAME, ui);
    // This range has no updater, so the call must pass without effect and without an error.
    router.UpdateRangeUI(ID_LOUPE_RATE_1_10, ui);
    EXPECT_EQ(g_log, std::vector<std::string>{"update sort"});
}
