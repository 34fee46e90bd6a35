#pragma once

#include <array>

namespace Simulation {

// CIE L*a*b* of a 36-band reflectance spectrum (bands at 380, 390, ...,
// 730 nm, reflectance as a fraction) for the 2-degree observer under the
// equal-energy illuminant, white being the perfect diffuser. The observer is
// the analytic multi-lobe fit of the colour-matching functions, which is
// close enough for test data and needs no table.
class Colorimetry
{
public:
    static constexpr int BandCount = 36;
    static double BandWavelength(int band) { return 380.0 + 10.0 * band; }
    static std::array<double, 3> SpectrumToLab(const std::array<double, BandCount>& reflectance);
};

} // namespace Simulation
