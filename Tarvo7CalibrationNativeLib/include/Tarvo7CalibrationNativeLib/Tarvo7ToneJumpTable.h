#pragma once

#include <array>
#include <string>
#include <vector>

namespace Tarvo7CalibrationNativeLib {

// Limits of the tone-jump test of the estimated head-correction curves: per
// nozzle the tone from which the curve is rebuilt as a straight line (0 or
// less: no test, no rebuild), and the allowed first and second differences.
class Tarvo7ToneJumpTable
{
public:
    Tarvo7ToneJumpTable();
    // Sixteen data lines: four limits, then twelve start tones of at most 255.
    explicit Tarvo7ToneJumpTable(const std::wstring& path);

    std::array<int, 12> CorrectionStartTone() const { return correctionStartTone_; }
    std::array<double, 4> Differential() const { return differential_; }

    // The file's data lines, cleaned by the table-file rules, unparsed.
    static std::vector<std::string> ReadParameter(const std::wstring& path);
    static std::array<int, 12> DefaultCorrectionStartTone();
    static std::array<double, 4> DefaultDifferential();

private:
    std::array<int, 12> correctionStartTone_;
    std::array<double, 4> differential_;
};

} // namespace Tarvo7CalibrationNativeLib
