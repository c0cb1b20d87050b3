#pragma once

#include "atl/AtlWin.h"
#include "uikit/windows/InputKey.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

// A horizontal slider drawn from pictures: a track of a left end, a tiled
// middle and a right end, an optional fill from the left end to the thumb,
// and a thumb with a second picture while focused. Reports to its parent
// with WM_HSCROLL as a horizontal scroll bar does.
class CSlideBar : public ATL::CWindowImpl<CSlideBar, ATL::CWindowW, ATL::CControlWinTraits>,
                  public CIsInputKeyImpl<CSlideBar>
{
public:
    // The ids of one call load in order; an id that cannot be opened keeps
    // its old picture. None repaints.
    void LoadBarImages(LPCWSTR left, LPCWSTR middle, LPCWSTR right, LPCWSTR type);
    void LoadFillImage(LPCWSTR id, LPCWSTR type);
    void LoadThumbImages(LPCWSTR thumb, LPCWSTR focusedThumb, LPCWSTR type);

    // Keeps the position, even outside the new range.
    void SetRange(int minimum, int maximum, bool redraw);
    // Sends nothing.
    void SetPos(int position);

    bool IsInputKey(UINT key, UINT modifiers) override;

    // The geometry of the current client rectangle.
    RECT GetTrackRect() const;
    int GetTravel() const;
    // The thumb's centre; 0 with an empty rectangle for a position out of range.
    int GetThumbX() const;
    RECT GetThumbRect() const;
    // The position a pointer at client x stands for.
    int PosFromX(int x) const;

    int m_pos = 0;
    int m_min = 0;
    int m_max = 0;

    BEGIN_MSG_MAP(CSlideBar)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_SETFOCUS, OnFocus)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnFocus)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    END_MSG_MAP()

private:
    enum Picture
    {
        TRACK_LEFT,
        TRACK_MIDDLE,
        TRACK_RIGHT,
        FILL,
        THUMB,
        FOCUSED_THUMB,
        PICTURE_COUNT,
    };

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFocus(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

    void LoadPicture(Picture picture, LPCWSTR id, LPCWSTR type);
    int PictureWidth(Picture picture) const;
    bool HasTrack() const;
    bool InRange() const { return m_pos >= m_min && m_pos <= m_max; }
    int LeftInset() const;
    int RightInset() const;
    // Moves to the position and repaints what changed; whether it moved.
    bool MoveTo(int position);
    // A key or wheel move: clamped, then notified as a line step for one
    // step either way and SB_THUMBPOSITION for more.
    void StepBy(int steps);
    void Notify(int code);
    void Paint(HDC dc);

    std::shared_ptr<Gdiplus::Image> m_pictures[PICTURE_COUNT];
};
