#pragma once

#include <string>
#include <vector>

#include "CalibrationNativeLib/CidCalcRange.h"

namespace Tarvo7CalibrationNativeLib {

// The last tone of the CID line fit per row: 72 values, nozzle * 3 + dot for
// wave 0, then 36 + nozzle * 3 + dot for wave 4; -1 for wave 4 dot 1.
class Tarvo7CidCalcRange : public CalibrationNativeLib::CidCalcRange
{
public:
    Tarvo7CidCalcRange();
    // The file must hold 72 values, each -1..255: a larger one would make
    // the fit read past the 256-tone table.
    explicit Tarvo7CidCalcRange(const std::wstring& path);
    Tarvo7CidCalcRange(const Tarvo7CidCalcRange& other);

    // The number of tones 0 .. last that the fit uses (0 for an entry of -1).
    // Any wave other than 4 reads the wave-0 block.
    int GetCalcRange(int wave, int dot, int nozzle) const override;

    static std::vector<int> DefaultCidCalcRange();
};

} // namespace Tarvo7CalibrationNativeLib
