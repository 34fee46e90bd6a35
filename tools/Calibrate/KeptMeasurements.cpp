#include "KeptMeasurements.h"

#include "ChartPages.h"
#include "ReportText.h"

namespace Calibrate {

KeptMeasurements::KeptMeasurements(std::string time, std::string serial)
    : time_(std::move(time)), serial_(std::move(serial))
{
}

void KeptMeasurements::Save()
{
    saved_ = SaveMeasurements(measured_, time_, serial_);
}

// Which strips of `page` the run holds: "all 12 strips", "strips 1 to 3 of 7".
std::string KeptMeasurements::StripsHeld(int page) const
{
    const int strips = measured_.Strips(page);
    const std::string all = std::to_string(StripsOfPage[page]);
    if (strips == StripsOfPage[page]) return "all " + all + " strips";
    if (strips == 0) return "none of its " + all + " strips; empty";
    if (strips == 1) return "strip 1 of " + all;
    return "strips 1 to " + std::to_string(strips) + " of " + all;
}

std::string KeptMeasurements::FilesText() const
{
    if (saved_.empty()) return {};
    bool whole = true;
    for (int page = 0; page < PageCount; ++page)
        whole = whole && measured_.Strips(page) == StripsOfPage[page];
    std::string text = "  the measurements are kept in:\n";
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        text += "    " + AbsolutePath(saved_[i]);
        // Each page has its L*a*b* file, then its spectrum file.
        const int page = static_cast<int>(i / 2);
        if (!whole && page < PageCount)
            text += "  (page " + std::to_string(page) + ": " + StripsHeld(page) + ")";
        text += "\n";
    }
    return text;
}

// The measurements kept before the writing, as the run wrote them.
std::vector<RecordFile> KeptMeasurements::Check() const
{
    const auto texts = MeasurementTexts(measured_);
    std::vector<RecordFile> kept;
    for (std::size_t i = 0; i < saved_.size() && i < texts.size(); ++i)
        kept.push_back(CheckTextFile(saved_[i], texts[i].second, "the working folder"));
    return kept;
}

} // namespace Calibrate
