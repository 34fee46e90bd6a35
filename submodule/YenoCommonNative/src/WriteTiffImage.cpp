#include "YenoCommonNative/WriteTIFFImage.h"

#include <cstdint>
#include <iostream>
#include <limits>

#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoPlatform/NativePath.h"

namespace YenoCommonNative {
namespace {

constexpr const char* Source = "YenoCommonNative/src/WriteTiffImage";
constexpr const char* Constructor = "YenoCommonNative::WriteTIFFImage::WriteTIFFImage";

constexpr std::uint16_t Short = 3;
constexpr std::uint16_t Long = 4;
constexpr std::uint16_t Rational = 5;
constexpr std::uint16_t EntryCount = 13;
// Header, count, entries, next-directory offset and the two rationals
// follow the pixels: the last offset written is that of YResolution.
constexpr std::int64_t HeaderBytes = 8;
constexpr std::int64_t YResolutionOffsetAfterPixels = 170;
// 754974720 / 2097152: exactly 360 dots per inch.
constexpr std::uint32_t ResolutionNumerator = 0x2D000000;
constexpr std::uint32_t ResolutionDenominator = 0x00200000;

std::int64_t RowBytes(std::int64_t width, int bitsPerSample)
{
    switch (bitsPerSample) {
    case 1:
        return (width + 7) / 8;
    case 8:
        return width;
    default:
        return width * 2;
    }
}

std::uint8_t LastByteMask(int width, int bitsPerSample)
{
    if (bitsPerSample != 1 || width % 8 == 0) return 0xFF;
    return static_cast<std::uint8_t>(0xFF << (8 - width % 8));
}

} // namespace

WriteTIFFImage::WriteTIFFImage(int width, int height, int bitsPerSample, const std::wstring& path)
    : width_(width), height_(height), rowBytes_(RowBytes(width, bitsPerSample)),
      imageBytes_(rowBytes_ * height), bitsPerSample_(bitsPerSample),
      widthType_(width > 0xFFFF ? Long : Short), heightType_(height > 0xFFFF ? Long : Short),
      lastByteMask_(LastByteMask(width, bitsPerSample)), bytesWritten_(0)
{
    if (bitsPerSample != 1 && bitsPerSample != 8 && bitsPerSample != 16) {
        ThrowYenoError(
            NativeString::UTF8ToSJIS("指定されたビット数でTIFFファイルを生成できません").c_str(),
            YENO_ERROR_FILE, Source, Constructor, 56);
    }
    // Every offset in the file is a 32-bit number, and a row's byte count is
    // returned as an int: an image beyond either is refused before a file is
    // made, instead of being written with wrapped sizes.
    const std::int64_t pad = imageBytes_ % 2;
    const std::int64_t lastOffset = HeaderBytes + imageBytes_ + pad + YResolutionOffsetAfterPixels;
    if (width < 0 || height < 0 || rowBytes_ > std::numeric_limits<std::int32_t>::max() ||
        lastOffset > std::numeric_limits<std::uint32_t>::max()) {
        ThrowYenoError(
            NativeString::UTF8ToSJIS("指定されたサイズのTIFFファイルを生成できません").c_str(),
            YENO_ERROR_FILE, Source, Constructor, __LINE__);
    }
    stream_.open(YenoPlatform::NativePath(path), std::ios::binary | std::ios::trunc);
    if (!stream_.is_open()) {
        ThrowYenoError(
            NativeString::UTF8ToSJIS("OUT で指定されたパスにTIFFファイルを生成出来ません").c_str(),
            YENO_ERROR_FILE, Source, Constructor, 64);
    }
    const std::uint8_t byteOrder[] = {0x49, 0x49};
    WriteBytes(byteOrder, sizeof byteOrder);
    WriteUInt16(42);
    WriteUInt32(static_cast<std::uint32_t>(HeaderBytes + imageBytes_ + pad));
}

WriteTIFFImage::~WriteTIFFImage()
{
    if (bytesWritten_ != imageBytes_ + HeaderBytes) {
        try {
            std::cout << NativeString::UTF8ToSJIS(
                             "Error : 画像の高さ分のラスターデータが出力されていません"
                             "(WriteTIFFImage)")
                      << std::endl;
        } catch (...) {
            // A destructor reports what it can and never throws.
        }
        return;
    }
    if (imageBytes_ % 2 != 0) {
        const std::uint8_t pad = 0;
        WriteBytes(&pad, 1);
    }
    const auto image = static_cast<std::uint32_t>(imageBytes_);
    WriteUInt16(EntryCount);
    WriteTag(256, widthType_, static_cast<std::uint32_t>(width_));
    WriteTag(257, heightType_, static_cast<std::uint32_t>(height_));
    WriteTag(258, Short, static_cast<std::uint32_t>(bitsPerSample_));
    WriteTag(259, Short, 1);
    WriteTag(262, Short, 0);
    WriteTag(273, Long, static_cast<std::uint32_t>(HeaderBytes));
    WriteTag(274, Short, 1);
    WriteTag(277, Short, 1);
    WriteTag(279, Long, image);
    WriteTag(282, Rational, static_cast<std::uint32_t>(bytesWritten_ + 52));
    WriteTag(283, Rational, static_cast<std::uint32_t>(bytesWritten_ + 48));
    WriteTag(284, Short, 1);
    WriteTag(296, Short, 2);
    WriteUInt32(0);
    for (int i = 0; i < 2; ++i) {
        WriteUInt32(ResolutionNumerator);
        WriteUInt32(ResolutionDenominator);
    }
}

int WriteTIFFImage::WriteLine(std::uint8_t* row)
{
    if (rowBytes_ > 0) row[rowBytes_ - 1] &= lastByteMask_;
    WriteBytes(row, rowBytes_);
    return static_cast<int>(rowBytes_);
}

void WriteTIFFImage::WriteTag(std::uint16_t tag, std::uint16_t type, std::uint32_t value)
{
    WriteUInt16(tag);
    WriteUInt16(type);
    WriteUInt32(1);
    WriteUInt32(value);
}

void WriteTIFFImage::WriteBytes(const void* bytes, std::int64_t count)
{
    // Stream errors are not reported; the count follows what was asked.
    stream_.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    bytesWritten_ += count;
}

void WriteTIFFImage::WriteUInt16(std::uint16_t value)
{
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value),
                                  static_cast<std::uint8_t>(value >> 8)};
    WriteBytes(bytes, sizeof bytes);
}

void WriteTIFFImage::WriteUInt32(std::uint32_t value)
{
    const std::uint8_t bytes[] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    WriteBytes(bytes, sizeof bytes);
}

} // namespace YenoCommonNative
