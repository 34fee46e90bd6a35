#include "Simulation/ChartPrinter.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "Simulation/ChartLayout.h"
#include "Simulation/Colorimetry.h"

namespace Simulation {

namespace {

struct Absorption
{
    double centre; // nm; 0 for a neutral ink
    double width;  // nm
};

// Rough absorption bands of the twelve inks, judged from their colours:
// neutral inks absorb evenly, the others mostly in one band.
constexpr Absorption inkAbsorption[12] = {
    {545.0, 45.0}, // 0 light magenta
    {620.0, 60.0}, // 1 cyan
    {0.0, 0.0},    // 2 light grey
    {585.0, 60.0}, // 3 violet
    {0.0, 0.0},    // 4 grey
    {0.0, 0.0},    // 5 black
    {490.0, 50.0}, // 6 orange
    {640.0, 50.0}, // 7 green
    {0.0, 0.0},    // 8 dark grey
    {450.0, 35.0}, // 9 yellow
    {540.0, 40.0}, // 10 magenta
    {620.0, 60.0}, // 11 light cyan
};

ChartPrinter::Spectrum AbsorptionProfile(int nozzle)
{
    ChartPrinter::Spectrum a{};
    const auto& ink = inkAbsorption[nozzle];
    for (int b = 0; b < ChartPrinter::BandCount; ++b) {
        if (ink.centre == 0.0) {
            a[b] = 1.0;
        } else {
            const double t = (Colorimetry::BandWavelength(b) - ink.centre) / ink.width;
            a[b] = 0.08 + 0.92 * std::exp(-0.5 * t * t);
        }
    }
    return a;
}

// The paper's reflectance over the sheet's paper: exp(-c * a[b]) per band,
// with c chosen so that the weighted sum is `target`. The weighted sum is
// convex and falling in c, so Newton's method from c = 0 closes in on the
// root from one side.
ChartPrinter::Spectrum RelativeReflectance(const ChartPrinter::Spectrum& weights,
                                           const ChartPrinter::Spectrum& absorption, double target)
{
    if (!(target > 0.0) || !std::isfinite(target))
        throw std::invalid_argument("a printed weighted reflectance must be positive");
    double c = 0.0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        double f = -target;
        double slope = 0.0;
        for (int b = 0; b < ChartPrinter::BandCount; ++b) {
            const double e = weights[b] * std::exp(-c * absorption[b]);
            f += e;
            slope -= absorption[b] * e;
        }
        if (slope == 0.0) throw std::invalid_argument("nozzle without band weights");
        const double step = f / slope;
        c -= step;
        if (std::fabs(step) <= 1e-15 * (1.0 + std::fabs(c))) break;
    }
    ChartPrinter::Spectrum ratio{};
    for (int b = 0; b < ChartPrinter::BandCount; ++b) ratio[b] = std::exp(-c * absorption[b]);
    return ratio;
}

template <std::size_t N> std::array<float, N> ToFloat(const std::array<double, N>& values)
{
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<float>(values[i]);
    return out;
}

} // namespace

ChartPrinter::ChartPrinter(std::vector<Spectrum> weights, ToneResponse response)
    : weights_(std::move(weights)), response_(std::move(response))
{
    if (weights_.size() != 12) throw std::invalid_argument("one weight row per nozzle");
}

ChartPrinter::Spectrum ChartPrinter::PaperSpectrum(int sheet, int stripPosition)
{
    // A bright paper with an optical brightener near 445 nm; the second sheet
    // is a little darker, and the light varies slightly along the strip.
    const double sheetFactor = sheet == 0 ? 1.0 : 0.98;
    const double positionFactor = 1.0 + 0.004 * (stripPosition % 5 - 2);
    Spectrum paper{};
    for (int b = 0; b < BandCount; ++b) {
        const double w = Colorimetry::BandWavelength(b);
        const double t = (w - 445.0) / 18.0;
        paper[b] = (0.84 + 0.05 * (w - 380.0) / 350.0 + 0.05 * std::exp(-0.5 * t * t)) *
                   sheetFactor * positionFactor;
    }
    return paper;
}

ChartPrinter::Spectrum ChartPrinter::PatchSpectrum(int sheet, int stripPosition,
                                                   const PatchKind& kind, int duty) const
{
    if (kind.nozzle < 0 || kind.nozzle >= 12) throw std::out_of_range("nozzle");
    const auto ratio = RelativeReflectance(weights_[kind.nozzle], AbsorptionProfile(kind.nozzle),
                                           response_(kind, duty));
    auto spectrum = PaperSpectrum(sheet, stripPosition);
    for (int b = 0; b < BandCount; ++b) spectrum[b] *= ratio[b];
    return spectrum;
}

ChartMeasurement ChartPrinter::Measure() const
{
    ChartMeasurement m;
    for (int page = 0; page < ChartLayout::PageCount; ++page) {
        const int sheet = ChartLayout::SheetOfPage(page);
        const int begin = ChartLayout::PageBegin(page);
        const int size = ChartLayout::PageSize(page);
        m.lab[page].reserve(size);
        m.spectrum[page].reserve(size);
        for (int i = 0; i < size; ++i) {
            const auto position = ChartLayout::Position(begin + i);
            const int stripPosition = i % ChartLayout::StripLength;
            const Spectrum spectrum =
                position.paper
                    ? PaperSpectrum(sheet, stripPosition)
                    : PatchSpectrum(sheet, stripPosition,
                                    {position.head, position.wave, position.dot, position.nozzle},
                                    position.duty);
            m.spectrum[page].push_back(ToFloat(spectrum));
            m.lab[page].push_back(ToFloat(Colorimetry::SpectrumToLab(spectrum)));
        }
    }
    return m;
}

} // namespace Simulation
