#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CalibrationNativeLib/FID.h"
#include "YenoCommunication/FACommand.h"

namespace Tarvo7CalibrationNativeLib {

// The FID pair (F1M for head 0, F2M for head 1) of the estimation: from the
// printer's flash, or from "settings.ini" when printer access is off there
// (the simulated printer).
class Tarvo7FID : public CalibrationNativeLib::FID
{
public:
    // Flash addresses of the two values.
    static constexpr std::uint32_t F1MAddress = 5018;
    static constexpr std::uint32_t F2MAddress = 5064;

    // Reads "settings.ini" of the current directory: a non-zero
    // [ACCESS] printer_access reads the pair from the printer, 0 takes
    // [FID] F1M and F2M. The FID part stays (-1, -1). The command is not
    // kept.
    explicit Tarvo7FID(std::shared_ptr<YenoCommunication::FACommand> command);
    // The FID part from the file; f1m_ and f2m_ are 0.
    explicit Tarvo7FID(const std::wstring& path);

    // F1M, then F2M, one flash byte each.
    void ReadFromPrinter(std::shared_ptr<YenoCommunication::FACommand>& command);

    int f1m_ = 0;
    int f2m_ = 0;
};

} // namespace Tarvo7CalibrationNativeLib
