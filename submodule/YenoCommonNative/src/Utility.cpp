#include "YenoCommonNative/Utility.h"

#include <algorithm>
#include <cmath>

#include "YenoCommonNative/TruncateToInteger.h"

namespace YenoCommonNative {
namespace {

constexpr std::uint64_t TicksPerMinute = 600'000'000;

std::uint64_t TicksOf(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

template <std::size_t Width> std::array<char, Width> Hex(std::uint32_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, Width> text{};
    for (std::size_t i = Width; i-- > 0; value >>= 4) text[i] = digits[value & 0xF];
    return text;
}

double InverseCompanding(double f)
{
    constexpr double epsilon = 0.206896551;
    constexpr double k = 0.001107056;
    return f > epsilon ? f * f * f : (116 * f - 16) * k;
}

unsigned Channel(double linear)
{
    double c =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 0.4166666666666667) - 0.055;
    c = std::max(0.0, std::min(1.0, c));
    return static_cast<unsigned>(c * 255);
}

} // namespace

SYSTEMTIME Utility::LocalTime()
{
    SYSTEMTIME time{};
    GetLocalTime(&time);
    return time;
}

SYSTEMTIME Utility::SystemTime()
{
    SYSTEMTIME time{};
    GetSystemTime(&time);
    return time;
}

SYSTEMTIME Utility::AddMinutes(SYSTEMTIME time, std::int64_t minutes)
{
    // As the system has it, failed conversions are not reported.
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    const std::uint64_t ticks =
        TicksOf(file) + static_cast<std::uint64_t>(minutes) * TicksPerMinute;
    file.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFF'FFFFu);
    file.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    FileTimeToSystemTime(&file, &time);
    return time;
}

int Utility::GCD(int a, int b)
{
    if (a == 0 || b == 0) return -1;
    // Magnitudes in unsigned arithmetic, so that the most negative int has one.
    auto magnitude = [](int v) {
        return v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    };
    unsigned x = magnitude(a);
    unsigned y = magnitude(b);
    while (y != 0) {
        const unsigned rest = x % y;
        x = y;
        y = rest;
    }
    return static_cast<int>(x);
}

int Utility::LCM(int a, int b)
{
    if (a == 0 || b == 0) return 0;
    // The product wraps at 32 bits as the system's arithmetic does; it is
    // taken in unsigned arithmetic, where wrapping is defined.
    const auto product =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    return product / GCD(a, b);
}

int Utility::MmToDots(int dotsPerInch, double millimetres)
{
    // A length too large for an int (or NaN) gives the most negative int.
    return TruncateToInteger<int>(dotsPerInch * millimetres / 25.4 + 0.5);
}

COLORREF Utility::LabToRGB(double L, double a, double b)
{
    const double fy = (L + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;
    const double X = 0.9642 * InverseCompanding(fx);
    const double Y = 1.0 * InverseCompanding(fy);
    const double Z = 0.8249 * InverseCompanding(fz);
    const double R = 3.134187 * X - 1.617209 * Y - 0.490694 * Z;
    const double G = -0.978749 * X + 1.91613 * Y + 0.033433 * Z;
    const double B = 0.071964 * X - 0.228994 * Y + 1.405754 * Z;
    return Channel(R) | Channel(G) << 8 | Channel(B) << 16;
}

std::vector<COLORREF> Utility::LabToRGB(const std::vector<float>& lab)
{
    std::vector<COLORREF> colours;
    colours.reserve(lab.size() / 3);
    for (std::size_t i = 0; i + 3 <= lab.size(); i += 3) {
        colours.push_back(LabToRGB(lab[i], lab[i + 1], lab[i + 2]));
    }
    return colours;
}

std::array<char, 8> Utility::ToHexString(std::uint32_t value)
{
    return Hex<8>(value);
}

std::array<char, 4> Utility::ToHexString(std::uint16_t value)
{
    return Hex<4>(value);
}

std::array<char, 2> Utility::ToHexString(std::uint8_t value)
{
    return Hex<2>(value);
}

} // namespace YenoCommonNative
