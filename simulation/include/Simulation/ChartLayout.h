#pragma once

#include <vector>

namespace Simulation {

// What stands at one position of the calibration chart: a patch kind at a
// duty, or bare paper.
struct ChartPosition
{
    bool paper = false;
    int head = 0;
    int wave = 0;
    int dot = 0;
    int nozzle = 0;
    int ink = 0;
    int duty = 0;
};

// The 912 positions of the calibration chart in scan order: two sheets of
// two pages, 24 patches a strip. Derived from the rules by which the chart
// is laid out (every patch kind once at each of six tones, the strips of a
// group shifted by one nozzle each), not copied from the chart's tables, so
// the tests that use it also cross-check those tables.
class ChartLayout
{
public:
    static constexpr int PositionCount = 912;
    static constexpr int PageCount = 4;
    static constexpr int StripLength = 24;

    static int PageBegin(int page);
    static int PageSize(int page);
    static int SheetOfPage(int page) { return page / 2; }

    // Position `index` of the whole chart, 0..911.
    static ChartPosition Position(int index);

    // The positions of the measured patches in the order the model pairs
    // them with its sheet rows: pages 0 and 2 whole, pages 1 and 3 without
    // their paper strip, sheet 0 first (864 positions).
    static std::vector<int> MeasuredPatchPositions();
};

} // namespace Simulation
