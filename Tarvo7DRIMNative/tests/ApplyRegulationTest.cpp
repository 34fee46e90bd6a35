/*
 * Checks how ApplyRegulation rewrites a 216-byte CID through the tables of a regulation image: the
 * first 60 bytes are replaced by table values, the remaining 156 pass through. A test builds its
 * image in memory, Resource turns it into a RegurationResource by way of a temporary file, and the
 * result is compared with values computed here. For bytes below 60 the CID byte picks the table
 * row and the byte of the second CID at the same position picks the column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Simulation/RegulationImage.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using Simulation::RegulationImage;
using Tarvo7DRIMNative::RegurationResource;
using Tarvo7DRIMNative::Tarvo7DRIMManagerNative;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The returned object is constructed before folder is destroyed, so the file is still reachable
// while the constructor runs. The string is built from iterators, so zero bytes in the image do
// not cut it short.
RegurationResource Resource(const RegulationImage& image)
{
    TestSupport::TemporaryFolder folder;
    const auto bytes = image.Bytes();
    return RegurationResource(
        TestSupport::Wide(folder.Write("regulation.bin", std::string(bytes.begin(), bytes.end()))));
}

// A table per key whose bytes tell the key, row and column apart:
// (group, kind, ink) give the high bits, row and column the low ones.
std::uint8_t Marker(int group, int kind, int ink, int row, int col)
{
    // Sums above 255 wrap in the cast. Group 0, kind 7, ink 5, row 10, column 20 gives 0 + 0 + 15
    // + 10 + 40 = 65.
    return static_cast<std::uint8_t>(group * 80 + (kind - 7) * 27 + ink * 3 + row + 2 * col);
}

RegulationImage MarkedImage(bool withKind9 = true)
{
    RegulationImage image;
    for (const auto& key : RegulationImage::CidKeys()) {
        const int ink = key[0], group = key[1], kind = key[2];
        if (kind == 9 && !withKind9) continue;
        image.AddEntry(key, image.AddTable(RegulationImage::MakeTable([=](int row, int col) {
            return Marker(group, kind, ink, row, col);
        })));
    }
    return image;
}

// The values wrap modulo 256: Sequence(3, 7) holds 3, 10, 17 and so on, and its byte 37 is 262 -
// 256 = 6.
Bytes Sequence(int start, int step)
{
    Bytes bytes(216);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(start + step * static_cast<int>(i));
    }
    return bytes;
}

} // namespace

TEST(ApplyRegulation, RowIndexTablesKeepTheComputedCID)
{
    const auto cid = Sequence(3, 7);
    // A table that answers with its row index returns the CID byte it was asked with, so the
    // second CID must leave no trace here.
    EXPECT_EQ(Tarvo7DRIMManagerNative::ApplyRegulation(cid, Sequence(200, 5),
                                                       Resource(Simulation::RowIndexRegulation())),
              cid);
}

TEST(ApplyRegulation, FirstSixtyBytesComeFromTheKind7And8Tables)
{
    const auto cid = Sequence(10, 3);
    const auto fromHID = Sequence(20, 11);
    const auto result =
        Tarvo7DRIMManagerNative::ApplyRegulation(cid, fromHID, Resource(MarkedImage()));

    const auto& ink = RegulationImage::InkCodes();
    ASSERT_EQ(result.size(), 216u);
    for (int p = 0; p < 216; ++p) {
        const int row = cid[p], col = fromHID[p];
        if (p < 30) {
            EXPECT_EQ(result[p], Marker(p / 10, 7, ink[p % 10], row, col)) << p;
        } else if (p < 60) {
            // Position 47 reads kind 8, group (47 - 30) / 10 = 1 and the ink code at index 7. The
            // ink index needs no offset because 30 is a multiple of 10.
            EXPECT_EQ(result[p], Marker((p - 30) / 10, 8, ink[p % 10], row, col)) << p;
        } else {
            EXPECT_EQ(result[p], cid[p]) << p;
        }
    }
    // Byte 0 is byte 10 * 256 + 20 of the table of group 0, kind 7, ink code 5.
    EXPECT_EQ(result[0], Marker(0, 7, 5, 10, 20));
}

TEST(ApplyRegulation, EveryKind9TableMustBeThereThoughNoneReachesTheResult)
{
    auto image = MarkedImage(false);
    // All kind 9 tables but the one for ink code 3, with values of their own.
    for (int ink : RegulationImage::InkCodes()) {
        if (ink == 3) continue;
        // MakeKey takes group, kind, ink, while a finished key is read back above as ink, group,
        // kind.
        image.AddEntry(RegulationImage::MakeKey(0, 9, ink),
                       image.AddTable(RegulationImage::MakeTable([](int, int) { return 1; })));
    }
    TestSupport::ExpectFailure<YenoCommonNative::YenoRuntimeException>(
        [&] {
            Tarvo7DRIMManagerNative::ApplyRegulation(Sequence(0, 1), Sequence(0, 1),
                                                     Resource(image));
        },
        24, "Tarvo7DRIMNative::RegurationResource::RegurationValue", 66,
        "can not find reguration table");

    image.AddEntry(RegulationImage::MakeKey(0, 9, 3),
                   image.AddTable(RegulationImage::MakeTable([](int, int) { return 2; })));
    // The kind 9 tables hold 1 and 2 in one image and Marker values in the other, while kinds 7
    // and 8 agree, so equal results show that kind 9 is looked up but not used.
    EXPECT_EQ(
        Tarvo7DRIMManagerNative::ApplyRegulation(Sequence(5, 9), Sequence(1, 4), Resource(image)),
        Tarvo7DRIMManagerNative::ApplyRegulation(Sequence(5, 9), Sequence(1, 4),
                                                 Resource(MarkedImage())));
}

TEST(ApplyRegulation, CidsOfAnotherLengthAreRefused)
{
    const auto resource = Resource(Simulation::RowIndexRegulation());
    // The resource is a complete one, so the lengths alone cause the failure: one byte too few for
    // the table part, an empty second CID, and one byte too many.
    for (const auto& [cid, fromHID] :
         {std::pair{Bytes(59), Bytes(216)}, std::pair{Bytes(216), Bytes(0)},
          std::pair{Bytes(217), Bytes(216)}}) {
        // The init-captures give the lambda plain references, since a structured binding cannot be
        // captured directly before C++20.
        TestSupport::ExpectFailure<YenoCommonNative::YenoRuntimeException>(
            [&, &cid = cid, &fromHID = fromHID] {
                Tarvo7DRIMManagerNative::ApplyRegulation(cid, fromHID, resource);
            },
            3, "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::ApplyRegulation", 0, "Internal error.");
    }
    // Like every failure of the manager, it names the manager's source.
    try {
        Tarvo7DRIMManagerNative::ApplyRegulation(Bytes(59), Bytes(216), resource);
        // Without this line a call that throws nothing would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const YenoCommonNative::YenoRuntimeException& e) {
        EXPECT_EQ(e.File(), "Tarvo7DRIMNative/src/Tarvo7DRIMManagerNative");
    }
}
