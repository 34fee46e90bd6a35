// Feeds arbitrary bytes to the regulation resource reader as the contents of
// a regulation file, and looks up the tables of whatever it accepted.
// Refusals as YenoRuntimeException are expected; anything else (a crash, a
// sanitizer report, another exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "Simulation/RegulationImage.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

// A reader made once from an empty resource; each input is read into a copy.
const Tarvo7DRIMNative::RegurationResource& EmptyResource()
{
    static const TestSupport::TemporaryFolder folder;
    static const Tarvo7DRIMNative::RegurationResource resource = [] {
        const auto bytes = Simulation::RegulationImage().Bytes();
        return Tarvo7DRIMNative::RegurationResource(
            TestSupport::Wide(folder.Write("empty.bin", std::string(bytes.begin(), bytes.end()))));
    }();
    return resource;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Tarvo7DRIMNative::RegurationResource resource = EmptyResource();
    try {
        resource.ReadColorIdRegurationResource(data, size);
    } catch (const YenoCommonNative::YenoRuntimeException&) {
        return 0;
    }
    // Every record's table came from inside the input: read its corners
    // and one byte picked by the input.
    const int pick = size > 0 ? data[size - 1] : 0;
    for (const auto& info : resource.Infos()) {
        for (const auto& [col, row] :
             {std::pair{0, 0}, std::pair{255, 255}, std::pair{pick, 255 - pick}}) {
            static_cast<void>(resource.RegurationValue(static_cast<int>(info.key3),
                                                       static_cast<int>(info.key2),
                                                       static_cast<int>(info.key4), col, row));
        }
    }
    try {
        static_cast<void>(resource.RegurationValue(pick, 7, 5, pick, pick));
    } catch (const YenoCommonNative::YenoRuntimeException&) {
    }
    return 0;
}
