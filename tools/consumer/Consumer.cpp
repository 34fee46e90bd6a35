// A host of the installed libraries: it checks the paper strip of the
// chart's second page, and builds the calibration manager over a printer
// list and an instrument manager in a folder of its own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "System/Exception.h"
#include "Tarvo7DRIMCLI/Tarvo7CheckScanDataCLI.h"
#include "Tarvo7DRIMCLI/Tarvo7DRIMManagerCLI.h"
#include "YenoCommonCLI/EyeOneProManagerCLI.h"
#include "YenoCommonCLI/USBManagerCLI.h"

namespace {

using System::gcnew;

// The paper of the second page: whether it is accepted within a colour
// distance of 20, and whether it is refused with one patch far off.
std::pair<bool, bool> CheckThePaperStrip()
{
    auto paper = gcnew<System::Array2D<float>>(24, 3);
    for (int r = 0; r < 24; ++r) {
        (*paper)(r, 0) = 96.2f;
        (*paper)(r, 1) = -0.9f;
        (*paper)(r, 2) = 1.17f;
    }
    auto check = gcnew<Tarvo7DRIMCLI::Tarvo7CheckScanDataCLI>(1);
    const bool accepted = check->IsScanDataValid(0, paper);
    (*paper)(5, 0) = 116.3f;
    const bool refused = !check->IsScanDataValid(0, paper);
    check->Dispose();
    return {accepted, refused};
}

// Whether the calibration manager makes its log folder in the current
// folder.
bool MakesItsLogFolder()
{
    auto usb = gcnew<YenoCommonCLI::USBManagerCLI>(
        gcnew<System::Collections::Generic::List<System::String>>());
    auto eyeOne = gcnew<YenoCommonCLI::EyeOneProManagerCLI>(false);
    auto manager = gcnew<Tarvo7DRIMCLI::Tarvo7DRIMManagerCLI>(usb, eyeOne);
    const bool logFolder = std::filesystem::is_directory("log");
    manager->Dispose();
    eyeOne->Dispose();
    usb->Dispose();
    return logFolder;
}

} // namespace

int main()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "yeno-consumer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path folder = pattern;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    int status = 0;
    try {
        const auto [accepted, refused] = CheckThePaperStrip();
        const bool logFolder = MakesItsLogFolder();
        if (!accepted || !refused || !logFolder) {
            std::fprintf(stderr, "consumer: accepted %d, refused %d, log folder %d\n", accepted,
                         refused, logFolder);
            status = 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "consumer: %s\n", e.what());
        status = 1;
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    if (status == 0)
        std::printf(
            "consumer: the installed libraries check a strip and make the calibration manager\n");
    return status;
}
