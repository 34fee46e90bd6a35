// Arbitrary bytes as an arrangement or duty file, for the readers and for
// the model tables' file forms built on them, and as one line for the
// parser. Any outcome but the readers' own exceptions is a fault.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCalibration/ArrangeTable.h"
#include "YenoCalibration/ChartDutyTable.h"
#include "YenoCalibration/ParseHexIntList.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

template <typename Read> void Expect(Read read)
{
    try {
        read();
    } catch (const YenoCommonNative::YenoRuntimeException& e) {
        const int code = static_cast<int>(e.Code());
        if (code != 22 && code != 23 && code != 24) std::abort();
    }
}

// 864 duties, to lay a file arrangement out as a chart.
std::vector<int> FileDuties()
{
    std::vector<int> duty;
    const auto sheet = Tarvo7DRIMNative::Tarvo7ChartDutyTable::DefaultChartDuty();
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        if (i / 24 != 12) duty.push_back(sheet[i]);
    }
    return Tarvo7DRIMNative::Tarvo7ChartDutyTable::Duplicate(duty);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::TemporaryFolder folder;
    static const std::string file = folder / "table.txt";
    static const std::wstring path = TestSupport::Wide(file);
    static const std::vector<int> duty = FileDuties();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    Expect([] { YenoCalibration::ArrangeTable{path}; });
    Expect([] { YenoCalibration::ChartDutyTable{path}; });
    Expect([] { Tarvo7DRIMNative::Tarvo7ChartDutyTable{path}; });
    Expect([] {
        const Tarvo7DRIMNative::Tarvo7ArrangeTable arrange(path);
        Tarvo7DRIMNative::Tarvo7ChartInfo::CreatePatchInfo(duty, arrange.Values());
    });

    std::vector<int> values;
    YenoCalibration::ParseHexIntList(bytes, values);
    return 0;
}
