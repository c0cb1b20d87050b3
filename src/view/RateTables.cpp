/*
 * Keeps the zoom and loupe value lists as function-local statics, built on first call and returned
 * by reference.
 */
#include "view/RateTables.h"

#include "view/Action.h"

namespace fvt {

const std::vector<double>& InitZoomStepTable()
{
    static const std::vector<double> table{1.0 / 10, 1.0 / 9, 1.0 / 8, 1.0 / 7, 1.0 / 6, 1.0 / 5, 1.0 / 4,
                                           1.0 / 3,  1.0 / 2, 0.75,    1.0,     1.5,     2.0,     3.0,
                                           4.0,      5.0,     6.0,     7.0,     8.0,     9.0,     10.0};
    return table;
}

const std::vector<double>& InitLoupeRateTable()
{
    return InitZoomStepTable();
}

const std::vector<int>& InitLoupeSizeTable()
{
    static const std::vector<int> table = [] {
        std::vector<int> sizes;
        // The upper bound is included, so the list has (900 - 100) / 50 + 1 = 17 sizes.
        for (int size = 100; size <= 900; size += 50)
            sizes.push_back(size);
        return sizes;
    }();
    return table;
}

double StepZoomRate(double value, int step)
{
    // Step 0 skips the table, so a value between two entries comes back unrounded.
    return step == 0 ? value : StepRateTable(InitZoomStepTable(), value, step);
}

}  // namespace fvt
