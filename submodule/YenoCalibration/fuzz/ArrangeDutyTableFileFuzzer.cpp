// Arbitrary bytes as an arrangement or duty file for the readers, and as
// one line for the parser. Any outcome but the readers' own exceptions is a
// fault.
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport/FuzzInput.h"
#include "YenoCalibration/ArrangeTable.h"
#include "YenoCalibration/ChartDutyTable.h"
#include "YenoCalibration/ParseHexIntList.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

template <typename Read> void Expect(Read read)
{
    TestSupport::ExpectOnlyCodes<YenoCommonNative::YenoRuntimeException>({22, 24}, read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring& path = TestSupport::WriteInputFile(bytes);
    Expect([&] { YenoCalibration::ArrangeTable{path}; });
    Expect([&] { YenoCalibration::ChartDutyTable{path}; });

    std::vector<int> values;
    YenoCalibration::ParseHexIntList(bytes, values);
    return 0;
}
