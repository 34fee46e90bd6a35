// Arbitrary bytes as an arrangement or duty file of the model's tables,
// which are built on the readers of the lower layer. Any outcome but the
// readers' own exceptions is a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
#include "TestSupport/FuzzInput.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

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

template <typename Read> void Expect(Read read)
{
    TestSupport::ExpectOnlyCodes<YenoCommonNative::YenoRuntimeException>({22, 23, 24}, read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<int> duty = FileDuties();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring& path = TestSupport::WriteInputFile(bytes);
    Expect([&] { Tarvo7DRIMNative::Tarvo7ChartDutyTable{path}; });
    Expect([&] {
        const Tarvo7DRIMNative::Tarvo7ArrangeTable arrange(path);
        Tarvo7DRIMNative::Tarvo7ChartInfo::CreatePatchInfo(duty, arrange.Values());
    });
    return 0;
}
