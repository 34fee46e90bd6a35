#pragma once

#include <string>
#include <vector>

#include "Measurements.h"
#include "RecordCheck.h"

namespace Calibrate {

// The strips that a run took and the files of the working folder that keep
// them, named by the run's time and serial number.
class KeptMeasurements
{
public:
    KeptMeasurements(std::string time, std::string serial);

    Measurements& Pages() { return measured_; }
    const Measurements& Pages() const { return measured_; }

    // Writes the files; std::runtime_error, after every file begun was
    // removed, when it can not.
    void Save();
    // The files written, each page's L*a*b* file, then its spectrum file.
    const std::vector<std::string>& Files() const { return saved_; }
    // The files, one a line; of a chart not scanned whole, each with the
    // page and the strips it holds. Empty when none was written.
    std::string FilesText() const;
    // Each file, whether it is there whole.
    std::vector<RecordFile> Check() const;

private:
    std::string StripsHeld(int page) const;

    const std::string time_;
    const std::string serial_;
    Measurements measured_;
    std::vector<std::string> saved_;
};

} // namespace Calibrate
