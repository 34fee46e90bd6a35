#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "YenoCommonNative/FileContents.h"
#include "YenoCommonNative/SharedHandle.h"
#include "win32/Gdi.h"
#include "win32/Time.h"

namespace YenoCommonNative {

// Small self-contained jobs that other parts of the system share.
class Utility
{
public:
    // A new, empty temporary file that nobody else may open and that the
    // system deletes when the last owner of the handle closes it.
    static SharedHandle CreateTemporaryFile();
    static FileContents ReadAllFile(const std::wstring& path);
    // The file's size in bytes, read from the handle's current position.
    static FileContents ReadAllFile(const SharedHandle& file);
    // Zeroes the buffer, then reads at most its size in one call.
    static DWORD ReadFile(const SharedHandle& file, std::vector<std::uint8_t>& buffer);
    // The host executable's file name without folder and extension.
    static std::wstring ModuleFileName();

    static SYSTEMTIME LocalTime();
    static SYSTEMTIME SystemTime();
    static SYSTEMTIME AddMinutes(SYSTEMTIME time, std::int64_t minutes);

    static int GCD(int a, int b);
    static int LCM(int a, int b);
    static int MmToDots(int dotsPerInch, double millimetres);

    // CIE L*a*b* (D50 white) to an 8-bit sRGB colour.
    static COLORREF LabToRGB(double L, double a, double b);
    // One colour per complete L, a, b triple; a trailing partial one is ignored.
    static std::vector<COLORREF> LabToRGB(const std::vector<float>& lab);

    // Upper-case hexadecimal digits at full width, without a terminator.
    static std::array<char, 8> ToHexString(std::uint32_t value);
    static std::array<char, 4> ToHexString(std::uint16_t value);
    static std::array<char, 2> ToHexString(std::uint8_t value);
};

} // namespace YenoCommonNative
