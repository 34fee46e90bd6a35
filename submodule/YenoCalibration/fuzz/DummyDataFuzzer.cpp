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
#include <string>
#include <vector>

#include "TestSupport/FuzzInput.h"
#include "YenoCalibration/DummyData.h"
#include "YenoCommonNative/IniFile.h"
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

    // The run's own settings file names the input file, by its full path,
    // for both kinds of record.
    TestSupport::WriteInputFile(rest);
    static const std::wstring settings = [] {
        // The name is a pattern: a percent sign in the folder's name stands
        // for itself.
        std::string pattern;
        for (const char c : TestSupport::InputFolder() / "table.txt") {
            pattern += c == '%' ? std::string("%%") : std::string(1, c);
        }
        const std::wstring file = TestSupport::Wide(TestSupport::InputFolder().Write(
            "settings.ini",
            "[offline]\nchartNum=2\nlab=" + pattern + "\nspectrum=" + pattern + "\n"));
        // A settings file the reader cannot find would fail every input with
        // an accepted code, and the run would test nothing.
        if (YenoCommonNative::IniFile(file).Read<int>(L"offline", L"chartNum") != 2) std::abort();
        return file;
    }();
    std::deque<YenoCalibration::LabRecord> lab;
    std::deque<YenoCalibration::SpectrumRecord> spectra;
    TestSupport::ExpectOnlyCodes<YenoCommonNative::YenoRuntimeException>({12}, [&] {
        YenoCalibration::ReadDummyData(settings, {"I1_Device_::ReadDummyData", 336, 359, 369}, lab,
                                       spectra);
    });
    return 0;
}
