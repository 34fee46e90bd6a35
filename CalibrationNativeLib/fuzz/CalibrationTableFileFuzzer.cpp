// Arbitrary bytes as a table file for every reader of the calibration
// mathematics, and as one line for each comma-list parser. Any outcome but
// the readers' own exception is a fault.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/CidCalcRange.h"
#include "CalibrationNativeLib/FID.h"
#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/ReflectionEstimateCoeff.h"
#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationNativeLib/WeightTable.h"
#include "TestSupport/TemporaryFolder.h"

using namespace CalibrationNativeLib;

namespace {

template <typename Read> void Expect(Read read)
{
    try {
        read();
    } catch (const CalibrationRuntimeException& e) {
        const int code = static_cast<int>(e.Code());
        if (code != 1 && code != 2 && code != 3) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::TemporaryFolder folder;
    static const std::string file = folder / "table.txt";
    static const std::wstring path = TestSupport::Wide(file);

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The path form also expands the rows: values from a file reach the
    // interpolation unchecked.
    Expect([] { ReflectionRateData{path}; });
    Expect([] { ReflectionEstimateCoeff::ReadCoeff(path); });
    Expect([] { CidCalcRange::ReadCidCalcRange(path); });
    Expect([] { WeightTable::ReadWeightTableFile(path); });
    Expect([] { FID::ReadFID(path); });

    std::vector<double> doubles;
    std::vector<int> ints;
    ParseDoubleList(bytes, doubles);
    ParseIntList(bytes, ints);
    ParseIntListAsDouble(bytes, doubles);
    return 0;
}
