/*
 * Holds the 60 base rows and finds the one for a wave, dot and nozzle. All constructors pass rows
 * of seven tone levels to the shared reflection rate type, which offers them at 256 tones; rows
 * from a file or a caller first go through a count check. Lookups turn the selector into a row
 * number that refuses combinations without a row, then index the expanded rows directly. The order
 * of the rows is therefore a contract between the data, whatever its source, and RowIndex.
 */
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/TableFileError.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "YenoCommonNative/NativeString.h"

namespace Tarvo7CalibrationNativeLib {

namespace {

// Reported as the failing function by both row count checks, since the helpers that throw run on
// behalf of a constructor.
constexpr const char* constructorName =
    "Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::Tarvo7BaseReflectionRateData";

// Compares the count alone. That the rows stand in the order RowIndex expects is up to whoever
// supplies them.
bool HoldsEveryBaseRow(const std::vector<std::array<double, 7>>& rows)
{
    return rows.size() == static_cast<std::size_t>(Tarvo7ModelDimensions::BaseRowCount);
}

// Passes the rows through unchanged, so that the check can sit inside a member initializer and a
// wrong count throws before the member is built. The result refers to the argument: use it within
// the same full expression when the argument is a temporary.
const std::vector<std::array<double, 7>>&
RowsFromFile(const std::vector<std::array<double, 7>>& rows, const std::wstring& path)
{
    if (!HoldsEveryBaseRow(rows)) {
        CalibrationNativeLib::ThrowTableContentError("Tarvo7BaseReflectionRateData", path,
                                                     ")の基準反射率の数が正しくありません",
                                                     __FILE__, constructorName, 35);
    }
    return rows;
}

// The counterpart for rows handed over in memory. There is no path to report, so the message names
// only the table, and the error carries the content code directly.
const std::vector<std::array<double, 7>>& RowsGiven(const std::vector<std::array<double, 7>>& rows)
{
    if (!HoldsEveryBaseRow(rows)) {
        CalibrationNativeLib::ThrowCalibrationError(
            YenoCommonNative::NativeString::UTF8ToSJIS(
                "Tarvo7BaseReflectionRateDataの基準反射率の数が正しくありません")
                .c_str(),
            CalibrationContentError, __FILE__, constructorName, 45);
    }
    return rows;
}

// The refusal of a selector for which the table holds no row.
std::string NoSuchRow()
{
    // Returned by value: callers take c_str() of the temporary, which stays valid until the end of
    // the throwing call's full expression.
    return YenoCommonNative::NativeString::UTF8ToSJIS(
        "指定された波形はTarvo7BaseReflectionRateDataの基準反射率には存在しません");
}

} // namespace

// The built-in rows skip the count check, so an edit to that list must itself keep exactly 60
// rows.
Tarvo7BaseReflectionRateData::Tarvo7BaseReflectionRateData()
    : reflectionRate_(DefaultReflectionRate())
{
}

// The path is needed twice, once to read the rows and once to name the file if their count is
// wrong.
Tarvo7BaseReflectionRateData::Tarvo7BaseReflectionRateData(const std::wstring& path)
    : reflectionRate_(RowsFromFile(
          CalibrationNativeLib::ReflectionRateData::ReadReflectionRateFile(path), path))
{
}

Tarvo7BaseReflectionRateData::Tarvo7BaseReflectionRateData(
    const std::vector<std::array<double, 7>>& rows)
    : reflectionRate_(RowsGiven(rows))
{
}

int Tarvo7BaseReflectionRateData::RowIndex(int wave, int dot, int nozzle)
{
    // Errors name ReflectionRate as the function, also when RowIndex is called on its own.
    constexpr const char* function =
        "Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::ReflectionRate";
    using CalibrationNativeLib::ThrowCalibrationError;
    // The three refusals share message and code and differ only in the line number passed. The
    // wave is tested first, so wave 4 dot 1 with nozzle 99 is refused by the second test, not the
    // third.
    if (wave != 0 && wave != 4) {
        ThrowCalibrationError(NoSuchRow().c_str(), CalibrationContentError, __FILE__, function,
                              148);
    }
    if (wave == 4 && dot == 1) {
        ThrowCalibrationError(NoSuchRow().c_str(), CalibrationContentError, __FILE__, function,
                              153);
    }
    // Nor does the table hold a row for a dot or nozzle outside the model;
    // such a selector would name another row or none.
    if (!Tarvo7ModelDimensions::IsDot(dot) || !Tarvo7ModelDimensions::IsNozzle(nozzle)) {
        ThrowCalibrationError(NoSuchRow().c_str(), CalibrationContentError, __FILE__, function,
                              __LINE__);
    }
    // Wave 0 fills rows 0 to 35; dot 2, nozzle 11 gives 12 * 2 + 11 = 35.
    if (wave == 0) return 12 * dot + nozzle;
    // Dot 1 was refused above, so anything but dot 0 is dot 2 here. Its block follows directly on
    // that of dot 0, without a gap for dot 1: nozzle 5 is row 41 for dot 0 and row 53 for dot 2.
    return (dot == 0 ? 36 : 48) + nozzle;
}

const std::array<double, 256>& Tarvo7BaseReflectionRateData::ReflectionRate(int wave, int dot,
                                                                            int nozzle) const
{
    // The vector's operator[] checks no bounds. The access relies on RowIndex yielding only 0 to
    // 59 and on the table holding 60 rows. The reference lives no longer than this object.
    return reflectionRate_.reflectionRate_[RowIndex(wave, dot, nozzle)];
}

const std::vector<std::array<double, 256>>& Tarvo7BaseReflectionRateData::ReflectionRates() const
{
    // Gives the rows in RowIndex order, by reference to the member; a caller that outlives this
    // object has to copy them.
    return reflectionRate_.reflectionRate_;
}

// Position alone ties a row to its selector, so inserting, removing or swapping rows silently
// changes which nozzle they serve. The trailing numbers are the RowIndex results: row 16 is wave
// 0, dot 1, nozzle 4. Every row starts at 36.0 for tone 0 and falls with each further level.
std::vector<std::array<double, 7>> Tarvo7BaseReflectionRateData::DefaultReflectionRate()
{
    // Weighted reflectance at the tone levels 0, 42, ..., 255: wave 0 dots
    // 0..2, then wave 4 dots 0 and 2, nozzles 0..11 in each.
    return {
        {36.0, 22.17, 21.501, 20.682, 19.952, 19.375, 18.784},  // 0
        {36.0, 30.46, 26.509, 23.588, 21.233, 19.41, 17.871},   // 1
        {36.0, 34.353, 32.798, 31.402, 30.16, 28.785, 27.608},  // 2
        {36.0, 29.857, 27.996, 26.374, 24.914, 23.547, 22.268}, // 3
        {36.0, 28.952, 23.914, 20.107, 17.123, 14.818, 13.036}, // 4
        {36.0, 27.185, 21.101, 16.709, 13.456, 10.98, 9.155},   // 5
        {36.0, 19.406, 16.84, 14.929, 13.33, 12.145, 11.08},    // 6
        {36.0, 33.302, 31.257, 29.248, 27.562, 25.956, 24.51},  // 7
        {36.0, 31.367, 27.952, 25.253, 22.625, 20.485, 18.665}, // 8
        {36.0, 11.122, 9.191, 7.667, 6.091, 5.713, 3.949},      // 9
        {36.0, 22.246, 20.324, 18.613, 17.151, 15.967, 14.972}, // 10
        {36.0, 33.427, 31.213, 29.492, 27.913, 26.466, 25.235}, // 11
        {36.0, 20.035, 17.83, 16.146, 14.733, 13.554, 12.555},  // 12
        {36.0, 23.332, 17.131, 13.938, 11.786, 10.349, 9.308},  // 13
        {36.0, 30.211, 25.716, 22.081, 19.044, 16.515, 14.412}, // 14
        {36.0, 25.287, 21.044, 17.969, 15.593, 13.702, 12.224}, // 15
        {36.0, 19.366, 11.6, 7.567, 5.312, 4.118, 3.302},       // 16
        {36.0, 16.747, 8.715, 5.305, 3.537, 2.671, 2.282},      // 17
        {36.0, 14.101, 9.954, 7.709, 6.407, 5.532, 4.981},      // 18
        {36.0, 27.934, 23.057, 19.688, 17.18, 15.325, 13.878},  // 19
        {36.0, 23.818, 16.66, 12.247, 9.193, 7.107, 5.684},     // 20
        {36.0, 7.562, 4.705, 3.317, 2.657, 2.25, 1.964},        // 21
        {36.0, 17.974, 14.078, 11.461, 9.71, 8.455, 7.494},     // 22
        {36.0, 28.581, 23.886, 20.756, 18.522, 16.871, 15.734}, // 23
        {36.0, 18.282, 15.342, 13.299, 11.747, 10.561, 9.641},  // 24
        {36.0, 18.626, 12.502, 9.717, 8.113, 7.05, 6.288},      // 25
        {36.0, 26.477, 20.225, 15.822, 12.542, 10.219, 8.511},  // 26
        {36.0, 21.324, 15.632, 12.316, 10.006, 8.478, 7.396},   // 27
        {36.0, 12.921, 5.926, 3.38, 2.342, 1.948, 1.872},       // 28
        {36.0, 10.772, 4.064, 2.057, 1.414, 1.155, 0.795},      // 29
        {36.0, 10.41, 6.366, 4.606, 3.736, 3.227, 2.947},       // 30
        {36.0, 23.22, 17.158, 13.833, 11.669, 10.295, 9.324},   // 31
        {36.0, 18.211, 10.436, 6.655, 4.554, 3.309, 2.666},     // 32
        {36.0, 5.638, 3.054, 2.069, 1.703, 1.482, 1.337},       // 33
        {36.0, 14.236, 9.714, 7.311, 5.888, 4.988, 4.398},      // 34
        {36.0, 25.343, 19.963, 16.919, 14.895, 13.472, 12.47},  // 35
        {36.0, 19.941, 17.839, 16.033, 14.517, 13.226, 12.211}, // 36
        {36.0, 21.212, 15.949, 13.089, 11.068, 9.724, 8.642},   // 37
        {36.0, 29.826, 25.356, 21.461, 18.243, 15.56, 13.406},  // 38
        {36.0, 24.879, 20.468, 17.347, 14.894, 12.96, 11.355},  // 39
        {36.0, 16.92, 9.791, 6.417, 4.503, 3.419, 2.771},       // 40
        {36.0, 13.554, 6.451, 3.539, 2.08, 1.392, 1.092},       // 41
        {36.0, 13.046, 9.211, 7.242, 6.063, 5.31, 4.758},       // 42
        {36.0, 27.284, 22.592, 19.138, 16.585, 14.594, 13.041}, // 43
        {36.0, 22.437, 15.666, 11.401, 8.581, 6.404, 5.05},     // 44
        {36.0, 6.396, 3.973, 2.908, 2.359, 1.975, 1.721},       // 45
        {36.0, 17.207, 13.507, 10.986, 9.285, 8.063, 7.083},    // 46
        {36.0, 27.825, 23.341, 20.258, 17.986, 16.229, 15.0},   // 47
        {36.0, 18.081, 15.198, 13.124, 11.586, 10.255, 9.306},  // 48
        {36.0, 16.872, 11.94, 9.699, 8.175, 7.049, 6.063},      // 49
        {36.0, 25.932, 19.833, 15.494, 12.176, 9.774, 8.02},    // 50
        {36.0, 21.202, 15.974, 12.876, 10.553, 8.839, 7.687},   // 51
        {36.0, 10.995, 5.294, 3.318, 2.389, 1.948, 1.754},      // 52
        {36.0, 7.568, 2.699, 1.394, 0.932, 0.807, 0.743},       // 53
        {36.0, 9.908, 6.556, 5.202, 4.471, 3.937, 3.613},       // 54
        {36.0, 23.062, 17.563, 14.417, 12.19, 10.679, 9.546},   // 55
        {36.0, 16.525, 9.687, 6.363, 4.481, 3.277, 2.613},      // 56
        {36.0, 4.54, 2.616, 1.957, 1.634, 1.436, 1.296},        // 57
        {36.0, 13.837, 9.922, 7.713, 6.323, 5.302, 4.64},       // 58
        {36.0, 23.889, 18.89, 16.055, 14.127, 12.622, 11.65},   // 59
    };
}

} // namespace Tarvo7CalibrationNativeLib
