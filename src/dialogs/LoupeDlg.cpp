/*
 * Binds the loupe dialog's controls to the fields of one working record, m_record, and keeps them
 * consistent while the user edits. Where a number has both a combo box and a track bar, the two
 * are bound to the same field and coupled, so a change in one shows in the other. The change
 * callbacks end in Changed, which refreshes the enabling where the field decides it and then fires
 * the change list. OK runs ValidateCtrls, which commits the typed fields that must hold a valid
 * value.
 */
#include "dialogs/LoupeDlg.h"

#include "dialogs/ControlCoupling.h"
#include "foundation/ResString.h"
#include "resources/strings/settings.h"
#include "settings_dialog/TrackBarSetup.h"
#include "uikit/bound_controls/ComboUtil.h"

#include <type_traits>

namespace fvt {

namespace {

// These counts must match the runs of consecutive string ids that start at IDS_LOUPE_SHAPE_CIRCLE
// and IDS_LOUPE_POS_CENTER.
constexpr UINT kShapeTexts = 2;
constexpr UINT kPosTexts = 5;

// Arithmetic the calculator evaluates: "1/5" stores 0.2.
constexpr const wchar_t* kRateTexts[] = {L"1/5", L"1/4", L"1/3", L"1/2", L"0.75", L"1",
                                         L"1.5", L"2",   L"3",   L"4",   L"5"};

// The typed fields take the range the Loupe section declares where the
// dialog sets no bound of its own, so that no huge value reaches the
// renderer; the line width and the edge keep their own lower bounds.
constexpr CSettingRange<int> kLoupePowerRange{-3, CLoupeSetting::kPower.max};

// An enum field seen as the index of its list entry.
template <auto Field>
CSettingAccessor<CLoupeSetting, int> IndexAccessor()
{
    using TField = std::remove_reference_t<decltype(std::declval<CLoupeSetting&>().*Field)>;
    // The index is cast straight to the enum and back, so the list's entries must stand in the
    // order of the enum's values, counted from 0.
    return {[](const CLoupeSetting& record) { return static_cast<int>(record.*Field); },
            [](CLoupeSetting& record, int index) { record.*Field = static_cast<TField>(index); }};
}

// Reaches one side of the record's Size, so that width and height can share the same binding code
// in InitSizes.
template <LONG SIZE::*Side>
CSettingAccessor<CLoupeSetting, long> SizeAccessor()
{
    return {[](const CLoupeSetting& record) { return record.Size.*Side; },
            [](CLoupeSetting& record, long value) { record.Size.*Side = value; }};
}

void AddTexts(HWND list, UINT firstId, UINT count)
{
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // The string ids must be consecutive. The temporary string lives until SendMessage returns,
    // which is long enough for the list to take the text.
    for (UINT id = firstId; id < firstId + count; ++id)
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CResString(id).Get().c_str()));
}

}  // namespace

void CLoupeDlg::InitControls()
{
    InitRate();
    InitLists();
    InitFlags();
    InitSizes();
    InitLine();
    // Sets the first enabling from the record, as later calls come only with a change.
    UpdateEnabling();
}

void CLoupeDlg::InitRate()
{
    m_rate.Bind(GetDlgItem(kRateCombo), &m_record, FieldAccessor<&CLoupeSetting::Rate>());
    m_rate.SetRange(CLoupeSetting::kRate);
    for (const wchar_t* text : kRateTexts)
        m_rate.AddString(text);
    m_rate.ShowValue();
    // Positions 0 to 20 are the rates 1.0 to 3.0 in tenths.
    m_rateBar.m_low = 10;
    m_rateBar.m_high = 30;
    m_rateBar.m_step = 1;
    m_rateBar.m_scale = 10.0;
    m_rateBar.Bind(GetDlgItem(kRateBar), &m_record, FieldAccessor<&CLoupeSetting::Rate>());
    CouplePair(m_rate, m_rateBar, [this] { Changed(false); });
    // A tick every 10 positions marks the whole rates: position 10 is (10 * 1 + 10) / 10.0 = 2.0.
    SetUpTrackBar(m_rateBar, 0, 10);
}

void CLoupeDlg::InitLists()
{
    // Filled before the binding, since resetting the content afterwards would clear the list's
    // selection.
    AddTexts(GetDlgItem(kShapeList), IDS_LOUPE_SHAPE_CIRCLE, kShapeTexts);
    BindControl(m_shape, GetDlgItem(kShapeList), &m_record, IndexAccessor<&CLoupeSetting::Shape>(),
                [this] { Changed(false); });
    AddTexts(GetDlgItem(kPosList), IDS_LOUPE_POS_CENTER, kPosTexts);
    // The position decides whether the inversion and the margin apply, so this change refreshes
    // the enabling.
    BindControl(m_pos, GetDlgItem(kPosList), &m_record, IndexAccessor<&CLoupeSetting::Pos>(),
                [this] { Changed(true); });
}

void CLoupeDlg::InitFlags()
{
    // The check boxes share the one Flags field; each one's mask picks the bit it stands for.
    const auto flags = FieldAccessor<&CLoupeSetting::Flags>();
    m_invertPos.m_mask = LoupeFlags::InvertPos;
    BindControl(m_invertPos, GetDlgItem(kInvertPosCheck), &m_record, flags, [this] { Changed(false); });
    m_forceInside.m_mask = LoupeFlags::ForceInside;
    BindControl(m_forceInside, GetDlgItem(kForceInsideCheck), &m_record, flags, [this] { Changed(false); });
}

void CLoupeDlg::InitSizes()
{
    const auto changed = [this] { Changed(false); };
    m_margin.Bind(GetDlgItem(kMarginCombo), &m_record, FieldAccessor<&CLoupeSetting::PosMargin>());
    m_margin.SetRange(CLoupeSetting::kPosMargin);
    // The list ends at 64 while the track bar goes on to 100; kPosMargin bounds what may be typed.
    FillComboRange(m_margin, 0, 64, 4, 0);
    m_margin.ShowValue();
    m_marginBar.Bind(GetDlgItem(kMarginBar), &m_record, FieldAccessor<&CLoupeSetting::PosMargin>());
    CouplePair(m_margin, m_marginBar, changed);
    SetUpTrackBar(m_marginBar, CTrackBarNumbers{0, 100, 1, 10, 10});

    // Width and height differ only in their controls and accessor. The table refers to the member
    // controls, not to copies, so the bindings made in the loop outlast it.
    const struct
    {
        CComboBoxLONG<CLoupeSetting>& combo;
        CTrackBarInt<CLoupeSetting, long>& bar;
        int comboId;
        int barId;
        CSettingAccessor<CLoupeSetting, long> accessor;
    } sides[] = {{m_width, m_widthBar, kWidthCombo, kWidthBar, SizeAccessor<&SIZE::cx>()},
                 {m_height, m_heightBar, kHeightCombo, kHeightBar, SizeAccessor<&SIZE::cy>()}};
    for (const auto& side : sides) {
        side.combo.Bind(GetDlgItem(side.comboId), &m_record, side.accessor);
        side.combo.SetRange(CLoupeSetting::kSize);
        FillComboRange(side.combo, 100, 300, 10, 0);
        side.combo.ShowValue();
        side.bar.Bind(GetDlgItem(side.barId), &m_record, side.accessor);
        CouplePair(side.combo, side.bar, changed);
        SetUpTrackBar(side.bar, CTrackBarNumbers{100, 300, 10, 100, 100});
    }

    m_useHeight.m_mask = LoupeFlags::UseHeight;
    BindControl(m_useHeight, GetDlgItem(kUseHeightCheck), &m_record, FieldAccessor<&CLoupeSetting::Flags>(),
                [this] { Changed(true); });
}

void CLoupeDlg::InitLine()
{
    m_lineWidth.Bind(GetDlgItem(kLineWidthCombo), &m_record, FieldAccessor<&CLoupeSetting::LineWidth>());
    // The numbers are tenths shown with one decimal: 0 to 30 fills the list with 0.0 to 3.0, and
    // the entry 1.5 stands for a stored 15.
    FillComboRange(m_lineWidth, 0, 30, 1, 1);
    m_lineWidth.ShowValue();
    m_lineWidth.SetRange(CLoupeSetting::kLineWidth);
    m_lineWidthBar.Bind(GetDlgItem(kLineWidthBar), &m_record, FieldAccessor<&CLoupeSetting::LineWidth>());
    // Going to or from zero width swaps which of the line colour and the edge sharpness is
    // enabled, so the rule is applied.
    CouplePair(m_lineWidth, m_lineWidthBar, [this] { Changed(true); });
    SetUpTrackBar(m_lineWidthBar, CTrackBarNumbers{0, 30, 1, 10, 10});

    BindControl(m_lineColor, GetDlgItem(kLineColorButton), &m_record, FieldAccessor<&CLoupeSetting::LineColor>(),
                [this] { Changed(false); });

    m_power.Bind(GetDlgItem(kPowerCombo), &m_record, FieldAccessor<&CLoupeSetting::Power>());
    m_power.SetRange(kLoupePowerRange);
    FillComboRange(m_power, -3, 10, 1, 0);
    m_power.ShowValue();
    m_powerBar.Bind(GetDlgItem(kPowerBar), &m_record, FieldAccessor<&CLoupeSetting::Power>());
    CouplePair(m_power, m_powerBar, [this] { Changed(false); });
    SetUpTrackBar(m_powerBar, CTrackBarNumbers{-3, 10, 1, 1, 1});
}

// Each commit raises its error, so the first bad field stops OK before the later ones are tried.
// An unused height is skipped, because the user could not correct a value in its disabled combo
// box.
void CLoupeDlg::ValidateCtrls()
{
    m_rate.Commit(false, true);
    m_width.Commit(false, true);
    if (m_record.Flags & LoupeFlags::UseHeight)
        m_height.Commit(false, true);
    m_lineWidth.Commit(false, true);
}

// Works from the record alone, so the field must be stored before this runs. It reads Pos, the
// UseHeight flag and LineWidth; a control that edits one of these has to pass true to Changed.
void CLoupeDlg::UpdateEnabling()
{
    const bool offCentre = m_record.Pos != LoupePos::Center;
    for (const int id : {kInvertPosCheck, kMarginCombo, kMarginBar})
        ::EnableWindow(GetDlgItem(id), offCentre);
    const bool useHeight = (m_record.Flags & LoupeFlags::UseHeight) != 0;
    for (const int id : {kHeightCombo, kHeightBar})
        ::EnableWindow(GetDlgItem(id), useHeight);
    // The edge sharpness shapes a loupe without a frame line.
    const bool line = m_record.LineWidth > 0;
    ::EnableWindow(GetDlgItem(kLineColorButton), line);
    // The opposite of the line colour: with a LineWidth of 0 the sharpness is enabled and the
    // colour is not, with 1 or more the reverse.
    for (const int id : {kPowerCombo, kPowerBar})
        ::EnableWindow(GetDlgItem(id), !line);
}

void CLoupeDlg::Changed(bool rule)
{
    if (rule)
        UpdateEnabling();
    FireChanged(nullptr);
}

}  // namespace fvt
