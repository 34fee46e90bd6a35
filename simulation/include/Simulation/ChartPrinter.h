#pragma once

#include <array>
#include <functional>
#include <vector>

#include "Simulation/ChartMeasurement.h"

namespace Simulation {

struct PatchKind
{
    int head = 0;
    int wave = 0;
    int dot = 0;
    int nozzle = 0;
};

// A printer whose heads print chosen tone curves, and the measurement of the
// calibration chart it prints.
//
// A curve is given the way the model sees it: the weighted reflectance of a
// patch relative to the paper under its nozzle's band weights, per patch
// kind and duty. The printer makes a spectrum of that exact weighted
// reflectance with an ink-like shape (a Beer-Lambert absorption profile per
// nozzle over a paper that differs a little between the sheets and along the
// strip), so a model that pairs a patch with the wrong reference or the
// wrong weights sees other values.
class ChartPrinter
{
public:
    static constexpr int BandCount = 36;
    using Spectrum = std::array<double, BandCount>;
    using ToneResponse = std::function<double(const PatchKind& kind, int duty)>;

    // weights: one row of 36 band weights per nozzle (12 rows).
    ChartPrinter(std::vector<Spectrum> weights, ToneResponse response);

    ChartMeasurement Measure() const;

    // The paper at position `stripPosition` (0..23) of every strip of `sheet`.
    static Spectrum PaperSpectrum(int sheet, int stripPosition);
    // The patch of `kind` at `duty` printed at that place.
    Spectrum PatchSpectrum(int sheet, int stripPosition, const PatchKind& kind, int duty) const;

private:
    std::vector<Spectrum> weights_;
    ToneResponse response_;
};

} // namespace Simulation
