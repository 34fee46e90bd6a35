#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/PathString.h"
#include "CalibrationNativeLib/TableFileReader.h"

namespace Tarvo7CalibrationNativeLib {

namespace {

constexpr const char* constructorName =
    "Tarvo7CalibrationNativeLib::Tarvo7ToneJumpTable::Tarvo7ToneJumpTable";

[[noreturn]] void ThrowFileError(const std::wstring& path, const char* suffix, const char* function,
                                 int line)
{
    const auto message = CalibrationNativeLib::TableFileReader::Message(
        "ToneJump", CalibrationNativeLib::PathString(path).ToAnsi(), suffix);
    throw CalibrationRuntimeException(message.c_str(), 1, __FILE__, function, line);
}

std::string JoinLines(const std::vector<std::string>& lines, std::size_t first, std::size_t last)
{
    std::string joined;
    for (std::size_t i = first; i <= last; ++i) {
        if (i != first) joined += ",";
        joined += lines[i];
    }
    return joined;
}

} // namespace

Tarvo7ToneJumpTable::Tarvo7ToneJumpTable()
    : correctionStartTone_(DefaultCorrectionStartTone()), differential_(DefaultDifferential())
{
}

Tarvo7ToneJumpTable::Tarvo7ToneJumpTable(const std::wstring& path)
{
    const auto lines = ReadParameter(path);
    if (lines.size() != 16) ThrowFileError(path, ")の個数が正しくありません", constructorName, 36);

    std::vector<double> limits;
    if (!CalibrationNativeLib::ParseDoubleList(JoinLines(lines, 0, 3), limits)) {
        ThrowFileError(path, ")の微分値が正しくありません", constructorName, 41);
    }
    for (std::size_t i = 0; i < differential_.size(); ++i) differential_[i] = limits[i];

    std::vector<int> tones;
    if (!CalibrationNativeLib::ParseIntList(JoinLines(lines, 4, 15), tones)) {
        ThrowFileError(path, ")の修正開始階調の指定が正しくありません", constructorName, 61);
    }
    // A start tone above 255 would test and rebuild the curve beyond its
    // 256 tones; such a file is refused like any other bad start tone.
    for (std::size_t i = 0; i < correctionStartTone_.size(); ++i) {
        if (tones[i] > 255) {
            ThrowFileError(path, ")の修正開始階調の指定が正しくありません", constructorName, __LINE__);
        }
        correctionStartTone_[i] = tones[i];
    }
}

std::vector<std::string> Tarvo7ToneJumpTable::ReadParameter(const std::wstring& path)
{
    std::vector<std::string> lines;
    // A line of separators only comes back empty: it counts as a line and
    // then fails to parse, so the file is refused with its own messages.
    const auto result = CalibrationNativeLib::TableFileReader::Read(path, [&lines](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    if (result == CalibrationNativeLib::TableFileReader::Result::CannotRead) {
        ThrowFileError(path, ")のオープンに失敗しました",
                       "Tarvo7CalibrationNativeLib::Tarvo7ToneJumpTable::ReadParameter", 104);
    }
    return lines;
}

std::array<int, 12> Tarvo7ToneJumpTable::DefaultCorrectionStartTone()
{
    return {-1, -1, -1, -1, 109, 116, 70, -1, 239, 70, 210, -1};
}

std::array<double, 4> Tarvo7ToneJumpTable::DefaultDifferential() { return {0.0, 1.6, -0.08, 0.08}; }

} // namespace Tarvo7CalibrationNativeLib
