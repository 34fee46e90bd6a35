#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace YenoCalibration {

// The chart information as the chart layer keeps it: one entry per chart
// position, with the L*a*b* the position should measure.
class ChartInfo
{
public:
    // The chart's geometry, which everything that prints, scans or reads the
    // chart shares. Its positions run in scan order, strip by strip, over
    // four pages, two to a sheet. The first strip of a sheet's second page
    // is bare paper, the white reference of the sheet; every other position
    // carries a patch. The strip length, the strips of each page and the
    // page of the paper strip are given; the rest follows from them.
    static constexpr int PatchesPerStrip = 24;
    static constexpr int PageCount = 4;
    static constexpr int PagesPerSheet = 2;
    static constexpr int SheetCount = PageCount / PagesPerSheet;
    static constexpr std::array<int, PageCount> StripsOfPage = {12, 7, 12, 7};
    // The page of a sheet that opens with the paper strip.
    static constexpr int PaperPageOfSheet = 1;
    // One strip of paper.
    static constexpr int PaperPositionsPerSheet = PatchesPerStrip;

    static constexpr std::array<int, PageCount> PageRows = [] {
        std::array<int, PageCount> rows{};
        for (int page = 0; page < PageCount; ++page)
            rows[page] = StripsOfPage[page] * PatchesPerStrip;
        return rows;
    }();
    // Page p holds the positions [PageBegin[p], PageBegin[p + 1]).
    static constexpr std::array<int, PageCount + 1> PageBegin = [] {
        std::array<int, PageCount + 1> begin{};
        for (int page = 0; page < PageCount; ++page) begin[page + 1] = begin[page] + PageRows[page];
        return begin;
    }();
    static constexpr int PositionCount = PageBegin[PageCount];
    static constexpr int StripCount = PositionCount / PatchesPerStrip;
    static constexpr int PositionsPerSheet = PageBegin[PagesPerSheet];

    // The positions of the measured patches, [first, end) a page: the chart
    // without its paper strips, in the order the model pairs them with the
    // rows of its sheets, which put the paper strip first.
    static constexpr std::array<std::pair<int, int>, PageCount> MeasuredRanges = [] {
        std::array<std::pair<int, int>, PageCount> ranges{};
        for (int page = 0; page < PageCount; ++page) {
            const bool paper = page % PagesPerSheet == PaperPageOfSheet;
            ranges[page] = {PageBegin[page] + (paper ? PaperPositionsPerSheet : 0),
                            PageBegin[page + 1]};
        }
        return ranges;
    }();
    static constexpr int MeasuredPatchCount = PositionCount - SheetCount * PaperPositionsPerSheet;

    // The selectors are plain numbers: head 0..2, wave 0, 2 or 4, dot 0..2,
    // nozzle 0..11, and the ink code of the nozzle row.
    enum Head : std::int32_t {};
    enum Wave : std::int32_t {};
    enum Dot : std::int32_t {};
    enum Nozzle : std::int32_t {};
    enum Ink : std::int32_t {};

    // 48 bytes. The first 32 are the calculation layer's patch record, field
    // for field, so an entry is cut to that form by copying those fields.
    struct PatchInfo
    {
        Head head;
        Wave wave;
        Dot dot;
        Nozzle nozzle;
        Ink ink;
        std::int32_t duty;
        double reflectionRate = 0.0;
        float lab[3];
    };

    ChartInfo() = default;
    explicit ChartInfo(std::vector<PatchInfo> patchInfo);

    // (index, duty) of every entry of that head, wave, nozzle and dot, in
    // ascending duty.
    std::vector<std::pair<int, int>> SelectPatchInfo(int head, int wave, int nozzle, int dot) const;

    const std::vector<PatchInfo>& GetPatchInfo() const { return patchInfo_; }

protected:
    std::vector<PatchInfo> patchInfo_;
};

// The chart as it is printed: 38 strips, pages [0, 288), [288, 456),
// [456, 744) and [744, 912), sheets of 456 positions, and 864 patches that
// leave out [288, 312) and [744, 768).
static_assert(ChartInfo::StripCount == 38 && ChartInfo::PositionCount == 912);
static_assert(ChartInfo::PageRows == std::array{288, 168, 288, 168});
static_assert(ChartInfo::PageBegin == std::array{0, 288, 456, 744, 912});
static_assert(ChartInfo::PositionsPerSheet * ChartInfo::SheetCount == ChartInfo::PositionCount);
static_assert(ChartInfo::MeasuredRanges ==
              std::array<std::pair<int, int>, 4>{{{0, 288}, {312, 456}, {456, 744}, {768, 912}}});
static_assert(ChartInfo::MeasuredPatchCount == 864);

static_assert(sizeof(ChartInfo::PatchInfo) == 48);
static_assert(offsetof(ChartInfo::PatchInfo, head) == 0);
static_assert(offsetof(ChartInfo::PatchInfo, wave) == 4);
static_assert(offsetof(ChartInfo::PatchInfo, dot) == 8);
static_assert(offsetof(ChartInfo::PatchInfo, nozzle) == 12);
static_assert(offsetof(ChartInfo::PatchInfo, ink) == 16);
static_assert(offsetof(ChartInfo::PatchInfo, duty) == 20);
static_assert(offsetof(ChartInfo::PatchInfo, reflectionRate) == 24);
static_assert(offsetof(ChartInfo::PatchInfo, lab) == 32);
static_assert(sizeof(ChartInfo::Head) == 4 && sizeof(ChartInfo::Wave) == 4 &&
              sizeof(ChartInfo::Dot) == 4 && sizeof(ChartInfo::Nozzle) == 4 &&
              sizeof(ChartInfo::Ink) == 4);

} // namespace YenoCalibration
