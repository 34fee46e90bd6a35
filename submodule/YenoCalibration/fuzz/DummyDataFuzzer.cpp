// Arbitrary bytes for the simulated instruments' data files: the first line
// as a file-name pattern, the rest as one L*a*b* file (also read as the
// spectrum file), and every line through the line parser. Any outcome but
// the reader's own exceptions is a fault, and so is a formatted name that
// does not fit or a value read that is not a finite number.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport/FuzzInput.h"
#include "YenoCalibration/DummyData.h"
#include "YenoCommonNative/YenoRuntimeException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t firstBreak = bytes.find('\n');
    const std::string first = bytes.substr(0, firstBreak);
    const std::string rest = firstBreak == std::string::npos ? "" : bytes.substr(firstBreak + 1);

    std::wstring name;
    const std::wstring pattern(first.begin(), first.end());
    if (YenoCalibration::FormatDummyDataName(pattern, 7, name) && name.size() >= 260) std::abort();

    std::size_t begin = 0;
    while (begin <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', begin), bytes.size());
        std::vector<float> values;
        if (YenoCalibration::ParseDummyDataLine(bytes.substr(begin, end - begin), values)) {
            for (float value : values) {
                if (!std::isfinite(value)) std::abort();
            }
        }
        begin = end + 1;
    }

    // settings.ini names the input file for both kinds of record.
    const std::wstring& path = TestSupport::WriteInputFile(rest);
    static const bool inFolder = [&] {
        const auto folder =
            std::filesystem::path(std::string(path.begin(), path.end())).parent_path();
        std::filesystem::current_path(folder);
        std::ofstream(folder / "settings.ini")
            << "[offline]\nchartNum=2\nlab=table.txt\nspectrum=table.txt\n";
        return true;
    }();
    (void)inFolder;
    std::deque<YenoCalibration::LabRecord> lab;
    std::deque<YenoCalibration::SpectrumRecord> spectra;
    TestSupport::ExpectOnlyCodes<YenoCommonNative::YenoRuntimeException>({12}, [&] {
        YenoCalibration::ReadDummyData({"I1_Device_::ReadDummyData", 336, 359, 369}, lab, spectra);
    });
    return 0;
}
