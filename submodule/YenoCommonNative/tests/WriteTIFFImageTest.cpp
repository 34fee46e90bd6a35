#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport/PlatformScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/WriteTIFFImage.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using TestSupport::Wide;
using YenoCommonNative::WriteTIFFImage;
using YenoCommonNative::YenoRuntimeException;

namespace {

std::uint32_t Read(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

struct Entry
{
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t value;
};

class TiffFile : public ::testing::Test
{
protected:
    std::string Path(const char* name = "image.tif") const { return folder_ / name; }

    // Writes `height` rows of `rowBytes` bytes of `fill` and returns the file.
    std::string Write(int width, int height, int bits, std::uint8_t fill, int rowBytes)
    {
        {
            WriteTIFFImage writer(width, height, bits, Wide(Path()));
            for (int y = 0; y < height; ++y) {
                std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), fill);
                EXPECT_EQ(writer.WriteLine(row.data()), rowBytes);
            }
        }
        return TestSupport::TemporaryFolder::Read(Path());
    }

    // The header and directory of a complete file, checked against the layout.
    static std::vector<Entry> Directory(const std::string& file, std::uint32_t imageBytes)
    {
        const std::uint32_t start = 8 + imageBytes + imageBytes % 2;
        EXPECT_EQ(file.size(), start + 178u);
        EXPECT_EQ(file.substr(0, 4), std::string("II\x2A\0", 4));
        EXPECT_EQ(Read(file, 4, 4), start);
        if (imageBytes % 2 != 0) {
            EXPECT_EQ(file.at(8 + imageBytes), '\0');
        }
        EXPECT_EQ(Read(file, start, 2), 13u);
        std::vector<Entry> entries;
        for (std::uint32_t i = 0; i < 13; ++i) {
            const std::size_t at = start + 2 + 12 * i;
            EXPECT_EQ(Read(file, at + 4, 4), 1u);
            entries.push_back({static_cast<std::uint16_t>(Read(file, at, 2)),
                               static_cast<std::uint16_t>(Read(file, at + 2, 2)),
                               Read(file, at + 8, 4)});
        }
        EXPECT_EQ(Read(file, start + 158, 4), 0u);
        for (std::size_t at : {start + 162, start + 170}) {
            EXPECT_EQ(Read(file, at, 4), 0x2D000000u);
            EXPECT_EQ(Read(file, at + 4, 4), 0x00200000u);
        }
        return entries;
    }

    static void ExpectEntries(const std::vector<Entry>& entries, std::uint16_t widthType,
                              std::uint32_t width, std::uint16_t heightType, std::uint32_t height,
                              std::uint32_t bits, std::uint32_t imageBytes)
    {
        const std::uint32_t start = 8 + imageBytes + imageBytes % 2;
        const Entry expected[] = {
            {256, widthType, width},
            {257, heightType, height},
            {258, 3, bits},
            {259, 3, 1},
            {262, 3, 0},
            {273, 4, 8},
            {274, 3, 1},
            {277, 3, 1},
            {279, 4, imageBytes},
            {282, 5, start + 162},
            {283, 5, start + 170},
            {284, 3, 1},
            {296, 3, 2},
        };
        ASSERT_EQ(entries.size(), 13u);
        for (std::size_t i = 0; i < 13; ++i) {
            EXPECT_EQ(entries[i].tag, expected[i].tag) << i;
            EXPECT_EQ(entries[i].type, expected[i].type) << i;
            EXPECT_EQ(entries[i].value, expected[i].value) << i;
        }
    }

    static void ExpectRefusal(const std::function<void()>& action, const char* message)
    {
        try {
            action();
            ADD_FAILURE() << "no exception";
        } catch (const YenoRuntimeException& e) {
            EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_FILE);
            EXPECT_EQ(std::string(e.what()), YenoCommonNative::NativeString::UTF8ToSJIS(message));
            EXPECT_EQ(e.File(), "YenoCommonNative/src/WriteTiffImage");
            EXPECT_EQ(e.Function(), "YenoCommonNative::WriteTIFFImage::WriteTIFFImage");
        }
    }

    TestSupport::TemporaryFolder folder_;
};

TEST_F(TiffFile, OneBitRowsAreMaskedInTheCallersBuffer)
{
    std::uint8_t row[2] = {0xAA, 0xFF};
    {
        WriteTIFFImage writer(10, 3, 1, Wide(Path()));
        for (int y = 0; y < 3; ++y) {
            row[1] = 0xFF;
            EXPECT_EQ(writer.WriteLine(row), 2);
            EXPECT_EQ(row[1], 0xC0);
        }
    }
    const std::string file = TestSupport::TemporaryFolder::Read(Path());
    EXPECT_EQ(file.size(), 192u);
    EXPECT_EQ(file.substr(8, 6), std::string("\xAA\xC0\xAA\xC0\xAA\xC0"));
    ExpectEntries(Directory(file, 6), 3, 10, 3, 3, 1, 6);
}

TEST_F(TiffFile, OddPixelCountIsPaddedBeforeTheDirectory)
{
    const std::string file = Write(3, 3, 8, 0x7F, 3);
    EXPECT_EQ(file.size(), 196u);
    EXPECT_EQ(Read(file, 4, 4), 18u);
    EXPECT_EQ(file.substr(8, 9), std::string(9, '\x7F'));
    ExpectEntries(Directory(file, 9), 3, 3, 3, 3, 8, 9);
}

TEST_F(TiffFile, SixteenBitRowsAndWholeBytesAreUntouched)
{
    const std::string file = Write(5, 2, 16, 0xFF, 10);
    EXPECT_EQ(file.substr(8, 20), std::string(20, '\xFF'));
    ExpectEntries(Directory(file, 20), 3, 5, 3, 2, 16, 20);
    // A 1-bit width that fills its last byte keeps every bit.
    const std::string whole = Write(16, 1, 1, 0xFF, 2);
    EXPECT_EQ(whole.substr(8, 2), "\xFF\xFF");
}

TEST_F(TiffFile, SizesAboveSixteenBitsAreLong)
{
    ExpectEntries(Directory(Write(65535, 1, 1, 0, 8192), 8192), 3, 65535, 3, 1, 1, 8192);
    ExpectEntries(Directory(Write(65536, 1, 1, 0, 8192), 8192), 4, 65536, 3, 1, 1, 8192);
    ExpectEntries(Directory(Write(8, 65536, 1, 0, 1), 65536), 3, 8, 4, 65536, 1, 65536);
}

TEST_F(TiffFile, MissingRowsLeaveNoDirectory)
{
    TestSupport::ScopedAnsiCodePage utf8(65001);
    const std::string line =
        "Error : 画像の高さ分のラスターデータが出力されていません(WriteTIFFImage)\n";
    for (int rows : {2, 4}) {
        ::testing::internal::CaptureStdout();
        {
            WriteTIFFImage writer(5, 3, 16, Wide(Path()));
            std::vector<std::uint8_t> row(10);
            for (int y = 0; y < rows; ++y) writer.WriteLine(row.data());
        }
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), line) << rows;
        EXPECT_EQ(TestSupport::TemporaryFolder::Read(Path()).size(), 8u + rows * 10u) << rows;
    }
}

TEST_F(TiffFile, RefusedBeforeAnyFileIsMade)
{
    TestSupport::ScopedAnsiCodePage utf8(65001);
    const std::wstring path = Wide(Path());
    const char* badBits = "指定されたビット数でTIFFファイルを生成できません";
    const char* badSize = "指定されたサイズのTIFFファイルを生成できません";
    for (int bits : {0, 2, 4, 24, 32}) {
        ExpectRefusal([&] { WriteTIFFImage(8, 8, bits, path); }, badBits);
    }
    // Sizes whose offsets or row length do not fit the format's fields.
    ExpectRefusal([&] { WriteTIFFImage(65536, 65536, 8, path); }, badSize);
    ExpectRefusal([&] { WriteTIFFImage(INT32_MAX, 1, 16, path); }, badSize);
    ExpectRefusal([&] { WriteTIFFImage(INT32_MAX, INT32_MAX, 1, path); }, badSize);
    ExpectRefusal([&] { WriteTIFFImage(2147483559, 2, 8, path); }, badSize);
    ExpectRefusal([&] { WriteTIFFImage(-8, 8, 8, path); }, badSize);
    ExpectRefusal([&] { WriteTIFFImage(8, -1, 1, path); }, badSize);
    EXPECT_FALSE(std::filesystem::exists(Path()));

    ExpectRefusal([&] { WriteTIFFImage(8, 8, 8, Wide(Path("missing/image.tif"))); },
                  "OUT で指定されたパスにTIFFファイルを生成出来ません");
}

// The largest image whose last offset still fits in 32 bits is accepted;
// its header points past 4294967116 bytes of pixels.
TEST_F(TiffFile, LargestImageThatFitsIsAccepted)
{
    ::testing::internal::CaptureStdout();
    {
        WriteTIFFImage writer(2147483558, 2, 8, Wide(Path()));
    }
    ::testing::internal::GetCapturedStdout();
    const std::string file = TestSupport::TemporaryFolder::Read(Path());
    ASSERT_EQ(file.size(), 8u);
    EXPECT_EQ(Read(file, 4, 4), 8u + 4294967116u);
}

} // namespace
