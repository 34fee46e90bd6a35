#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"

#include "CalibrationNativeLib/TableFileError.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace Tarvo7CalibrationNativeLib {

namespace {

constexpr const char* constructorName =
    "Tarvo7CalibrationNativeLib::Tarvo7CidCalcRange::Tarvo7CidCalcRange";

// The rest of the model indexes the table by wave, dot and nozzle and fits
// up to the stored tone: it needs exactly 72 values of -1..255.
std::vector<int> CheckedRange(std::vector<int> range, const std::wstring& path)
{
    const char* suffix = nullptr;
    if (range.size() != static_cast<std::size_t>(Tarvo7ModelDimensions::CidRangeCount)) {
        suffix = ")の数が正しくありません";
    } else {
        for (int value : range) {
            if (value < -1 || value > Tarvo7ModelDimensions::ToneCount - 1)
                suffix = ")の指定が正しくありません";
        }
    }
    if (suffix != nullptr) {
        CalibrationNativeLib::ThrowTableContentError("CidCalcRange", path, suffix, __FILE__,
                                                     constructorName, __LINE__);
    }
    return range;
}

} // namespace

Tarvo7CidCalcRange::Tarvo7CidCalcRange() : CidCalcRange(DefaultCidCalcRange()) {}

Tarvo7CidCalcRange::Tarvo7CidCalcRange(const std::wstring& path)
    : CidCalcRange(CheckedRange(CidCalcRange::ReadCidCalcRange(path), path))
{
}

Tarvo7CidCalcRange::Tarvo7CidCalcRange(const Tarvo7CidCalcRange& other) = default;

int Tarvo7CidCalcRange::GetCalcRange(int wave, int dot, int nozzle) const
{
    return cidCalcRange_[nozzle * 3 + dot + (wave == 4 ? 36 : 0)] + 1;
}

std::vector<int> Tarvo7CidCalcRange::DefaultCidCalcRange()
{
    // The last tone of the fit: wave 0 by nozzle and dot, then wave 4.
    return {
        255, 169, 126, // wave 0, nozzle 0
        169, 42,  42,  // wave 0, nozzle 1
        255, 169, 84,  // wave 0, nozzle 2
        255, 126, 84,  // wave 0, nozzle 3
        169, 42,  42,  // wave 0, nozzle 4
        126, 42,  42,  // wave 0, nozzle 5
        126, 42,  42,  // wave 0, nozzle 6
        255, 126, 84,  // wave 0, nozzle 7
        212, 84,  42,  // wave 0, nozzle 8
        42,  42,  42,  // wave 0, nozzle 9
        212, 84,  42,  // wave 0, nozzle 10
        212, 84,  84,  // wave 0, nozzle 11
        212, -1,  126, // wave 4, nozzle 0
        84,  -1,  42,  // wave 4, nozzle 1
        212, -1,  126, // wave 4, nozzle 2
        126, -1,  84,  // wave 4, nozzle 3
        42,  -1,  42,  // wave 4, nozzle 4
        42,  -1,  42,  // wave 4, nozzle 5
        42,  -1,  42,  // wave 4, nozzle 6
        126, -1,  84,  // wave 4, nozzle 7
        84,  -1,  42,  // wave 4, nozzle 8
        42,  -1,  42,  // wave 4, nozzle 9
        84,  -1,  42,  // wave 4, nozzle 10
        126, -1,  84,  // wave 4, nozzle 11
    };
}

} // namespace Tarvo7CalibrationNativeLib
