/*
 * Checks the chart that CreatePatchInfo builds from a duty table and an arrangement table, both as
 * a whole and at chosen positions, and the shorter records that CreateCalculationPatchInfo makes
 * from the same kind of input. AppendPatchInfo supplies the patch list, ArrangeChartInfo picks
 * entries from it by 1-based number and gives the printed ones their position's duty, and
 * SetTargetLab looks up the target colour. The 912 default positions form four pages, starting at
 * 0, 288, 456 and 744. Several tests derive their expected values through KindOf and kInk, which
 * therefore have to agree with the order of the patch list.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>
#include <numeric>
#include <tuple>

#include "CalibrationNativeLib/ChartInfo.h"
#include "Fingerprint.h"
#include "Tarvo7DRIMNative/CalculationPatchInfo.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using Tarvo7DRIMNative::Tarvo7ArrangeTable;
using Tarvo7DRIMNative::Tarvo7ChartDutyTable;
using Tarvo7DRIMNative::Tarvo7ChartInfo;
using PatchInfo = YenoCalibration::ChartInfo::PatchInfo;
using CalculationPatchInfo = CalibrationNativeLib::ChartInfo::PatchInfo;

// The calculation record is the leading part of the chart record.
static_assert(offsetof(PatchInfo, duty) == offsetof(CalculationPatchInfo, duty));
static_assert(offsetof(PatchInfo, reflectionRate) ==
              offsetof(CalculationPatchInfo, reflectionRate));
// The shorter record has to end exactly where lab begins, so a field added before lab in only one
// of the two records stops the build here.
static_assert(offsetof(PatchInfo, lab) == sizeof(CalculationPatchInfo));

namespace {

// Ink code by nozzle row: row 6 carries ink 11, for example. Paper entries do not follow this
// table, since they combine nozzle 0 with ink 0 instead of 9.
const std::array<int, 12> kInk = {9, 0, 5, 10, 7, 3, 11, 12, 4, 2, 1, 8};

struct Kind
{
    int head, wave, dot, nozzle;
};

// Patch number k (1-based) of the 324-entry patch list.
Kind KindOf(int number)
{
    // The nozzle runs fastest, then dot, wave and head: 12 nozzles, 3 dots and 3 waves (0, 2, 4)
    // make 108 numbers per head. Number 235 has index 234, which gives head 2, wave 2 * (18 / 36)
    // = 0, dot 18 / 12 = 1 and nozzle 6.
    const int index = number - 1;
    return {index / 108, 2 * (index % 108 / 36), index % 36 / 12, index % 12};
}

std::vector<PatchInfo> DefaultChart()
{
    return Tarvo7ChartInfo::CreatePatchInfo(Tarvo7ChartDutyTable().Values(),
                                            Tarvo7ArrangeTable().Values());
}

// Compares without a tolerance, so a target has to be the very float written in the test.
void ExpectLab(const PatchInfo& patch, float l, float a, float b)
{
    EXPECT_EQ(patch.lab[0], l);
    EXPECT_EQ(patch.lab[1], a);
    EXPECT_EQ(patch.lab[2], b);
}

bool IsPaper(const PatchInfo& p)
{
    // Ink 0 and duty 0 tell paper from a printed patch of the same head, wave, dot and nozzle,
    // whose ink is 9. The f suffixes matter: the double 96.2 is not equal to the float 96.2f.
    return p.head == 2 && p.wave == 0 && p.dot == 0 && p.nozzle == 0 && p.ink == 0 && p.duty == 0 &&
           p.reflectionRate == 0.0 && p.lab[0] == 96.2f && p.lab[1] == -0.9f && p.lab[2] == 1.17f;
}

// Expects the call to throw with the given function name. A line of 0 leaves the reported line
// number unchecked, for callers that only care which function refused the input.
template <class Call> void ExpectInternalError(Call call, const char* function, int line)
{
    try {
        call();
        // This records a failure without throwing, so the helper still returns normally. An
        // exception of another type is not caught here and reaches the test framework, which fails
        // the test.
        ADD_FAILURE() << "no exception";
    } catch (const YenoCommonNative::YenoRuntimeException& e) {
        EXPECT_STREQ(e.what(), "Internal Error(ArrangeChartInfo)");
        EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_RESOURCE);
        EXPECT_EQ(e.Function(), function);
        if (line > 0) {
            EXPECT_EQ(e.Line(), line);
        }
    }
}

constexpr const char* kArrange = "Tarvo7DRIMNative::Tarvo7ChartInfo::ArrangeChartInfo";
constexpr const char* kCalculation = "Tarvo7DRIMNative::CreateCalculationPatchInfo";

// One hash stands for the whole chart, so a mismatch does not tell which entry changed. The tests
// below narrow it down by page, strip and position.
TEST(Tarvo7ChartInfo, DefaultChartFingerprint)
{
    // Taken from the printed tables and the arrangement rules, independently
    // of this code: every field of all 912 entries.
    EXPECT_EQ(FingerprintOf(DefaultChart()), 0xe2470255166ab7a4ull);
}

TEST(Tarvo7ChartInfo, PaperOnlyInThePaperStrips)
{
    const std::vector<PatchInfo> chart = DefaultChart();
    ASSERT_EQ(chart.size(), 912u);
    for (std::size_t i = 0; i < chart.size(); ++i) {
        // The paper strips are the first 24 positions of the second page (288) and of the fourth
        // (744).
        const bool paperStrip = (i >= 288 && i < 312) || (i >= 744 && i < 768);
        EXPECT_EQ(IsPaper(chart[i]), paperStrip) << i;
        if (!paperStrip) {
            EXPECT_EQ(chart[i].ink, kInk[static_cast<std::size_t>(chart[i].nozzle)]) << i;
        }
    }
}

// Each page holds every one of its patch kinds once at each of the six
// tones, nothing else but its paper strip.
TEST(Tarvo7ChartInfo, PagesHoldTheirKindsOnceAtEachTone)
{
    struct Page
    {
        std::size_t begin, end;
        std::vector<int> heads;
        int wave;
        std::array<int, 2> dots;
        bool paperStrip;
    };
    // Printed positions per page are heads * 2 dots * 12 nozzles * 6 tones. Two heads give 288,
    // while one head gives 144, and the paper strip brings that page to 168.
    const Page pages[] = {
        {0, 288, {0, 1}, 0, {0, 1}, false},
        {288, 456, {2}, 0, {0, 1}, true},
        {456, 744, {0, 1}, 4, {0, 2}, false},
        {744, 912, {2}, 4, {0, 2}, true},
    };
    const std::vector<PatchInfo> chart = DefaultChart();
    for (const Page& page : pages) {
        std::map<std::tuple<int, int, int, int, int>, int> seen;
        std::size_t first = page.begin;
        if (page.paperStrip) {
            for (std::size_t i = first; i < first + 24; ++i) {
                EXPECT_TRUE(IsPaper(chart[i])) << i;
            }
            first += 24;
        }
        for (std::size_t i = first; i < page.end; ++i) {
            const PatchInfo& p = chart[i];
            // Counting instead of collecting a set makes a duplicate visible as 2. A missing patch
            // shows as an absent key and a foreign one as an extra key, so the single map
            // comparison below covers all three.
            ++seen[{p.head, p.wave, p.dot, p.nozzle, p.duty}];
        }
        std::map<std::tuple<int, int, int, int, int>, int> expected;
        for (int head : page.heads) {
            for (int dot : page.dots) {
                for (int nozzle = 0; nozzle < 12; ++nozzle) {
                    for (int duty : {42, 84, 126, 169, 212, 255}) {
                        expected[{head, page.wave, dot, nozzle, duty}] = 1;
                    }
                }
            }
        }
        EXPECT_EQ(seen, expected) << "page from " << page.begin;
        // With every expected count at 1, the number of printed positions has to equal the number
        // of keys.
        EXPECT_EQ(page.end - first, expected.size());
    }
}

// Pins the first position of each half, the first printed position of the second page and the very
// last position of the chart.
TEST(Tarvo7ChartInfo, EdgePositions)
{
    const std::vector<PatchInfo> chart = DefaultChart();
    const PatchInfo& first = chart[0];
    EXPECT_EQ(std::tie(first.head, first.wave, first.dot, first.nozzle, first.ink, first.duty),
              std::make_tuple(0, 0, 0, 0, 9, 42));
    EXPECT_EQ(first.reflectionRate, 0.0);
    ExpectLab(first, 93.9f, 4.05f, -0.7f);

    const PatchInfo& page2 = chart[456];
    EXPECT_EQ(std::tie(page2.head, page2.wave, page2.dot, page2.nozzle, page2.ink, page2.duty),
              std::make_tuple(0, 4, 0, 0, 9, 42));
    ExpectLab(page2, 88.4f, 16.6f, -5.6f);

    const PatchInfo& page1 = chart[312];
    EXPECT_EQ(std::tie(page1.head, page1.wave, page1.dot, page1.nozzle, page1.ink, page1.duty),
              std::make_tuple(2, 0, 1, 6, 11, 255));
    ExpectLab(page1, 68.1f, 58.1f, 64.8f);

    // Same wave, dot, nozzle and duty as position 456 but head 2 instead of head 0, and yet the
    // same target: the head does not affect the colour.
    const PatchInfo& last = chart[911];
    EXPECT_EQ(std::tie(last.head, last.wave, last.dot, last.nozzle, last.ink, last.duty),
              std::make_tuple(2, 4, 0, 0, 9, 42));
    ExpectLab(last, 88.4f, 16.6f, -5.6f);
}

// One full strip of each page: the patch numbers after the shift, as the
// printed arrangement gives them, and the duties of the printed duty table.
TEST(Tarvo7ChartInfo, OneFullStripOfEachPage)
{
    struct Strip
    {
        std::size_t begin;
        std::array<int, 24> number;
        std::array<int, 2> duties; // alternating from position 0
        std::array<float, 3> firstLab;
    };
    // Each begin is the page start plus 24 per strip: 0 + 7 * 24 = 168, 288 + 24 = 312, 456 + 24 =
    // 480 and 744 + 6 * 24 = 888. On the pages with paper, strip 0 is the paper strip.
    const Strip strips[] = {
        // page 0, strip 7: head 1, wave 0
        {168,
         {120, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
          132, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131},
         {212, 84},
         {83.9f, -19.0f, -18.0f}},
        // page 1, strip 1: head 2, wave 0
        {312,
         {235, 234, 233, 232, 231, 230, 229, 240, 239, 238, 237, 236,
          223, 222, 221, 220, 219, 218, 217, 228, 227, 226, 225, 224},
         {255, 42},
         {68.1f, 58.1f, 64.8f}},
        // page 2, strip 1: head 0, wave 4
        {480,
         {84,  73, 74, 75, 76,  77,  78,  79,  80,  81,  82,  83,
          108, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107},
         {212, 84},
         {65.5f, -34.0f, -44.0f}},
        // page 3, strip 6: head 2, wave 4
        {888,
         {324, 323, 322, 321, 320, 319, 318, 317, 316, 315, 314, 313,
          300, 299, 298, 297, 296, 295, 294, 293, 292, 291, 290, 289},
         {255, 42},
         {54.3f, -28.0f, -56.0f}},
    };
    const std::vector<PatchInfo> chart = DefaultChart();
    for (const Strip& strip : strips) {
        for (std::size_t i = 0; i < 24; ++i) {
            const PatchInfo& p = chart[strip.begin + i];
            // The expected fields come from the patch number alone. Number 120, for example, has
            // index 119 and so means head 1, wave 0, dot 0, nozzle 11, hence ink 8.
            const Kind kind = KindOf(strip.number[i]);
            EXPECT_EQ(std::tie(p.head, p.wave, p.dot, p.nozzle, p.ink, p.duty),
                      std::make_tuple(kind.head, kind.wave, kind.dot, kind.nozzle,
                                      kInk[static_cast<std::size_t>(kind.nozzle)],
                                      strip.duties[i % 2]))
                << strip.begin + i;
        }
        ExpectLab(chart[strip.begin], strip.firstLab[0], strip.firstLab[1], strip.firstLab[2]);
    }
}

TEST(Tarvo7ChartInfo, PatchListOrderAndInkCodes)
{
    std::vector<PatchInfo> nozzleRows;
    // The arguments are head, wave and dot. One call appends the 12 nozzle rows in order, with
    // duty and lab still zero, because those are filled in only when the list is arranged.
    Tarvo7ChartInfo::AppendPatchInfo(nozzleRows, 1, 4, 2);
    ASSERT_EQ(nozzleRows.size(), 12u);
    for (int nozzle = 0; nozzle < 12; ++nozzle) {
        const PatchInfo& p = nozzleRows[static_cast<std::size_t>(nozzle)];
        EXPECT_EQ(std::tie(p.head, p.wave, p.dot, p.nozzle, p.ink, p.duty),
                  std::make_tuple(1, 4, 2, nozzle, kInk[static_cast<std::size_t>(nozzle)], 0));
        EXPECT_EQ(p.reflectionRate, 0.0);
        ExpectLab(p, 0.0f, 0.0f, 0.0f);
    }

    // Arranging the numbers 1..324 in order gives the patch list itself.
    std::vector<int> arrange(324);
    // Starts at 1 because arrangement numbers are 1-based and 0 means paper.
    std::iota(arrange.begin(), arrange.end(), 1);
    const std::vector<PatchInfo> list =
        Tarvo7ChartInfo::CreatePatchInfo(std::vector<int>(324, 0), arrange);
    ASSERT_EQ(list.size(), 324u);
    for (int number = 1; number <= 324; ++number) {
        const PatchInfo& p = list[static_cast<std::size_t>(number - 1)];
        const Kind kind = KindOf(number);
        EXPECT_EQ(std::tie(p.head, p.wave, p.dot, p.nozzle),
                  std::tie(kind.head, kind.wave, kind.dot, kind.nozzle))
            << number;
    }
}

TEST(Tarvo7ChartInfo, TargetsOfUnknownDutiesWavesAndRows)
{
    // Three calls give a 36-entry list in which arrangement numbers refer to the order of
    // appending, not to the full 324-entry list. Number 13 is therefore wave 4, dot 1 here.
    std::vector<PatchInfo> patches;
    Tarvo7ChartInfo::AppendPatchInfo(patches, 0, 0, 0); // numbers 1..12
    Tarvo7ChartInfo::AppendPatchInfo(patches, 0, 4, 1); // numbers 13..24
    Tarvo7ChartInfo::AppendPatchInfo(patches, 0, 2, 0); // numbers 25..36

    // A duty that is none of the six tones takes the table's paper colour.
    const std::vector<PatchInfo> chart =
        Tarvo7ChartInfo::ArrangeChartInfo(patches, {100, 100, 255, 84}, {1, 13, 25, 0});
    ASSERT_EQ(chart.size(), 4u);
    // The two unknown duties show that the fallback colour is not shared: the entry of wave 0 gets
    // 96.3 and 1.19, the entry of wave 4 gets 96.2 and 1.17.
    ExpectLab(chart[0], 96.3f, -0.9f, 1.19f);
    ExpectLab(chart[1], 96.2f, -0.9f, 1.17f);
    // Wave 2 has no targets: the copied lab stays.
    ExpectLab(chart[2], 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(chart[2].duty, 255);
    // Paper ignores the position's duty.
    EXPECT_TRUE(IsPaper(chart[3]));

    // Wave 0 with dot 2 does not occur on the default chart, but SetTargetLab still has a target
    // for it.
    PatchInfo patch = patches[0];
    patch.duty = 169;
    patch.dot = YenoCalibration::ChartInfo::Dot{2};
    Tarvo7ChartInfo::SetTargetLab(patch);
    ExpectLab(patch, 75.8f, 45.1f, -14.0f);

    // A nozzle row outside the tables keeps its lab instead of reading past them.
    for (int nozzle : {12, -1, INT_MAX}) {
        PatchInfo odd = patches[0];
        odd.nozzle = YenoCalibration::ChartInfo::Nozzle{nozzle};
        // Distinct non-zero values, so that a lab left alone cannot be mistaken for one that was
        // reset to zero.
        odd.lab[0] = 1.0f;
        odd.lab[1] = 2.0f;
        odd.lab[2] = 3.0f;
        Tarvo7ChartInfo::SetTargetLab(odd);
        ExpectLab(odd, 1.0f, 2.0f, 3.0f);
    }
}

TEST(Tarvo7ChartInfo, ArrangementValuesAtTheEdgesOfThePatchList)
{
    // Number 324 is the last valid one and names the last kind. Zero and every negative value
    // tried here, down to INT_MIN, mean paper, and the duty given for those positions is not used.
    const std::vector<PatchInfo> chart =
        Tarvo7ChartInfo::CreatePatchInfo({42, 0, 0, 0}, {324, 0, -1, INT_MIN});
    ASSERT_EQ(chart.size(), 4u);
    EXPECT_EQ(std::tie(chart[0].head, chart[0].wave, chart[0].dot, chart[0].nozzle),
              std::make_tuple(2, 4, 2, 11));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(IsPaper(chart[i])) << i;
    }

    EXPECT_TRUE(Tarvo7ChartInfo::CreatePatchInfo({}, {}).empty());
    // A number past the list is refused, also against a shorter list.
    for (int value : {325, 1000, INT_MAX}) {
        ExpectInternalError(
            [&] {
                // The valid number 1 comes first, so the refusal has to come from checking the
                // second entry.
                Tarvo7ChartInfo::CreatePatchInfo({42, 42}, {1, value});
            },
            kArrange, 0);
    }
    std::vector<PatchInfo> twelve;
    Tarvo7ChartInfo::AppendPatchInfo(twelve, 0, 0, 0);
    // The upper bound is the size of the list passed in: with 12 entries, 12 is accepted and 13 is
    // refused, although 13 would be valid in the full list.
    EXPECT_EQ(Tarvo7ChartInfo::ArrangeChartInfo(twelve, {42}, {12}).size(), 1u);
    ExpectInternalError([&] { Tarvo7ChartInfo::ArrangeChartInfo(twelve, {42}, {13}); }, kArrange,
                        0);
}

TEST(Tarvo7ChartInfo, DutyAndArrangementOfDifferentLengthsAreRefused)
{
    const Tarvo7ChartDutyTable duty;
    // Cuts the 912 duties to 864 so that they no longer pair up with the 912 arrangement numbers.
    // Both tables need the same length, because position i takes its duty and its number from
    // index i.
    const std::vector<int> duty864(duty.Values().begin(), duty.Values().begin() + 864);
    const Tarvo7ArrangeTable arrange;
    ExpectInternalError([&] { Tarvo7ChartInfo::CreatePatchInfo(duty864, arrange.Values()); },
                        kArrange, 125);
    ExpectInternalError([] { Tarvo7ChartInfo::CreatePatchInfo({}, {1}); }, kArrange, 125);
}

TEST(Tarvo7ChartInfo, ConstructorHoldsTheDefaultChart)
{
    // The braces are needed: with parentheses this line would declare a function instead of an
    // object.
    const Tarvo7ChartInfo info{Tarvo7ChartDutyTable(), Tarvo7ArrangeTable()};
    EXPECT_EQ(FingerprintOf(info.GetPatchInfo()), FingerprintOf(DefaultChart()));
    // SelectPatchInfo takes head, wave, nozzle and dot, while AppendPatchInfo takes the dot third.
    // Swapping the last two arguments compiles and silently selects another kind.
    EXPECT_EQ(info.SelectPatchInfo(2, 4, 11, 2).size(), 6u);
}

TEST(Tarvo7ChartInfo, DefaultChartSelectsByKindInAscendingDuty)
{
    const YenoCalibration::ChartInfo chart(DefaultChart());
    // Pairs of chart position and duty. The kind recurs once per strip, one place further along
    // each time, so the positions are 24 + 1 = 25 apart.
    const std::vector<std::pair<int, int>> first = {{0, 42},   {25, 84},   {50, 126},
                                                    {75, 169}, {100, 212}, {125, 255}};
    EXPECT_EQ(chart.SelectPatchInfo(0, 0, 0, 0), first);
    // Never printed: wave 2, wave 0 with dot 2, wave 4 with dot 1.
    EXPECT_TRUE(chart.SelectPatchInfo(0, 2, 0, 0).empty());
    EXPECT_TRUE(chart.SelectPatchInfo(1, 0, 3, 2).empty());
    EXPECT_TRUE(chart.SelectPatchInfo(2, 4, 5, 1).empty());
    // The paper entries count as head 2, wave 0, dot 0, nozzle 0 at duty 0.
    const auto paperKind = chart.SelectPatchInfo(2, 0, 0, 0);
    // 48 paper entries from two strips of 24, plus the 6 printed tones of that kind. The ascending
    // order puts the paper first.
    ASSERT_EQ(paperKind.size(), 54u);
    EXPECT_EQ(paperKind.front().second, 0);
    EXPECT_EQ(paperKind.back().second, 255);
}

TEST(CalculationChartInfo, SameRecordsAsTheChartWithoutPaper)
{
    // The 864 printed positions of the built-in chart.
    const std::vector<PatchInfo> chart = DefaultChart();
    const Tarvo7ChartDutyTable dutyTable;
    const Tarvo7ArrangeTable arrangeTable;
    const std::vector<int>& allDuty = dutyTable.Values();
    const std::vector<int>& allArrange = arrangeTable.Values();
    std::vector<int> duty, arrange;
    std::vector<PatchInfo> expected;
    for (std::size_t i = 0; i < chart.size(); ++i) {
        // Numbers above 0 are printed patches. Dropping the 48 paper positions from 912 leaves
        // 864, and chart[i] is kept in step so that the records can be compared index by index.
        if (allArrange[i] > 0) {
            duty.push_back(allDuty[i]);
            arrange.push_back(allArrange[i]);
            expected.push_back(chart[i]);
        }
    }
    ASSERT_EQ(arrange.size(), 864u);
    const std::vector<CalculationPatchInfo> records =
        Tarvo7DRIMNative::CreateCalculationPatchInfo(duty, arrange);
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CalculationPatchInfo& r = records[i];
        const PatchInfo& e = expected[i];
        EXPECT_EQ(std::tie(r.head, r.wave, r.dot, r.nozzle, r.ink, r.duty, r.reflectionRate),
                  std::tie(e.head, e.wave, e.dot, e.nozzle, e.ink, e.duty, e.reflectionRate))
            << i;
    }
    EXPECT_TRUE(Tarvo7DRIMNative::CreateCalculationPatchInfo({}, {}).empty());
    EXPECT_EQ(CalculationPatchInfo{}.reflectionRate, 0.0);
}

// Unlike ArrangeChartInfo, which turns 0 and negative numbers into paper,
// CreateCalculationPatchInfo refuses them. Callers have to remove the paper positions first, as
// the test above does.
TEST(CalculationChartInfo, PaperAndNumbersPastTheListAreRefused)
{
    for (int value : {0, -1, INT_MIN, 325, INT_MAX}) {
        ExpectInternalError(
            [&] {
                Tarvo7DRIMNative::CreateCalculationPatchInfo({42, 42}, {1, value});
            },
            kCalculation, 0);
    }
    ExpectInternalError([] { Tarvo7DRIMNative::CreateCalculationPatchInfo({42}, {}); },
                        kCalculation, 0);
}

} // namespace
