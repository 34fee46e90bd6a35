#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"

#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/TableFileError.h"
#include "YenoCommonNative/TableFileReader.h"

namespace Tarvo7CalibrationNativeLib {

namespace {

constexpr const char* constructorName =
    "Tarvo7CalibrationNativeLib::Tarvo7ToneJumpTable::Tarvo7ToneJumpTable";

constexpr const char* limitsSuffix = ")の微分値が正しくありません";
constexpr const char* startToneSuffix = ")の修正開始階調の指定が正しくありません";

constexpr const char* Kind = "ToneJump";

// Every error of the tone-jump file is code 1, content errors included.
using CalibrationNativeLib::ThrowTableFileError;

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
    if (lines.size() != 16)
        ThrowTableFileError(Kind, path, ")の個数が正しくありません", __FILE__, constructorName, 36);

    std::vector<double> limits;
    if (!CalibrationNativeLib::ParseDoubleList(JoinLines(lines, 0, 3), limits)) {
        ThrowTableFileError(Kind, path, limitsSuffix, __FILE__, constructorName, 41);
    }
    for (std::size_t i = 0; i < differential_.size(); ++i) differential_[i] = limits[i];

    std::vector<int> tones;
    if (!CalibrationNativeLib::ParseIntList(JoinLines(lines, 4, 15), tones)) {
        ThrowTableFileError(Kind, path, startToneSuffix, __FILE__, constructorName, 61);
    }
    // A start tone above 255 would test and rebuild the curve beyond its
    // 256 tones; such a file is refused like any other bad start tone.
    for (std::size_t i = 0; i < correctionStartTone_.size(); ++i) {
        if (tones[i] > 255) {
            ThrowTableFileError(Kind, path, startToneSuffix, __FILE__, constructorName, __LINE__);
        }
        correctionStartTone_[i] = tones[i];
    }
}

std::vector<std::string> Tarvo7ToneJumpTable::ReadParameter(const std::wstring& path)
{
    constexpr const char* function =
        "Tarvo7CalibrationNativeLib::Tarvo7ToneJumpTable::ReadParameter";
    std::vector<std::string> lines;
    const auto result =
        YenoCommonNative::TableFileReader::Read(path, [&lines](const std::string& line) {
            lines.push_back(line);
            return true;
        });
    if (result == YenoCommonNative::TableFileReader::Result::CannotRead) {
        ThrowTableFileError(Kind, path, ")のオープンに失敗しました", __FILE__, function, 104);
    }
    // A line of commas and blanks holds no value: it is refused as a bad
    // value of the part of the file it stands in, limits or start tones.
    if (result == YenoCommonNative::TableFileReader::Result::SeparatorsOnly) {
        ThrowTableFileError(Kind, path, lines.size() < 4 ? limitsSuffix : startToneSuffix, __FILE__,
                            function, __LINE__);
    }
    return lines;
}

std::array<int, 12> Tarvo7ToneJumpTable::DefaultCorrectionStartTone()
{
    return {-1, -1, -1, -1, 109, 116, 70, -1, 239, 70, 210, -1};
}

std::array<double, 4> Tarvo7ToneJumpTable::DefaultDifferential()
{
    return {0.0, 1.6, -0.08, 0.08};
}

} // namespace Tarvo7CalibrationNativeLib
