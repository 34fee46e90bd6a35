#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Fingerprint.h"
#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
#include "Tarvo7DRIMNative/Tarvo7CheckScanData.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using Tarvo7DRIMNative::Tarvo7CheckScanData;
using Lab = std::array<float, 3>;

namespace {

// The exact targets of the page's entries n*y .. n*y+n-1 (strip y of the
// chart when n is 24).
std::vector<Lab> TargetsOf(int page, int y, std::size_t n = 24)
{
    const auto entries = Tarvo7CheckScanData::CreatePagePatchInfo(page);
    std::vector<Lab> lab;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& e = entries[n * static_cast<std::size_t>(y) + i];
        lab.push_back({e.lab[0], e.lab[1], e.lab[2]});
    }
    return lab;
}

TEST(Tarvo7CheckScanData, PagesAreTheFourPartsOfTheChart)
{
    const auto chart = Tarvo7DRIMNative::Tarvo7ChartInfo::CreatePatchInfo(
        Tarvo7DRIMNative::Tarvo7ChartDutyTable().Values(),
        Tarvo7DRIMNative::Tarvo7ArrangeTable().Values());
    const std::size_t bounds[] = {0, 288, 456, 744, 912};
    for (int page = 0; page < 4; ++page) {
        const auto entries = Tarvo7CheckScanData::CreatePagePatchInfo(page);
        const std::vector<YenoCalibration::ChartInfo::PatchInfo> expected(
            chart.begin() + static_cast<std::ptrdiff_t>(bounds[page]),
            chart.begin() + static_cast<std::ptrdiff_t>(bounds[page + 1]));
        EXPECT_EQ(entries.size(), bounds[page + 1] - bounds[page]) << page;
        EXPECT_EQ(FingerprintOf(entries), FingerprintOf(expected)) << page;
    }
}

TEST(Tarvo7CheckScanData, PaperStripWithinDistance20)
{
    const Tarvo7CheckScanData check(1);
    struct Case
    {
        Lab lab;
        bool valid;
    };
    const Case cases[] = {
        {{96.2f, -0.9f, 1.17f}, true},
        {{100.0f, -0.9f, 1.17f}, true},  // squared distance about 14.44
        {{116.1f, -0.9f, 1.17f}, true},  // 19.9
        {{116.3f, -0.9f, 1.17f}, false}, // 20.1
        {{96.2f, 19.0f, 1.17f}, true},   // 19.9 in a*
        {{96.2f, -0.9f, -19.0f}, false}, // 20.17 in b*
        // 96.2f + 20 is exact in float: a distance of exactly 20 is accepted,
        // one float step more is not.
        {{96.2f + 20.0f, -0.9f, 1.17f}, true},
        {{std::nextafter(96.2f + 20.0f, 200.0f), -0.9f, 1.17f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check.IsScanDataValid(0, std::vector<Lab>(24, c.lab)), c.valid)
            << c.lab[0] << " " << c.lab[1] << " " << c.lab[2];
    }
}

TEST(Tarvo7CheckScanData, OnePatchOffItsTargetDecides)
{
    const Tarvo7CheckScanData check(0);
    const std::vector<Lab> targets = TargetsOf(0, 0);
    EXPECT_TRUE(check.IsScanDataValid(0, targets));
    for (std::size_t patch : {0u, 11u, 23u}) {
        std::vector<Lab> near = targets;
        near[patch][0] -= 19.9f;
        EXPECT_TRUE(check.IsScanDataValid(0, near)) << patch;
        std::vector<Lab> far = targets;
        far[patch][0] += 20.1f;
        EXPECT_FALSE(check.IsScanDataValid(0, far)) << patch;
    }
    // The next strip's tones are not this strip's. (Strip 6 would pass:
    // the targets do not depend on the head.)
    EXPECT_FALSE(check.IsScanDataValid(0, TargetsOf(0, 1)));
    EXPECT_TRUE(check.IsScanDataValid(0, TargetsOf(0, 6)));
}

TEST(Tarvo7CheckScanData, EveryStripOfEveryPageWithItsTargets)
{
    const int strips[] = {12, 7, 12, 7};
    for (int page = 0; page < 4; ++page) {
        const Tarvo7CheckScanData check(page);
        for (int y = 0; y < strips[page]; ++y) {
            EXPECT_TRUE(check.IsScanDataValid(y, TargetsOf(page, y))) << page << " " << y;
        }
        // The strip after the last one would lie past the page.
        EXPECT_FALSE(check.IsScanDataValid(strips[page], TargetsOf(page, 0))) << page;
    }
}

TEST(Tarvo7CheckScanData, MeasurementsOfAnyCountAreCheckedOnTheirOwnEntries)
{
    // n measurements of strip y are the page's entries n*y .. n*y+n-1.
    struct Case
    {
        int page;
        int y;
        std::size_t n;
    };
    // Whole pages as one measurement, two strips, single patches.
    const Case cases[] = {
        {0, 0, 288}, {3, 0, 168}, {0, 1, 48}, {2, 5, 48}, {0, 0, 1}, {0, 287, 1}, {1, 100, 1},
    };
    for (const Case& c : cases) {
        const Tarvo7CheckScanData check(c.page);
        const std::vector<Lab> targets = TargetsOf(c.page, c.y, c.n);
        EXPECT_TRUE(check.IsScanDataValid(c.y, targets)) << c.page << " " << c.y << " " << c.n;
        // The last measured patch is held to its own target too.
        std::vector<Lab> far = targets;
        far.back()[0] += 20.1f;
        EXPECT_FALSE(check.IsScanDataValid(c.y, far)) << c.page << " " << c.y << " " << c.n;
    }
    // Two strips are not the same two strips counted from the page's start.
    const Tarvo7CheckScanData check(0);
    EXPECT_FALSE(check.IsScanDataValid(1, TargetsOf(0, 0, 48)));
}

TEST(Tarvo7CheckScanData, StripsOutsideThePageAreRefused)
{
    const Tarvo7CheckScanData check(3); // 168 entries
    const std::vector<Lab> paper(24, Lab{96.2f, -0.9f, 1.17f});
    struct Case
    {
        int y;
        std::size_t n;
        bool valid;
    };
    const Case cases[] = {
        {0, 168, false}, // a whole page of paper: only the first strip is paper
        {-1, 24, false}, {7, 24, false}, {INT_MAX, 24, false}, {INT_MIN, 24, false},
        {0, 169, false}, {1, 84, false}, {2, 56, false},       {INT_MAX, 1, false},
        {0, 24, true},   {0, 1, true},   {23, 1, true},
    };
    for (const Case& c : cases) {
        const std::vector<Lab> lab(c.n, paper[0]);
        EXPECT_EQ(check.IsScanDataValid(c.y, lab), c.valid) << c.y << " " << c.n;
    }
}

TEST(Tarvo7CheckScanData, AnEmptyMeasurementIsRefusedWhateverTheStrip)
{
    // A strip that the instrument could not read arrives empty.
    const Tarvo7CheckScanData check(3);
    for (int y : {0, 7, -1, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(check.IsScanDataValid(y, {})) << y;
    }
}

TEST(Tarvo7CheckScanData, PagesOutside0To3AreRefused)
{
    for (int page : {-1, 4, INT_MAX, INT_MIN}) {
        try {
            Tarvo7CheckScanData check(page);
            ADD_FAILURE() << page;
        } catch (const YenoCommonNative::YenoRuntimeException& e) {
            EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_RESOURCE);
            EXPECT_EQ(e.Function(), "Tarvo7DRIMNative::Tarvo7CheckScanData::Tarvo7CheckScanData");
        }
        EXPECT_THROW(Tarvo7CheckScanData::CreatePagePatchInfo(page),
                     YenoCommonNative::YenoRuntimeException);
    }
}

} // namespace
