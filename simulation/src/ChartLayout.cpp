#include "Simulation/ChartLayout.h"

#include <stdexcept>

#include "YenoCalibration/ChartInfo.h"

namespace Simulation {

namespace {

using YenoCalibration::ChartInfo;

// The chart's geometry is the chart layer's; the patch kinds and tones at
// each position are derived here.
static_assert(ChartLayout::PositionCount == ChartInfo::PositionCount &&
              ChartLayout::PageCount == ChartInfo::PageCount &&
              ChartLayout::StripLength == ChartInfo::PatchesPerStrip);
constexpr const auto& pageBegin = ChartInfo::PageBegin;
constexpr int inkOfNozzle[12] = {9, 0, 5, 10, 7, 3, 11, 12, 4, 2, 1, 8};

// Tone pairs (even column, odd column) of the six strips of a group. The
// pages of heads 0 and 1 start a group with 42 and 255; the head-2 pages run
// the pairs the other way round.
constexpr int groupDuty[6][2] = {{42, 255},  {212, 84}, {126, 169},
                                 {126, 169}, {212, 84}, {42, 255}};

} // namespace

int ChartLayout::PageBegin(int page)
{
    if (page < 0 || page > PageCount) throw std::out_of_range("chart page");
    return pageBegin[page];
}

int ChartLayout::PageSize(int page)
{
    return PageBegin(page + 1) - PageBegin(page);
}

std::vector<int> ChartLayout::MeasuredPatchPositions()
{
    std::vector<int> positions;
    positions.reserve(ChartInfo::MeasuredPatchCount);
    for (const auto& [first, end] : ChartInfo::MeasuredRanges) {
        for (int i = first; i < end; ++i) positions.push_back(i);
    }
    return positions;
}

ChartPosition ChartLayout::Position(int index)
{
    if (index < 0 || index >= PositionCount) throw std::out_of_range("chart position");
    int page = 0;
    while (index >= pageBegin[page + 1]) ++page;

    const int local = index - pageBegin[page];
    const int strip = local / StripLength;
    const int column = local % 12;
    const bool firstHalf = local % StripLength < 12;
    const bool evenColumn = column % 2 == 0;

    ChartPosition p;
    p.wave = page < 2 ? 0 : 4;
    const int secondDot = p.wave == 0 ? 1 : 2;
    if (page % 2 == 0) {
        // Heads 0 and 1: six strips a head, the smaller dot first, each strip
        // one nozzle further on.
        const int shift = strip % 6;
        p.head = strip / 6;
        p.nozzle = (column - shift + 12) % 12;
        p.dot = firstHalf ? 0 : secondDot;
        p.duty = groupDuty[shift][evenColumn ? 0 : 1];
    } else {
        if (strip == 0) {
            // The paper strip: the white reference of the sheet.
            p.paper = true;
            p.head = 2;
            p.wave = 0;
            return p;
        }
        // Head 2: nozzles run downwards from 6, the larger dot first.
        const int shift = strip - 1;
        p.head = 2;
        p.nozzle = (6 + shift - column + 12) % 12;
        p.dot = firstHalf ? secondDot : 0;
        p.duty = groupDuty[shift][evenColumn ? 1 : 0];
    }
    p.ink = inkOfNozzle[p.nozzle];
    return p;
}

} // namespace Simulation
