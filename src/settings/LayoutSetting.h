#pragma once

#include "settings/LayoutAccess.h"
#include "settings/Margin.h"
#include "settings/SettingFields.h"
#include "uikit/bound_controls/SettingRange.h"

namespace fvt {

// How the main view arranges its cells, and where it was.
struct CLayoutSetting
{
    // Cell sizes divide by the ratio and by the rows.
    static constexpr CSettingRange<double> kRatio{0.01, 100.0};
    static constexpr CSettingRange<int> kRows{1, 1000};
    static constexpr CSettingRange<double> kRate{0.0, 1000.0};
    // The image's point at the centre of its cell, in image widths and
    // heights; a little outside the image when the image is smaller.
    static constexpr CSettingRange<double> kImagePos{-10.0, 10.0};

    // Margin0 while zoomed; else Margin1 for one row when UseMargin1 is
    // set; else Margin.
    const CMargin& GetMarginPtr(double rate, int rows) const;
    // A copy of Margin0 while zoomed, else GetMargin.
    CMargin GetMarginForZoom(double rate, int rows) const;
    // The cell margin: CellMargin1 (one row) or CellMargin (more) when in
    // use, else derived from the outer margin by ClampCellMargin.
    CMargin GetMargin(int rows) const;

    // Ratio, Rows, IsOpen, FromRight, RateType, Rate and ImagePos into the
    // layout, releasing its anchor.
    void ApplyToLayout(ILayoutAccess& layout) const;
    // The same back from the layout. ImagePos is the point of a zoomed
    // image at the centre of its cell when keepImagePos is set and the
    // layout holds exactly one cell, with an entry; else the centre.
    void StoreFromLayout(const ILayoutAccess& layout, bool keepImagePos);

    void ClampToRanges() { ClampFields(*this); }

    ::RatioType RatioType = ::RatioType::Mean;
    double Ratio = 1.0;
    double CustomRatio = 1.0;
    int Rows = 4;
    int ZoomedRows = 4;
    int SingledRows = 4;
    bool IsOpen = false;
    bool FromRight = false;
    ::RateType RateType = ::RateType::FIT;
    // 0: not zoomed.
    double Rate = 0.0;
    CImagePos ImagePos;
    CMargin Margin = {16, 16, 16, 16, 16, 16};
    CMargin Margin0 = {};
    CMargin Margin1 = {16, 16, 16, 16, 1, 1};
    CMargin CellMargin = {7, 8, 7, 7, 16, 16};
    CMargin CellMargin1 = {0, 16, 0, 16, 1, 1};
    bool UseMargin1 = true;
    bool UseCellMargin = false;
    bool UseCellMargin1 = false;
    bool ShowInfo = false;
    bool ShowScrollBar = true;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"RatioType", &CLayoutSetting::RatioType),
                          Field(L"Ratio", &CLayoutSetting::Ratio, kRatio),
                          Field(L"CustomRatio", &CLayoutSetting::CustomRatio, kRatio),
                          Field(L"Rows", &CLayoutSetting::Rows, kRows),
                          Field(L"ZoomedRows", &CLayoutSetting::ZoomedRows, kRows),
                          Field(L"SingledRows", &CLayoutSetting::SingledRows, kRows),
                          Field(L"IsOpen", &CLayoutSetting::IsOpen),
                          Field(L"FromRight", &CLayoutSetting::FromRight),
                          Field(L"RateType", &CLayoutSetting::RateType),
                          Field(L"Rate", &CLayoutSetting::Rate, kRate),
                          Field(L"ImagePos", &CLayoutSetting::ImagePos, kImagePos),
                          Field(L"Margin", &CLayoutSetting::Margin),
                          Field(L"Margin0", &CLayoutSetting::Margin0),
                          Field(L"Margin1", &CLayoutSetting::Margin1),
                          Field(L"CellMargin", &CLayoutSetting::CellMargin),
                          Field(L"CellMargin1", &CLayoutSetting::CellMargin1),
                          Field(L"UseMargin1", &CLayoutSetting::UseMargin1),
                          Field(L"UseCellMargin", &CLayoutSetting::UseCellMargin),
                          Field(L"UseCellMargin1", &CLayoutSetting::UseCellMargin1),
                          Field(L"ShowInfo", &CLayoutSetting::ShowInfo),
                          Field(L"ShowScrollBar", &CLayoutSetting::ShowScrollBar)};
    }
};

}  // namespace fvt

// Keeps the cell margin inside half the gaps: left and right within cx,
// and for more than one row top and bottom within cy.
CMargin ClampCellMargin(const CMargin& margin, int rows);
