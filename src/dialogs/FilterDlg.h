#pragma once

#include "dialogs/ControlCoupling.h"
#include "settings_dialog/ToolDlg.h"
#include "settings_dialog/TrackBarSetup.h"
#include "uikit/bound_controls/BoundTrackBars.h"
#include "uikit/bound_controls/BoundValueCombo.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/bound_controls/SettingAccessor.h"
#include "uikit/drawing/FontSetting.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>

namespace fvt {

// The numbers FillComboRange adds to a value combo's list; a step of 0 adds
// nothing.
struct CComboListRange
{
    int start = 0;
    int end = 0;
    int step = 0;
};

// One row of a filter dialog's table: a field edited by an editable combo
// box and a track bar beside it.
template <class TRecord, class TValue>
struct CValuePairRow
{
    using Value = TValue;

    int comboId = 0;
    int trackBarId = 0;
    CSettingAccessor<TRecord, TValue> field{};
    // Typed values beyond these are refused; none: any the type holds.
    std::optional<TValue> typedMin{};
    std::optional<TValue> typedMax{};
    CComboListRange lists[2]{};
    // An int field's positions are its values. A double field's positions
    // run from 0 to (max - min) / step, position p being the value
    // (p * step + min) / scale.
    CTrackBarNumbers trackBar;
    int step = 1;
    double scale = 1.0;
    // Committed with its error raised at OK.
    bool validated = false;
};

// Sets up a track bar of an int field from its row.
template <class TRecord, class TValue>
void SetUpPairTrackBar(CTrackBarInt<TRecord, TValue>& trackBar, const CValuePairRow<TRecord, TValue>& row)
{
    SetUpTrackBar(trackBar, row.trackBar);
}

// Sets up a track bar of a double field from its row.
template <class TRecord>
void SetUpPairTrackBar(CTrackBarDouble<TRecord>& trackBar, const CValuePairRow<TRecord, double>& row)
{
    SetUpTrackBar(trackBar, row.trackBar.pageSize, row.trackBar.ticFrequency);
}

template <class TRecord>
void ScaleTrackBar(CTrackBarInt<TRecord, int>&, const CValuePairRow<TRecord, int>&)
{
}

template <class TRecord>
void ScaleTrackBar(CTrackBarDouble<TRecord>& trackBar, const CValuePairRow<TRecord, double>& row)
{
    trackBar.m_low = row.trackBar.min;
    trackBar.m_high = row.trackBar.max;
    trackBar.m_step = row.step;
    trackBar.m_scale = row.scale;
}

// A combo box and a track bar bound to one field that follow each other:
// whichever the user changes, the other shows the new value, then the
// owner hears of the change.
template <class TCombo, class TTrackBar>
class CValuePair
{
public:
    using Record = typename TCombo::Record;
    using Value = typename TCombo::Value;
    using Row = CValuePairRow<Record, Value>;

    CValuePair() = default;
    CValuePair(const CValuePair&) = delete;
    CValuePair& operator=(const CValuePair&) = delete;

    void Bind(HWND dialog, Record* record, const Row& row, int digits, const std::function<void()>& changed)
    {
        m_combo.Bind(::GetDlgItem(dialog, row.comboId), record, row.field);
        if (row.typedMin)
            m_combo.m_converter.m_min = *row.typedMin;
        if (row.typedMax)
            m_combo.m_converter.m_max = *row.typedMax;
        for (const CComboListRange& list : row.lists)
            FillComboRange(m_combo.m_hWnd, list.start, list.end, list.step, digits);
        m_combo.ShowValue();

        ScaleTrackBar(m_trackBar, row);
        m_trackBar.Bind(::GetDlgItem(dialog, row.trackBarId), record, row.field);
        CouplePair(m_combo, m_trackBar, changed);
        SetUpPairTrackBar(m_trackBar, row);
    }

    TCombo m_combo;
    TTrackBar m_trackBar;
};

template <class TRecord>
using CIntPair = CValuePair<CComboBoxInt<TRecord>, CTrackBarInt<TRecord, int>>;
template <class TRecord, int Digits>
using CDoublePair = CValuePair<CComboBoxDouble<TRecord, Digits>, CTrackBarDouble<TRecord>>;

// What the parameter dialog of a display filter is made of, by the record it
// edits (dialogs/FilterDialogForms.h): its template IDD, the decimals kDigits
// of its lists, a row per field in kRows and, for a rule across the fields,
// a Validate(dialog) that OK runs after the rows.
template <class TRecord>
struct CFilterDialogForm;

// The controls of a field of type TValue, its lists shown with Digits decimals.
template <class TRecord, class TValue, int Digits>
struct CFilterPairOf;
template <class TRecord, int Digits>
struct CFilterPairOf<TRecord, int, Digits>
{
    using type = CIntPair<TRecord>;
};
template <class TRecord, int Digits>
struct CFilterPairOf<TRecord, double, Digits>
{
    using type = CDoublePair<TRecord, Digits>;
};

// The shape of every display-filter dialog: a working record, a pair of
// controls per row of the record's form and OK validating the rows that say
// so. The opener copies the record into the live settings on every change
// and restores them unless the dialog ends with OK.
template <class TRecord>
class CFilterDlg : public CToolDlgImpl<CFilterDlg<TRecord>>
{
public:
    using Record = TRecord;
    using Form = CFilterDialogForm<TRecord>;
    using Value = typename std::remove_cvref_t<decltype(Form::kRows[0])>::Value;
    using Pair = typename CFilterPairOf<TRecord, Value, Form::kDigits>::type;
    static constexpr WORD IDD = Form::IDD;
    static constexpr size_t kRowCount = std::size(Form::kRows);

    void InitControls()
    {
        for (size_t i = 0; i < kRowCount; ++i) {
            m_pairs[i].Bind(this->m_hWnd, &m_record, Form::kRows[i], Form::kDigits,
                            [this] { this->FireChanged(nullptr); });
        }
    }

    void ValidateCtrls() override
    {
        for (size_t i = 0; i < kRowCount; ++i) {
            if (Form::kRows[i].validated)
                m_pairs[i].m_combo.Commit(false, true);
        }
        if constexpr (requires { Form::Validate(*this); })
            Form::Validate(*this);
    }

    TRecord m_record;
    std::array<Pair, kRowCount> m_pairs;
};

// Runs a filter dialog of class TDlg over record, owned by owner and in the
// dialog font; changed hears the working record after every change, and
// record holds the dialog's last one when it ends.
template <class TDlg>
INT_PTR RunFilterDlg(HWND owner, const CSimpleFontSetting& dialogFont, typename TDlg::Record& record,
                     const std::function<void(const typename TDlg::Record&)>& changed)
{
    struct CForward
    {
        void OnEvent(void* sender, void*) { changed(static_cast<TDlg*>(sender)->m_record); }
        const std::function<void(const typename TDlg::Record&)>& changed;
    };
    CForward forward{changed};
    TDlg dialog;
    dialog.m_record = record;
    dialog.SetFontSetting(dialogFont, false);
    dialog.m_changedListeners.Add(MakeMemfunListener(&forward, &CForward::OnEvent));
    const INT_PTR result = static_cast<CTemplateDlgImpl<TDlg>&>(dialog).DoModal(owner);
    record = dialog.m_record;
    return result;
}

}  // namespace fvt
