/*
 * Handles the spatial filter, color and mirroring commands, which share one Flags word in the
 * current filter setting. Create turns a menu id into flag bits, ExecImpl works out the new word
 * from the old one, and StoreFilterFlags stores and announces it; UpdateUI reads the word back for
 * the marks. Each command changes the bits of its own group and keeps the rest. A right click on a
 * kind with parameters also opens its dialog, which receives the flags from before the click.
 */
#include "commands/sort_filter/CommandFilter.h"

#include "atl/AtlUpdateUI.h"
#include "commands/sort_filter/FilterDialogSequence.h"
#include "commands/table/CommandRegistry.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "view/MainView.h"

#include <iterator>

namespace fvt {

namespace {

constexpr DWORD kInvertMask = FilterFlags::InvertX | FilterFlags::InvertY;

// The spatial filters' radio items, each id with its kind: a new filter's id
// need not follow the others'.
struct CFilterChoice
{
    UINT id;
    DWORD kind;
};
constexpr CFilterChoice kFilterChoices[] = {
    {ID_FILTER_NONE, 0}, {ID_FILTER_UNSHARP, FilterFlags::Unsharp}, {ID_FILTER_MOSAIC, FilterFlags::Mosaic}};

// The kinds by id minus the first id of each range.
constexpr DWORD kCcKinds[] = {FilterFlags::ColorBalance, FilterFlags::Level, FilterFlags::Mono,
                              FilterFlags::InvertColor};
// The position is the id minus ID_INVERT_NONE, so the order must follow the ids: offset 0 clears
// both bits and offset 3 sets both.
constexpr DWORD kInvertKinds[] = {0, FilterFlags::InvertX, FilterFlags::InvertY, kInvertMask};

template <size_t N>
int KindOf(const DWORD (&kinds)[N], UINT firstId, UINT id)
{
    if (id < firstId || id - firstId >= N)
        ThrowInternalError(L"filter command id out of range");
    return static_cast<int>(kinds[id - firstId]);
}

// Radio marks: the one id whose kind equals the masked Flags.
template <size_t N>
void SetRadios(WTL::CUpdateUIBase& ui, const DWORD (&kinds)[N], UINT firstId, DWORD flags)
{
    // Whole values are compared, not single bits: with both mirrorings on, the fourth entry alone
    // is marked, not those for X and Y.
    for (size_t i = 0; i < N; ++i)
        ui.UISetRadio(static_cast<int>(firstId + i), kinds[i] == flags);
}

}  // namespace

CFilterSetting& GetFilterSetting()
{
    return GetCurrentSetting().Filter;
}

void AnnounceFilterChange()
{
    if (CSettingManager* manager = CSettingManager::Get())
        manager->FireFilterChanged(nullptr);
    // The window is checked because InvalidateRect with a null handle would invalidate all
    // windows. FALSE repaints without erasing the background first.
    if (const CMainView* view = FindCommandView(); view && view->GetWindow())
        ::InvalidateRect(view->GetWindow(), nullptr, FALSE);
}

void StoreFilterFlags(DWORD flags)
{
    // Stored before the announcement, so a listener that reads the setting sees the new flags.
    GetFilterSetting().Flags = flags;
    AnnounceFilterChange();
}

// Clears kind when all its bits are set and switchOn is false; otherwise sets it. With flags 5 and
// kind 1 the result is 4, or 5 with switchOn.
DWORD NextToggledFlags(DWORD flags, DWORD kind, bool switchOn)
{
    if (switchOn || (flags & kind) != kind)
        return flags | kind;
    return flags & ~kind;
}

std::shared_ptr<CCommandFilter> CCommandFilter::Create(UINT id, ::CMsg* msg)
{
    // Searched by id, not by position, so gaps between the ids do no harm; an id without an entry
    // throws.
    for (const CFilterChoice& choice : kFilterChoices) {
        if (choice.id == id)
            return std::make_shared<CCommandFilter>(msg, static_cast<int>(choice.kind));
    }
    ThrowInternalError(L"filter command id out of range");
}

void CCommandFilter::UpdateUI(WTL::CUpdateUIBase& ui)
{
    // Bits of the other groups are masked out; with no spatial bit left, the 0 matches
    // ID_FILTER_NONE.
    const DWORD spatial = GetFilterSetting().Flags & FilterFlags::kSpatial;
    for (const CFilterChoice& choice : kFilterChoices)
        ui.UISetRadio(static_cast<int>(choice.id), choice.kind == spatial);
}

void CCommandFilter::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    // Read before the store below, since the dialog needs the flags as they were before this
    // command.
    const DWORD saved = GetFilterSetting().Flags;
    const bool right = GetCommandOrigin() == MK_RBUTTON;
    const DWORD kind = static_cast<DWORD>(m_kind);
    // A left click on the active filter switches it off, while a right click keeps it on for its
    // dialog. With Mosaic active, a left click on Mosaic gives 0, a right click gives Mosaic, and
    // either click on Unsharp replaces Mosaic.
    const DWORD spatial = kind == (saved & FilterFlags::kSpatial) && !right ? 0 : kind;
    StoreFilterFlags(spatial | (saved & ~FilterFlags::kSpatial));
    if (!right)
        return;
    const CDialogRunners& runners = GetDialogRunners();
    // ID_FILTER_NONE matches neither branch, so a right click on it opens no dialog.
    if (kind == FilterFlags::Unsharp) {
        RunFilterDialog<CUnsharpSetting>(runners.filters.Of<CUnsharpSetting>(), &CFilterSetting::Unsharp, saved,
                                         [this](const CUnsharpSetting& record) { OnUnsharpChanged(record); });
    } else if (kind == FilterFlags::Mosaic) {
        RunFilterDialog<CMosaicSetting>(runners.filters.Of<CMosaicSetting>(), &CFilterSetting::Mosaic, saved,
                                        [this](const CMosaicSetting& record) { OnMosaicChanged(record); });
    }
}

// Passed to the dialog as its change callback; it stores the parameters, while the flags were
// already stored by ExecImpl.
void CCommandFilter::OnUnsharpChanged(const CUnsharpSetting& record)
{
    StoreFilterRecord(&CFilterSetting::Unsharp, record);
}

void CCommandFilter::OnMosaicChanged(const CMosaicSetting& record)
{
    StoreFilterRecord(&CFilterSetting::Mosaic, record);
}

std::shared_ptr<CCommandCc> CCommandCc::Create(UINT id, ::CMsg* msg)
{
    return std::make_shared<CCommandCc>(msg, KindOf(kCcKinds, ID_CC_BALANCE, id));
}

void CCommandCc::UpdateUI(WTL::CUpdateUIBase& ui)
{
    const DWORD flags = GetFilterSetting().Flags;
    // Check marks, not radio marks, because these kinds can be on together.
    for (size_t i = 0; i < std::size(kCcKinds); ++i)
        ui.UISetCheck(static_cast<int>(ID_CC_BALANCE + i), (flags & kCcKinds[i]) == kCcKinds[i]);
}

void CCommandCc::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const DWORD saved = GetFilterSetting().Flags;
    const bool right = GetCommandOrigin() == MK_RBUTTON;
    const DWORD kind = static_cast<DWORD>(m_kind);
    // A right click forces on a kind that has a dialog, so its parameters are not edited while it
    // is off. Mono and InvertColor have none and toggle with either button.
    const bool hasDialog = kind == FilterFlags::Level || kind == FilterFlags::ColorBalance;
    StoreFilterFlags(NextToggledFlags(saved, kind, hasDialog && right));
    if (!right)
        return;
    const CDialogRunners& runners = GetDialogRunners();
    if (kind == FilterFlags::Level) {
        RunFilterDialog<CLevelSetting>(runners.filters.Of<CLevelSetting>(), &CFilterSetting::Level, saved,
                                       [this](const CLevelSetting& record) { OnLevelChanged(record); });
    } else if (kind == FilterFlags::ColorBalance) {
        RunFilterDialog<CColorBalanceSetting>(
            runners.filters.Of<CColorBalanceSetting>(), &CFilterSetting::ColorBalance, saved,
            [this](const CColorBalanceSetting& record) { OnColorBalanceChanged(record); });
    }
}

void CCommandCc::OnColorBalanceChanged(const CColorBalanceSetting& record)
{
    StoreFilterRecord(&CFilterSetting::ColorBalance, record);
}

void CCommandCc::OnLevelChanged(const CLevelSetting& record)
{
    StoreFilterRecord(&CFilterSetting::Level, record);
}

std::shared_ptr<CCommandInvert> CCommandInvert::Create(UINT id, ::CMsg* msg)
{
    return std::make_shared<CCommandInvert>(msg, KindOf(kInvertKinds, ID_INVERT_NONE, id));
}

void CCommandInvert::UpdateUI(WTL::CUpdateUIBase& ui)
{
    SetRadios(ui, kInvertKinds, ID_INVERT_NONE, GetFilterSetting().Flags & kInvertMask);
}

void CCommandInvert::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const DWORD flags = GetFilterSetting().Flags;
    DWORD invert = static_cast<DWORD>(m_kind) & kInvertMask;
    // Choosing the active mirroring again switches it off.
    if (invert != 0 && invert == (flags & kInvertMask))
        invert = 0;
    // Both mirror bits are replaced together: choosing Y while X is active leaves Y alone, and
    // both at once need the combined entry.
    StoreFilterFlags((flags & ~kInvertMask) | invert);
}

std::shared_ptr<::CCommand> MakeCommandFilter(::CMsg* msg, UINT id)
{
    return CCommandFilter::Create(id, msg);
}

std::shared_ptr<::CCommand> MakeCommandCc(::CMsg* msg, UINT id)
{
    return CCommandCc::Create(id, msg);
}

std::shared_ptr<::CCommand> MakeCommandInvert(::CMsg* msg, UINT id)
{
    return CCommandInvert::Create(id, msg);
}

void RegisterCommandFilter(CCommandRegistry& registry)
{
    registry.Range(ID_FILTER_NONE, ID_FILTER_MOSAIC, &MakeCommandFilter, &CCommandFilter::UpdateUI);
    // The range has to cover exactly the entries of kCcKinds, as the next one does for
    // kInvertKinds, because KindOf throws for an id past the table.
    registry.Range(ID_CC_BALANCE, ID_CC_INVERT, &MakeCommandCc, &CCommandCc::UpdateUI);
    registry.Range(ID_INVERT_NONE, ID_INVERT_XY, &MakeCommandInvert, &CCommandInvert::UpdateUI);
}

}  // namespace fvt
