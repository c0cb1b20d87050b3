#pragma once

#include "atl/AtlCtrls.h"
#include "uikit/bound_controls/BoundCtrl.h"
#include "uikit/bound_controls/BoundEvents.h"

#include <windows.h>

// Track bars bound to a field. A drag commits each new position and, with
// notifyAtEnd, announces its end once more (code TB_ENDTRACK); a click that
// does not move the thumb announces nothing.
template <class T, class TRecord, class TValue>
class CTrackBarT : public CBoundCtrlT<T, WTL::CTrackBarWT<>, CSettingSetter<TRecord, TValue>>
{
public:
    void Scroll(int code)
    {
        CTrackEvent event{true, code};
        if (code == TB_ENDTRACK) {
            if (m_notifyAtEnd && m_movedSinceEnd) {
                m_movedSinceEnd = false;
                this->FireChanged(&event);
            }
            return;
        }
        const int position = this->GetPos();
        if (position == m_lastPosition)
            return;
        m_movedSinceEnd = true;
        m_lastPosition = position;
        this->Store(static_cast<T*>(this)->ValueAt(position), true, &event);
    }

    // Puts the thumb at the field's position.
    void ShowValue()
    {
        m_lastPosition = static_cast<T*>(this)->PositionOf(this->GetValue());
        this->SetPos(m_lastPosition);
    }

    bool m_notifyAtEnd = true;
    bool m_movedSinceEnd = false;
    int m_lastPosition = 0;

protected:
    LRESULT OnReflectedScroll(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        Scroll(LOWORD(wParam));
        return 0;
    }
};

// An int or long field that is the position itself. The tracking list
// hears true when the user takes the thumb and false when the capture ends.
template <class TRecord, class TValue = int>
class CTrackBarInt : public CTrackBarT<CTrackBarInt<TRecord, TValue>, TRecord, TValue>
{
public:
    TValue ValueAt(int position) const { return static_cast<TValue>(position); }
    // The control clamps a field outside its range.
    int PositionOf(TValue value) const { return static_cast<int>(value); }

    virtual void FireTracking(void* argument) { m_tracking.Fire(this, argument); }

    CEventListenerList m_tracking;

    BEGIN_MSG_MAP(CTrackBarInt)
        MESSAGE_HANDLER(OCM_HSCROLL, this->OnReflectedScroll)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        const LRESULT result = this->DefWindowProc(message, wParam, lParam);
        if (::GetCapture() == this->m_hWnd) {
            bool captured = true;
            FireTracking(&captured);
        }
        return result;
    }

    LRESULT OnCaptureChanged(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        const LRESULT result = this->DefWindowProc(message, wParam, lParam);
        bool captured = false;
        FireTracking(&captured);
        return result;
    }
};

// A double field mapped linearly onto positions 0 to (high - low) / step:
// position p is the value (p * step + low) / scale. The owner sets the
// numbers before Bind and gives the control that range.
template <class TRecord>
class CTrackBarDouble : public CTrackBarT<CTrackBarDouble<TRecord>, TRecord, double>
{
public:
    double ValueAt(int position) const { return (static_cast<double>(position) * m_step + m_low) / m_scale; }

    // The nearest step; the ends for a field beyond them.
    int PositionOf(double value) const
    {
        if (m_step <= 0 || !(value > m_low / m_scale))
            return 0;
        if (value >= m_high / m_scale)
            return this->GetRangeMax();
        return (m_step / 2 + static_cast<int>(value * m_scale) - m_low) / m_step;
    }

    int m_low = 0;
    int m_high = 0;
    int m_step = 1;
    double m_scale = 1.0;

    BEGIN_MSG_MAP(CTrackBarDouble)
        MESSAGE_HANDLER(OCM_HSCROLL, this->OnReflectedScroll)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()
};
