/*
 * Checks the simulated chart's layout and the measurements ChartPrinter makes from it. The layout
 * tests compare pages, paper places and chosen strips with fixed numbers. The printer test sets a
 * reflectance for each patch and works it out again from the spectra, which needs the measured
 * positions in the same order as the sheet rows behind the paper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "Simulation/ChartLayout.h"
#include "Simulation/ChartPrinter.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"

using Simulation::ChartLayout;
using Simulation::ChartPosition;

namespace {

// The 1-based number of a position's patch in the 324-entry patch list.
int PatchNumber(const ChartPosition& p)
{
    // wave is 0, 2 or 4, so halving it gives 0 to 2. Head 2, wave 4, dot 2 and nozzle 11 give 216
    // + 72 + 24 + 11 + 1 = 324, the last number.
    return 108 * p.head + 36 * (p.wave / 2) + 12 * p.dot + p.nozzle + 1;
}

TEST(ChartTestData, LayoutHasTheChartsPagesPaperAndEdgePositions)
{
    EXPECT_EQ(ChartLayout::PageSize(0), 288);
    EXPECT_EQ(ChartLayout::PageSize(1), 168);
    EXPECT_EQ(ChartLayout::PageBegin(2), 456);
    EXPECT_EQ(ChartLayout::PageSize(3), 168);
    for (int i = 0; i < ChartLayout::PositionCount; ++i) {
        const bool paper = (i >= 288 && i < 312) || (i >= 744 && i < 768);
        const auto p = ChartLayout::Position(i);
        EXPECT_EQ(p.paper, paper) << i;
        if (paper) {
            EXPECT_EQ(std::tie(p.head, p.wave, p.dot, p.nozzle, p.ink, p.duty),
                      std::make_tuple(2, 0, 0, 0, 0, 0));
        }
    }
    struct Case
    {
        int index;
        ChartPosition expected;
    };
    // The first position of each sheet, the first patch behind the paper of page 1, and the last
    // position of the chart.
    const Case cases[] = {
        {0, {false, 0, 0, 0, 0, 9, 42}},
        {456, {false, 0, 4, 0, 0, 9, 42}},
        {312, {false, 2, 0, 1, 6, 11, 255}},
        {911, {false, 2, 4, 0, 0, 9, 42}},
    };
    for (const auto& c : cases) {
        const auto p = ChartLayout::Position(c.index);
        EXPECT_EQ(std::tie(p.paper, p.head, p.wave, p.dot, p.nozzle, p.ink, p.duty),
                  std::tie(c.expected.paper, c.expected.head, c.expected.wave, c.expected.dot,
                           c.expected.nozzle, c.expected.ink, c.expected.duty))
            << c.index;
    }
}

TEST(ChartTestData, StripsMatchTheChartsArrangementAndDuties)
{
    // Arrangement numbers of strips 13 and 32 as the chart lists them
    // (before the shift onto the 324-entry list) and the duty pairs.
    const int strip13[24] = {163, 162, 161, 160, 159, 158, 157, 168, 167, 166, 165, 164,
                             151, 150, 149, 148, 147, 146, 145, 156, 155, 154, 153, 152};
    const int strip32[24] = {211, 210, 209, 208, 207, 206, 205, 216, 215, 214, 213, 212,
                             187, 186, 185, 184, 183, 182, 181, 192, 191, 190, 189, 188};
    const int strip26[24] = {120, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                             144, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143};
    auto shift = [](int v) {
        // The chart's numbers skip the 36 entries of wave 2 that the longer list holds for each
        // head. The limits must be tested from the highest down: 163 becomes 199, then 235. In
        // rising order it would pass 181 on the way and end at 271.
        if (v >= 181) v += 36;
        if (v >= 109) v += 36;
        if (v >= 37) v += 36;
        return v;
    };
    struct Case
    {
        int strip;
        const int* numbers;
        int evenDuty;
        int oddDuty;
    };
    for (const Case& c :
         {Case{13, strip13, 255, 42}, Case{32, strip32, 255, 42}, Case{26, strip26, 212, 84}}) {
        for (int q = 0; q < 24; ++q) {
            // Strips count from 0, so strip 13 begins at position 312, right behind the first
            // paper strip.
            const auto p = ChartLayout::Position(24 * c.strip + q);
            EXPECT_EQ(PatchNumber(p), shift(c.numbers[q])) << "strip " << c.strip << " place " << q;
            EXPECT_EQ(p.duty, q % 2 == 0 ? c.evenDuty : c.oddDuty)
                << "strip " << c.strip << " place " << q;
        }
    }

    // Every printed kind once at each of the six tones, and nothing else.
    std::set<std::tuple<int, int, int, int, int>> seen;
    for (int i : ChartLayout::MeasuredPatchPositions()) {
        const auto p = ChartLayout::Position(i);
        ASSERT_FALSE(p.paper);
        EXPECT_TRUE(p.wave == 0 ? p.dot < 2 : p.wave == 4 && p.dot != 1) << i;
        // emplace reports false for a repeat. With 3 heads, 4 pairs of wave and dot, 12 nozzles
        // and 6 duties, 864 different tuples are the whole set.
        EXPECT_TRUE(seen.emplace(p.head, p.wave, p.dot, p.nozzle, p.duty).second) << i;
    }
    EXPECT_EQ(seen.size(), 864u);
}

TEST(ChartTestData, PrinterPrintsTheChosenWeightedReflectance)
{
    const auto weights = Tarvo7CalibrationNativeLib::Tarvo7WeightTable().Weight();
    // Within each nozzle's band window, falling with the duty, a little
    // different per head and nozzle.
    auto chosen = [&weights](const Simulation::PatchKind& k, int duty) {
        double window = 0;
        for (double w : weights[k.nozzle]) window += w;
        return window * (1.0 - duty / 300.0) * (1.0 - 0.05 * k.head) - 0.01 * k.nozzle;
    };
    const auto chart = Simulation::ChartPrinter(weights, chosen).Measure();
    for (int page = 0; page < 4; ++page) {
        // ASSERT ends the test here on a mismatch, because the code below indexes these rows.
        ASSERT_EQ(chart.spectrum[page].size(),
                  static_cast<std::size_t>(ChartLayout::PageSize(page)));
        ASSERT_EQ(chart.lab[page].size(), chart.spectrum[page].size());
    }
    for (int sheet = 0; sheet < 2; ++sheet) {
        const auto rows = chart.SheetSpectra(sheet);
        ASSERT_EQ(rows.size(), 456u);
        // A sheet's rows are the 24 paper rows of its second page, the 288 rows of its first page,
        // then the second page's other 144. Rows 0, 24 and 312 are where these parts begin.
        EXPECT_EQ(rows[0][5], static_cast<float>(chart.spectrum[2 * sheet + 1][0][5]));
        EXPECT_EQ(rows[24][5], static_cast<float>(chart.spectrum[2 * sheet][0][5]));
        EXPECT_EQ(rows[312][5], static_cast<float>(chart.spectrum[2 * sheet + 1][24][5]));
    }
    // Measured against the paper at its place, each patch gives what was chosen.
    const auto positions = ChartLayout::MeasuredPatchPositions();
    const std::vector<std::vector<std::array<double, 36>>> sheets = {chart.SheetSpectra(0),
                                                                     chart.SheetSpectra(1)};
    // k runs on over both sheets, 432 patches each, so that positions[k] belongs to row j.
    std::size_t k = 0;
    for (const auto& sheet : sheets) {
        for (std::size_t j = 24; j < sheet.size(); ++j, ++k) {
            const auto p = ChartLayout::Position(positions[k]);
            // Each band is divided by the paper row at the same place in the strip, so row 47 uses
            // paper row 23. The weighted ratios add up to the rate, and the tolerance leaves room
            // for rounding to float.
            double rate = 0;
            for (int b = 0; b < 36; ++b)
                rate += weights[p.nozzle][b] * sheet[j][b] / sheet[j % 24][b];
            EXPECT_NEAR(rate, chosen({p.head, p.wave, p.dot, p.nozzle}, p.duty), 2e-5)
                << positions[k];
        }
    }
    // The paper is bright and nearly neutral.
    const auto& paper = chart.lab[1][0];
    EXPECT_GT(paper[0], 90.0f);
    EXPECT_LT(std::fabs(paper[1]) + std::fabs(paper[2]), 10.0f);
    // A reflectance of 0 for every patch must be refused; a throw from the constructor or from
    // Measure passes, as both are in the statement.
    EXPECT_THROW(
        Simulation::ChartPrinter(weights, [](const Simulation::PatchKind&, int) { return 0.0; })
            .Measure(),
        std::invalid_argument);
}

} // namespace
