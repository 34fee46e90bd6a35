#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace YenoCommonNative {

// Streams a single-channel image (1, 8 or 16 bits per sample) into a
// little-endian baseline TIFF file with one uncompressed strip: the
// constructor writes the header, the caller hands over the rows from top to
// bottom, and the destructor appends the image file directory after them.
class WriteTIFFImage
{
public:
    // Refuses other bit depths, and images whose row or file offsets would
    // not fit the format's 32-bit fields, before the file is created.
    WriteTIFFImage(int width, int height, int bitsPerSample, const std::wstring& path);
    ~WriteTIFFImage();
    WriteTIFFImage(const WriteTIFFImage&) = delete;
    WriteTIFFImage& operator=(const WriteTIFFImage&) = delete;

    // Writes one row of the row's byte count. The unused bits of a 1-bit
    // row's last byte are cleared in the caller's buffer first.
    int WriteLine(std::uint8_t* row);
    // One directory entry with count 1.
    void WriteTag(std::uint16_t tag, std::uint16_t type, std::uint32_t value);

private:
    void WriteBytes(const void* bytes, std::int64_t count);
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);

    std::int32_t width_;
    std::int32_t height_;
    // Byte counts are 64-bit so that they are computed without overflow; the
    // constructor has checked that they fit the file's 32-bit fields.
    std::int64_t rowBytes_;
    std::int64_t imageBytes_;
    std::int32_t bitsPerSample_;
    std::uint16_t widthType_;
    std::uint16_t heightType_;
    std::uint8_t lastByteMask_;
    std::int64_t bytesWritten_;
    std::ofstream stream_;
};

} // namespace YenoCommonNative
