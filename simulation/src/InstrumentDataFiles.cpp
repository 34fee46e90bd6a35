/*
 * Turns a chart measurement into text files, two for each page, and the settings section that
 * names them. Make builds it all in memory through PageText and Line; Write puts the files on disk
 * and returns the section for the caller to store.
 */
#include "Simulation/InstrumentDataFiles.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

#include "Simulation/ChartLayout.h"

namespace Simulation {
namespace {

template <std::size_t N>
std::string PageText(const std::vector<std::array<float, N>>& rows, InstrumentDataFiles::Kind kind)
{
    std::string text;
    const std::size_t strip = ChartLayout::StripLength;
    const int copies = kind == InstrumentDataFiles::Kind::I1Pro3 ? 2 : 1;
    // For I1Pro3 each strip is repeated at once: with strips of 24, rows 0 to 23 come twice, then
    // 24 to 47 twice. The second limit lets the last strip be short.
    for (std::size_t begin = 0; begin < rows.size(); begin += strip) {
        for (int copy = 0; copy < copies; ++copy) {
            for (std::size_t i = begin; i < begin + strip && i < rows.size(); ++i) {
                text += InstrumentDataFiles::Line(rows[i]) + "\r\n";
            }
        }
    }
    return text;
}

} // namespace

template <std::size_t N> std::string InstrumentDataFiles::Line(const std::array<float, N>& values)
{
    std::string line;
    for (std::size_t i = 0; i < N; ++i) {
        char text[32];
        // Gives the shortest digits that read back as the same float, with a point whatever the
        // locale; 32 characters are enough for that.
        const auto end = std::to_chars(text, text + sizeof text, values[i]).ptr;
        if (i > 0) line += ", ";
        line.append(text, end);
    }
    return line;
}

template std::string InstrumentDataFiles::Line(const std::array<float, 3>&);
template std::string InstrumentDataFiles::Line(const std::array<float, 36>&);

InstrumentDataFiles::Contents InstrumentDataFiles::Make(const ChartMeasurement& chart, Kind kind)
{
    Contents contents;
    for (int page = 0; page < ChartLayout::PageCount; ++page) {
        const std::string suffix = "_" + std::to_string(page) + ".txt";
        contents.files["offline/lab" + suffix] = PageText(chart.lab[page], kind);
        contents.files["offline/spectrum" + suffix] = PageText(chart.spectrum[page], kind);
    }
    // The %d stays in the names as a place for the page number, which runs from 0 as in the
    // suffixes above.
    contents.section = "[offline]\r\nchartNum=" + std::to_string(ChartLayout::PageCount) +
                       "\r\nlab=offline/lab_%d.txt\r\nspectrum=offline/spectrum_%d.txt\r\n";
    return contents;
}

std::string InstrumentDataFiles::Write(const std::filesystem::path& folder,
                                       const ChartMeasurement& chart, Kind kind)
{
    const Contents contents = Make(chart, kind);
    std::filesystem::create_directories(folder / "offline");
    for (const auto& [name, text] : contents.files) {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
        // A failed open or write leaves the stream in a failed state, so one test covers both;
        // flushing brings out errors that the destructor would swallow.
        if (!out.flush()) throw std::runtime_error("cannot write " + (folder / name).string());
    }
    return contents.section;
}

} // namespace Simulation
