#pragma once

#include <array>
#include <string>
#include <vector>

namespace CalibrationNativeLib {

// Tone curves known at the seven tone levels, expanded to one value per tone
// 0..255 by shape-preserving interpolation.
class ReflectionRateData
{
public:
    // Steps of 42 and 43: entry i of a 7-value row is the value at ToneLevel[i].
    static constexpr int ToneLevel[7] = {0, 42, 84, 126, 169, 212, 255};

    // The level of a printed tone: i where ToneLevel[i] is the tone, and 0
    // (the unprinted paper) for a tone that is no level.
    static constexpr int LevelOfTone(int tone)
    {
        for (int level = 1; level < 7; ++level) {
            if (ToneLevel[level] == tone) return level;
        }
        return 0;
    }

    explicit ReflectionRateData(const std::wstring& path);
    explicit ReflectionRateData(const std::vector<std::array<double, 7>>& rows);

    static std::vector<std::array<double, 7>> ReadReflectionRateFile(const std::wstring& path);
    static std::vector<std::array<double, 256>>
    ExpandTo256(const std::vector<std::array<double, 7>>& rows);
    static std::array<double, 256> ExpandRow(const std::array<double, 7>& row);

    // The model reads the rows directly by index.
    std::vector<std::array<double, 256>> reflectionRate_;
};

} // namespace CalibrationNativeLib
