// Arbitrary bytes as a table file for every reader of the calibration
// mathematics, and as one line for each comma-list parser. Any outcome but
// the readers' own exception is a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/CidCalcRange.h"
#include "CalibrationNativeLib/FID.h"
#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/ReflectionEstimateCoeff.h"
#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationNativeLib/WeightTable.h"
#include "TestSupport/FuzzInput.h"

using namespace CalibrationNativeLib;

namespace {

template <typename Read> void Expect(Read read)
{
    TestSupport::ExpectOnlyCodes<CalibrationRuntimeException>({1, 2, 3}, read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring& path = TestSupport::WriteInputFile(bytes);
    // The path form also expands the rows: values from a file reach the
    // interpolation unchecked.
    Expect([&] { ReflectionRateData{path}; });
    Expect([&] { ReflectionEstimateCoeff::ReadCoeff(path); });
    Expect([&] { CidCalcRange::ReadCidCalcRange(path); });
    Expect([&] { WeightTable::ReadWeightTableFile(path); });
    Expect([&] { FID::ReadFID(path); });

    std::vector<double> doubles;
    std::vector<int> ints;
    ParseDoubleList(bytes, doubles);
    ParseIntList(bytes, ints);
    ParseIntListAsDouble(bytes, doubles);
    return 0;
}
