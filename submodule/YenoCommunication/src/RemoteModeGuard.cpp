#include "YenoCommunication/RemoteModeGuard.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace YenoCommunication {
namespace {

const std::vector<std::uint8_t> Initialize = {0x1B, 0x40};
// ESC ( R, parameter length 8, a zero byte and the mode name.
const std::vector<std::uint8_t> EnterRemote1 = {0x1B, 0x28, 0x52, 0x08, 0x00, 0x00, 'R',
                                                'E',  'M',  'O',  'T',  'E',  '1'};
const std::vector<std::uint8_t> LD = {'L', 'D', 0x00, 0x00};
const std::vector<std::uint8_t> LeaveRemote = {0x1B, 0x00, 0x00, 0x00};

} // namespace

RemoteModeGuard::RemoteModeGuard(std::shared_ptr<Printer> printer) : printer_(std::move(printer))
{
    SendInitialize();
    SendInitialize();
    printer_->SendData(EnterRemote1);
    SendLD();
}

RemoteModeGuard::~RemoteModeGuard()
{
    try {
        SendLD();
        printer_->SendData(LeaveRemote);
        SendInitialize();
    } catch (...) {
        // Nobody can be told from here; the operation reports its own failure.
    }
}

void RemoteModeGuard::SendInitialize()
{
    printer_->SendData(Initialize);
}

void RemoteModeGuard::SendLD()
{
    printer_->SendData(LD);
}

} // namespace YenoCommunication
