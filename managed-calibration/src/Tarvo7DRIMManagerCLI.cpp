#include "Tarvo7DRIMCLI/Tarvo7DRIMManagerCLI.h"

#include <array>
#include <memory>
#include <vector>

#include "System/Exception.h"
#include "System/Threading/Thread.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "YenoCalibration/EyeOneProManager.h"
#include "YenoCommonNative/Exception.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommunication/FACommand.h"
#include "YenoCommunication/USBManager.h"

using System::Ref;
using System::String;
using Tarvo7DRIMCLI::Tarvo7DRIMManagerCLI;
using Tarvo7DRIMNative::Tarvo7DRIMManagerNative;

namespace {

// The pause after a colour ID has been written.
constexpr int WriteColorIdPause = 500;

// The methods that hand native failures to the host do it with the native
// text, converted from the system code page.
template <typename Operation> decltype(auto) Translated(Operation&& operation)
{
    try {
        return operation();
    } catch (const YenoCommonNative::Exception& e) {
        throw System::Exception(
            String::FromWide(YenoCommonNative::NativeString::SJISToWSTRING(e.what())));
    }
}

} // namespace

Tarvo7DRIMManagerCLI::Tarvo7DRIMManagerCLI(Ref<YenoCommonCLI::USBManagerCLI> usbManager,
                                           Ref<YenoCommonCLI::EyeOneProManagerCLI> eyeOneManager)
    : i1ProScanData_(System::gcnew<System::Collections::Generic::List<Page>>()),
      usbManager_(std::move(usbManager)), eyeOneManager_(std::move(eyeOneManager))
{
    if (!usbManager_ || !eyeOneManager_) throw System::NullReferenceException();
    auto eyeOne =
        static_cast<YenoCalibration::EyeOneProManager*>(eyeOneManager_->Get().ToPointer());
    auto usb = static_cast<YenoCommunication::USBManager*>(usbManager_->Get().ToPointer());
    manager_ = new Tarvo7DRIMManagerNative(usb, eyeOne);
}

Tarvo7DRIMManagerCLI::~Tarvo7DRIMManagerCLI()
{
    Dispose();
}

void Tarvo7DRIMManagerCLI::Dispose()
{
    delete manager_;
    manager_ = nullptr;
}

Tarvo7DRIMManagerNative& Tarvo7DRIMManagerCLI::Native() const
{
    if (manager_ == nullptr) throw System::ObjectDisposedException(String(u"Tarvo7DRIMManagerCLI"));
    // The native manager holds the printer list's pointer; once the host has
    // disposed of the list, that pointer leads to freed memory.
    if (usbManager_->Get() == System::IntPtr::Zero)
        throw System::ObjectDisposedException(String(u"USBManagerCLI"));
    return *manager_;
}

void Tarvo7DRIMManagerCLI::PrintNozzleCheckPattern()
{
    auto& native = Native();
    Translated([&] { native.PrintNozzleCheckPattern(); });
}

void Tarvo7DRIMManagerCLI::HeadCleanning(std::int32_t level, const Ref<System::Array<bool>>& nozzle)
{
    auto& native = Native();
    if (!nozzle) throw System::NullReferenceException();
    std::array<bool, 6> heads{};
    for (int i = 0; i < 6; ++i) heads[static_cast<std::size_t>(i)] = (*nozzle)[i];
    Translated([&] { native.HeadCleanning(level, heads); });
}

void Tarvo7DRIMManagerCLI::PrintCalibrationChart(std::int32_t index)
{
    auto& native = Native();
    Translated([&] { native.PrintCalibrationChart(index); });
}

void Tarvo7DRIMManagerCLI::SetScanData(Page scanData)
{
    i1ProScanData_->Add(std::move(scanData));
}

void Tarvo7DRIMManagerCLI::ClearScanData()
{
    i1ProScanData_->Clear();
}

void Tarvo7DRIMManagerCLI::WriteColorID(const String& serialNumber)
{
    auto& native = Native();
    Tarvo7DRIMManagerNative::LabPages lab;
    Tarvo7DRIMManagerNative::SpectrumPages spectrum;
    for (int p = 0; p < 4; ++p) {
        const Page& page = (*i1ProScanData_)[p];
        if (!page) throw System::NullReferenceException();
        auto& labPage = lab[static_cast<std::size_t>(p)];
        auto& spectrumPage = spectrum[static_cast<std::size_t>(p)];
        for (const auto& strip : *page) {
            if (!strip || !strip->lab || !strip->spectrum) throw System::NullReferenceException();
            const int rows = strip->lab->GetLength(0);
            for (int r = 0; r < rows; ++r) {
                labPage.push_back({(*strip->lab)(r, 0), (*strip->lab)(r, 1), (*strip->lab)(r, 2)});
                std::array<float, 36> values{};
                for (int k = 0; k < 36; ++k)
                    values[static_cast<std::size_t>(k)] = (*strip->spectrum)(r, k);
                spectrumPage.push_back(values);
            }
        }
    }
    // Translated as little as in the constructor and IsMediaSetted: the
    // native exception reaches the host as it is, with its code, function
    // and line, and without the pause.
    native.WriteColorID(lab, spectrum, serialNumber.ToWide());
    System::Threading::Thread::Sleep(WriteColorIdPause);
}

String Tarvo7DRIMManagerCLI::ReadNVRam(std::int32_t address, std::int32_t num)
{
    auto& native = Native();
    return Translated([&] {
        std::vector<std::uint8_t> bytes;
        {
            std::shared_ptr<YenoCommunication::FACommand> command = native.CreateFaCommand();
            bytes = command->ReadFlashRom(static_cast<std::uint32_t>(address), num);
        }
        std::string text(bytes.begin(), bytes.end());
        std::wstring wide = YenoCommonNative::NativeString::SJISToWSTRING(text);
        return String::FromWide(wide.substr(0, wide.find(L'\0')));
    });
}

bool Tarvo7DRIMManagerCLI::IsMediaSetted()
{
    return Native().IsMediaSetted();
}
