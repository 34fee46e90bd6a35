// A host of the installed libraries: it checks the paper strip of the
// chart's second page, and builds the calibration manager over a printer
// list and an instrument manager in a folder of its own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "System/Exception.h"
#include "Tarvo7DRIMCLI/Tarvo7CheckScanDataCLI.h"
#include "Tarvo7DRIMCLI/Tarvo7DRIMManagerCLI.h"
#include "YenoCommonCLI/EyeOneProManagerCLI.h"
#include "YenoCommonCLI/USBManagerCLI.h"

int main()
{
    using System::gcnew;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "yeno-consumer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path folder = pattern;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    int status = 0;
    try {
        // The paper of the second page: accepted within a colour distance of 20.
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

        auto usb = gcnew<YenoCommonCLI::USBManagerCLI>(
            gcnew<System::Collections::Generic::List<System::String>>());
        auto eyeOne = gcnew<YenoCommonCLI::EyeOneProManagerCLI>(false);
        auto manager = gcnew<Tarvo7DRIMCLI::Tarvo7DRIMManagerCLI>(usb, eyeOne);
        const bool logFolder = std::filesystem::is_directory("log");
        manager->Dispose();
        eyeOne->Dispose();
        usb->Dispose();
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
