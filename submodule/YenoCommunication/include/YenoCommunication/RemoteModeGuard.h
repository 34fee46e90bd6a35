#pragma once

#include <memory>

#include "YenoCommunication/Printer.h"

namespace YenoCommunication {

// Puts the printer into remote mode for the life of the object, so that the
// leave sequence goes out on every way out of the enclosing operation. The
// bytes go to the channel as they are, never wrapped.
class RemoteModeGuard
{
public:
    // Sends 1B 40, 1B 40, ESC ( R with "REMOTE1", and "LD". When one of
    // these cannot be written no leave sequence follows.
    explicit RemoteModeGuard(std::shared_ptr<Printer> printer);
    // Sends "LD", the leave command 1B 00 00 00 and 1B 40. Never throws: a
    // failed write ends the sequence (the channel has closed itself), and
    // a failure already on its way out stays the one the caller sees.
    ~RemoteModeGuard();
    RemoteModeGuard(const RemoteModeGuard&) = delete;
    RemoteModeGuard& operator=(const RemoteModeGuard&) = delete;

    void SendInitialize();
    void SendLD();

private:
    std::shared_ptr<Printer> printer_;
};

} // namespace YenoCommunication
