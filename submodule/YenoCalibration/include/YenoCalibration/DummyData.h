// The measurement data that a simulated instrument replays: for every chart,
// one file of L*a*b* values and one of spectra, one record a line, named in
// the section "offline" of settings.ini.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace YenoCalibration {

using LabRecord = std::array<float, 3>;
using SpectrumRecord = std::array<float, 36>;

// Splits one line at its commas and reads every field, trimmed of blanks and
// tabs, as one number: hexadecimal after "0x" (or "0X"), otherwise decimal
// with "." as the point. False when a field is empty, is not a number or has
// more behind it, or when the line ends with a comma.
bool ParseDummyDataLine(const std::string& line, std::vector<float>& out);

// The name of chart `index`'s file, made from the name pattern of
// settings.ini. The pattern is a printf format that may hold one conversion
// for the index (%d or %i, with flags and width) and no other; "%%" is a
// percent sign. False for any other pattern and for a name that does not fit
// into 260 characters with its terminator.
bool FormatDummyDataName(const std::wstring& pattern, int index, std::wstring& name);

// The most that is read of one data file: far more than the records of
// any chart take, and little enough to hold in memory.
inline constexpr std::size_t MaxDummyDataFileBytes = 64 * 1024 * 1024;

// Where the reading errors of one instrument kind say they come from.
struct DummyDataSource
{
    const char* function;
    int labLine;
    int spectrumLine;
    int countLine;
};

// Reads every chart's two files named in settings.ini and appends their
// records to the queues, chart 0 first. Throws YenoRuntimeException on a
// missing or unreadable file, a name that is not a regular file (a FIFO, a
// device), a file larger than MaxDummyDataFileBytes, a refused line, a line
// with another number of values than its record holds, and when the two
// queues end up with different numbers of records.
void ReadDummyData(const DummyDataSource& source, std::deque<LabRecord>& labQueue,
                   std::deque<SpectrumRecord>& spectrumQueue);

// The same with the settings read from `settings` instead of settings.ini
// of the current directory, so that a caller that must not change the
// current directory can name a file of its own by its full path. Relative
// data-file names in it are still resolved against the current directory.
void ReadDummyData(const std::wstring& settings, const DummyDataSource& source,
                   std::deque<LabRecord>& labQueue, std::deque<SpectrumRecord>& spectrumQueue);

} // namespace YenoCalibration
