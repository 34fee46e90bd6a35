// A host program as a .NET application would be: it links only the shared
// library YenoCommonCLI, runs a user-interface thread with a main window,
// calibrates the simulated instrument and scans one strip with it. The
// instrument's events arrive on its own threads; the program hands them to
// its user-interface thread, as a WPF host does with its dispatcher.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "System/Windows/Application.h"
#include "YenoCommonCLI/EyeOneProManagerCLI.h"
#include "YenoPlatform/KeyState.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/Input.h"

using System::Ref;
using YenoCommonCLI::EyeOneProManagerCLI;

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "host program: %s\n", what);
    return 1;
}

void WriteOfflineData(const std::filesystem::path& folder)
{
    std::ofstream settings(folder / "settings.ini");
    settings << "[offline]\nchartNum=1\nlab=lab.txt\nspectrum=spectra.txt\n";
    std::ofstream lab(folder / "lab.txt"), spectra(folder / "spectra.txt");
    for (int i = 0; i < 48; ++i) {
        lab << i << ",1,2\n";
        for (int b = 0; b < 36; ++b) spectra << (b ? "," : "") << b;
        spectra << "\n";
    }
}

} // namespace

int main()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "yeno-host-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return Fail("no temporary folder");
    const std::filesystem::path folder = pattern;
    WriteOfflineData(folder);
    std::filesystem::current_path(folder);

    // Nobody is at the keyboard: the program presses the instrument's button.
    YenoPlatform::UseLocalKeyState();
    // The instrument's polling pauses pass at once.
    YenoPlatform::SetSleepFunction([](DWORD) { std::this_thread::yield(); });
    // A hung run ends the program instead of the test run.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        std::fprintf(stderr, "host program: no strip within 60 s\n");
        std::_Exit(2);
    }).detach();

    int status = 1;
    {
        auto application = System::gcnew<System::Windows::Application>();
        auto window = System::gcnew<System::Windows::Window>();
        auto dispatcher = window->Dispatcher();
        auto manager = System::gcnew<EyeOneProManagerCLI>(false);
        bool offThread = true;
        std::string steps;
        const auto uiThread = std::this_thread::get_id();

        // Every event goes to the user-interface thread before the program
        // looks at it; the button is pressed again once it has been seen.
        auto onUi = [&](std::function<void()> work) {
            if (std::this_thread::get_id() == uiThread) offThread = false;
            dispatcher->BeginInvoke(std::move(work));
        };
        manager->LedOn += System::gcnew<EyeOneProManagerCLI::LedOnDelegate>([&](bool isRight) {
            onUi([&, isRight] {
                steps += isRight ? "R" : "L";
                YenoPlatform::TapKey(VK_DOWN);
            });
        });
        manager->LedOff += System::gcnew<EyeOneProManagerCLI::LedOffDelegate>(
            [&] { onUi([&] { steps += "o"; }); });
        manager->ScanData +=
            System::gcnew<EyeOneProManagerCLI::ScanDataDelegate>([&](auto rgb, auto lab, auto) {
                onUi([&, rgb, lab] {
                    steps += "S";
                    const bool good = rgb->Length() == 24 && lab->GetLength(0) == 24 &&
                                      (*lab)(23, 0) == 23.0f && (*rgb)[0]->IsFrozen();
                    status = good && dispatcher->CheckAccess()
                                 ? 0
                                 : Fail("the strip is not what the data file holds");
                    application->Shutdown();
                });
            });
        window->Loaded += System::gcnew<System::Windows::RoutedEventHandler>([&](auto, auto) {
            try {
                manager->EyeOneCalibrate(0);
            } catch (const System::Exception& e) {
                std::fprintf(stderr, "host program: %s\n", e.what());
                application->Shutdown();
                return;
            }
            if (!manager->IsConnected() || !manager->IsCalibrated()) {
                status = Fail("the instrument is not calibrated");
                application->Shutdown();
                return;
            }
            YenoPlatform::TapKey(VK_DOWN);
        });
        application->Run(window);
        manager->Dispose();
        if (status == 0 && !offThread) {
            status = Fail("an event was raised on the user-interface thread");
        }
        // The LED goes off after the second pass too, right after the strip;
        // whether that reaches the dispatcher before it shuts down is a race
        // of the instrument's thread with this one, not an order.
        if (status == 0 && steps != "RoLS" && steps != "RoLSo") {
            status = Fail(("events out of order: " + steps).c_str());
        }
    }
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    if (status == 0) {
        std::printf("host program: calibrated and scanned one strip on the simulated instrument\n");
    }
    return status;
}
