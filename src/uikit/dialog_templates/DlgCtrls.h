#pragma once

#include "uikit/dialog_templates/WindowPos.h"

#include <windows.h>

#include <memory>
#include <vector>

// A child control made in code: id, preferred size, class and style. The
// owner may change the size between layouts.
struct CDlgCtrl
{
    int m_id = 0;
    SIZE m_size{};
    const wchar_t* m_className = nullptr;
    DWORD m_style = 0;
};

// One row of child controls, left to right, created in one call and placed
// into a CWindowPos batch on every resize. The centred layouts put each
// control's middle on origin.y.
class CDlgCtrls : public std::vector<std::shared_ptr<CDlgCtrl>>
{
public:
    void Add(int id, SIZE size, const wchar_t* className, DWORD style);
    // The results are not examined: the owner finds the windows by id.
    void CreateWindows(HWND parent) const;
    void Show(HWND parent, int command) const;

    int GetMaxHeight(int minimum) const;
    int GetTotalWidth(int gap) const;

    // Tops at origin.y, each height (or its own cy when height is 0).
    void LayoutTop(CWindowPosBatch& batch, HWND parent, POINT origin, int gap, int height) const;
    void LayoutLeft(CWindowPosBatch& batch, HWND parent, POINT origin, int gap) const;
    // From origin.x + width leftwards; what passes origin.x collapses to
    // zero width.
    void LayoutRight(CWindowPosBatch& batch, HWND parent, POINT origin, int width, int gap) const;
    // Grows the controls over width in proportion to their preferred widths;
    // when these do not fit (or sum to 0) every control collapses.
    void LayoutStretch(CWindowPosBatch& batch, HWND parent, POINT origin, int width, int gap) const;
};

// A distance designed for designUnit, scaled to unit (64-bit product,
// truncated); kept as it is when designUnit is 0.
int ScaleLayoutMetric(int distance, int designUnit, int unit);
// A metric table designed for the unit in entry 0, scaled to unit; entry 0
// becomes unit.
std::vector<int> ScaleLayoutMetrics(const std::vector<int>& table, int unit);
