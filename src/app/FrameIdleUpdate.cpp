#include "app/FrameIdleUpdate.h"

#include "app/CommandRouter.h"
#include "settings/SearchText.h"
#include "settings/Setting.h"

#include <map>
#include <vector>

namespace fvt {

namespace {

constexpr WORD M = WTL::UPDUI_MENUPOPUP;
constexpr WORD MC = WTL::UPDUI_MENUPOPUP | WTL::UPDUI_CHILDWINDOW;

// Runs of consecutive ids with one kind, in map order.
struct CMapRun
{
    WORD first;
    WORD last;
    WORD kinds;
};

constexpr CMapRun kMapRuns[] = {
    {620, 620, M},       {797, 797, MC},      {57635, 57635, M},   {57634, 57634, M},   {621, 622, M},
    {57637, 57637, M},   {57638, 57638, M},   {53278, 53278, M},   {624, 624, M},       {57642, 57642, M},
    {799, 799, M},       {625, 627, M},       {804, 804, M},       {53279, 53279, M},   {802, 802, M},
    {628, 629, MC},      {630, 671, M},       {798, 798, M},       {672, 720, M},       {53272, 53272, MC},
    {723, 746, M},       {747, 748, MC},      {57712, 57713, M},   {57718, 57719, M},   {749, 750, M},
    {53280, 53281, M},   {753, 755, M},       {757, 758, M},       {759, 760, MC},      {761, 792, M},
    {803, 803, M},       {800, 800, M},       {806, 807, M},       {53274, 53274, M},   {53277, 53277, M},
};

std::vector<WTL::CUpdateUIEntry> BuildMap()
{
    std::vector<WTL::CUpdateUIEntry> map;
    for (const CMapRun& run : kMapRuns) {
        for (UINT id = run.first; id <= run.last; ++id)
            map.push_back({static_cast<WORD>(id), run.kinds});
    }
    return map;
}

// Where a check mark comes from.
enum class Mark
{
    SkipEmptyFolder,
    ShowInfo,
    ShowScrollBar,
    FullScreen,
    TopMost,
    KeepSearchText,
    RegexSearch,
};

enum class StepKind
{
    Probe,  // enable id by the probe of slot
    Range,  // the range command class of first id sets its ids
    Mark,   // check id by mark
};

struct CIdleStep
{
    StepKind kind;
    UINT id;
    size_t slotOrMark;
};

constexpr CIdleStep Probe(UINT id, size_t slot)
{
    return {StepKind::Probe, id, slot};
}
constexpr CIdleStep Range(UINT firstId)
{
    return {StepKind::Range, firstId, 0};
}
constexpr CIdleStep Check(UINT id, Mark mark)
{
    return {StepKind::Mark, id, static_cast<size_t>(mark)};
}

// The pass in its order: 38 probes (the three rotations share slot 22), 17
// range updates, 7 marks.
constexpr CIdleStep kIdleSteps[] = {
    Check(620, Mark::SkipEmptyFolder),
    Probe(797, 9), Probe(57635, 11), Probe(57634, 12), Probe(621, 13), Probe(622, 14), Probe(57637, 16),
    Probe(57638, 17), Probe(53278, 18), Probe(624, 19), Probe(57642, 20), Probe(799, 21), Probe(804, 31),
    Probe(53279, 79), Probe(802, 76),
    Probe(625, 22), Probe(626, 22), Probe(627, 22),
    Check(628, Mark::ShowInfo),
    Range(629),
    Probe(630, 50), Probe(631, 51), Probe(653, 52), Probe(654, 53),
    Range(632), Range(655),
    Check(798, Mark::ShowScrollBar),
    Range(672), Range(695), Range(699), Range(709),
    Probe(719, 28), Probe(720, 29),
    Check(53272, Mark::FullScreen), Check(723, Mark::TopMost),
    Range(724), Range(727), Range(731), Range(735), Range(736),
    Probe(747, 39), Probe(748, 40), Probe(57712, 41), Probe(57713, 42), Probe(57718, 43), Probe(57719, 44),
    Probe(749, 46), Probe(750, 47), Probe(53280, 55), Probe(53281, 56), Probe(753, 59), Probe(754, 60),
    Probe(755, 62),
    Range(757), Range(759), Range(761), Range(770), Range(784),
    Check(806, Mark::KeepSearchText), Check(807, Mark::RegexSearch),
    Probe(800, 74), Probe(803, 61), Probe(53274, 80), Probe(53277, 81),
};

bool IsMarked(Mark mark, const CSetting& setting, bool fullScreen)
{
    switch (mark) {
    case Mark::SkipEmptyFolder:
        return setting.UI.SkipEmptyFolder;
    case Mark::ShowInfo:
        return setting.Layout.ShowInfo;
    case Mark::ShowScrollBar:
        return setting.Layout.ShowScrollBar;
    case Mark::FullScreen:
        return fullScreen;
    case Mark::TopMost:
        return setting.MainFrame.TopMost;
    case Mark::KeepSearchText:
        return setting.Search.KeepText;
    case Mark::RegexSearch:
        return !(setting.InitialPath.SearchFilter.GetFlags() & SearchTextFlags::ESCAPE_REGEX);
    }
    return false;
}

}  // namespace

std::span<const WTL::CUpdateUIEntry> GetMainFrameUIMap()
{
    static const std::vector<WTL::CUpdateUIEntry> map = BuildMap();
    return map;
}

void RunIdleUpdate(WTL::CUpdateUIBase& ui, ICommandRouter* router, const CSetting& setting, bool fullScreen)
{
    // A slot that several ids share is probed once a pass.
    std::map<size_t, bool> probes;
    for (const CIdleStep& step : kIdleSteps) {
        switch (step.kind) {
        case StepKind::Probe: {
            auto [found, added] = probes.try_emplace(step.slotOrMark, false);
            if (added && router)
                found->second = router->ProbeSlot(step.slotOrMark);
            ui.UIEnable(static_cast<int>(step.id), found->second);
            break;
        }
        case StepKind::Range:
            if (router)
                router->UpdateRangeUI(step.id, ui);
            break;
        case StepKind::Mark:
            ui.UISetCheck(static_cast<int>(step.id), IsMarked(static_cast<Mark>(step.slotOrMark), setting, fullScreen));
            break;
        }
    }
    ui.UIUpdateChildWindows();
}

}  // namespace fvt
