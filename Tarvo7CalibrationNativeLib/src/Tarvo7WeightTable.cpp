#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"

#include "CalibrationNativeLib/TableFileError.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace Tarvo7CalibrationNativeLib {

namespace {

std::vector<std::array<double, 36>> RowsFromFile(const std::wstring& path)
{
    auto rows = CalibrationNativeLib::WeightTable::ReadWeightTableFile(path);
    if (rows.size() != static_cast<std::size_t>(Tarvo7ModelDimensions::NozzleCount)) {
        // Code 1, as for the tone-jump file, although the file did open.
        CalibrationNativeLib::ThrowTableFileError(
            "WeightTable", path, ")に含まれているパラメータの個数が正しくありません", __FILE__,
            "Tarvo7CalibrationNativeLib::Tarvo7WeightTable::Tarvo7WeightTable", 47);
    }
    return rows;
}

} // namespace

Tarvo7WeightTable::Tarvo7WeightTable() : weightTable_(DefaultWeightTable()) {}

Tarvo7WeightTable::Tarvo7WeightTable(const std::wstring& path) : weightTable_(RowsFromFile(path)) {}

std::vector<std::array<double, 36>> Tarvo7WeightTable::Weight() const
{
    return weightTable_.weight_;
}

std::vector<std::array<double, 36>> Tarvo7WeightTable::DefaultWeightTable()
{
    // Each nozzle's window: weight 1 in bands 0 .. k-1, 0 above.
    constexpr int window[12] = {23, 36, 36, 32, 36, 36, 23, 36, 36, 14, 25, 36};
    std::vector<std::array<double, 36>> rows(12);
    for (int n = 0; n < 12; ++n) {
        for (int b = 0; b < 36; ++b) rows[n][b] = b < window[n] ? 1.0 : 0.0;
    }
    return rows;
}

} // namespace Tarvo7CalibrationNativeLib
