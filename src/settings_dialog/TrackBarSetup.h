#pragma once

#include "uikit/bound_controls/BoundTrackBars.h"

// The numbers a dialog gives a track bar; a size or frequency of 0 leaves
// the control's own.
struct CTrackBarNumbers
{
    int min = 0;
    int max = 100;
    int lineSize = 0;
    int pageSize = 0;
    int ticFrequency = 0;
};

// Sets range, line and page size, then tics, and shows the field. Call it
// after the control's handler is attached.
template <class TTrackBar>
void SetUpTrackBar(TTrackBar& trackBar, const CTrackBarNumbers& numbers)
{
    trackBar.SetRange(numbers.min, numbers.max);
    if (numbers.lineSize != 0)
        trackBar.SetLineSize(numbers.lineSize);
    if (numbers.pageSize != 0)
        trackBar.SetPageSize(numbers.pageSize);
    if (numbers.ticFrequency != 0)
        trackBar.SetTicFreq(numbers.ticFrequency);
    trackBar.ShowValue();
}

// A double track bar's range is its positions: 0 to (high - low) / step.
template <class TRecord>
void SetUpTrackBar(CTrackBarDouble<TRecord>& trackBar, int pageSize, int ticFrequency)
{
    const int positions = trackBar.m_step > 0 ? (trackBar.m_high - trackBar.m_low) / trackBar.m_step : 0;
    SetUpTrackBar(trackBar, CTrackBarNumbers{0, positions, 0, pageSize, ticFrequency});
}
