/*
 * Weights each band by an analytic observer, divides the sums by those of a perfect diffuser, and
 * maps the three ratios to L*a*b*.
 */
#include "Simulation/Colorimetry.h"

#include <cmath>

namespace Simulation {

namespace {

// Piecewise Gaussian lobe with different widths below and above its centre.
double Lobe(double wavelength, double centre, double widthBelow, double widthAbove)
{
    // Both widths give 1 at the centre, so the halves join there.
    const double t = (wavelength - centre) / (wavelength < centre ? widthBelow : widthAbove);
    return std::exp(-0.5 * t * t);
}

std::array<double, 3> Observer(double w)
{
    return {1.056 * Lobe(w, 599.8, 37.9, 31.0) + 0.362 * Lobe(w, 442.0, 16.0, 26.7) -
                0.065 * Lobe(w, 501.1, 20.4, 26.2),
            0.821 * Lobe(w, 568.8, 46.9, 40.5) + 0.286 * Lobe(w, 530.9, 16.3, 31.1),
            1.217 * Lobe(w, 437.0, 11.8, 36.0) + 0.681 * Lobe(w, 459.0, 26.0, 13.8)};
}

double LabFunction(double t)
{
    constexpr double delta = 6.0 / 29.0;
    // Near zero a straight line replaces the cube root, whose slope would grow without bound; both
    // branches meet at 6/29 with equal slope.
    return t > delta * delta * delta ? std::cbrt(t) : t / (3.0 * delta * delta) + 4.0 / 29.0;
}

} // namespace

std::array<double, 3> Colorimetry::SpectrumToLab(const std::array<double, BandCount>& reflectance)
{
    std::array<double, 3> sample{};
    std::array<double, 3> white{};
    for (int b = 0; b < BandCount; ++b) {
        const auto cmf = Observer(BandWavelength(b));
        for (int i = 0; i < 3; ++i) {
            sample[i] += reflectance[b] * cmf[i];
            // Summed over the same bands as the sample, so reflectance 1 everywhere gives ratios
            // of 1 and L*a*b* 100, 0, 0.
            white[i] += cmf[i];
        }
    }
    const double fx = LabFunction(sample[0] / white[0]);
    const double fy = LabFunction(sample[1] / white[1]);
    const double fz = LabFunction(sample[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

} // namespace Simulation
