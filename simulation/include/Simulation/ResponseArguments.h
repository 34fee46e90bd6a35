// The command-line form of a simulated printer's response, shared by the
// programs that print a chart on it: --head H=FACTOR[,H=FACTOR]... and
// --fid F1M,F2M, parsed strictly.
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "Simulation/NumberText.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace Simulation {

// Adds the factors of one --head value; the message for a bad one, or empty.
inline std::string ParseHeadFactors(const std::string& value, std::map<int, double>& factors)
{
    for (const std::string_view part : SplitAtCommas(value)) {
        const std::string text(part);
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) return "--head '" + text + "' is not H=FACTOR";
        const auto head = ParseNumber<int>(part.substr(0, equals));
        if (!head || !Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::IsHead(*head))
            return "--head '" + text + "': the head must be 0, 1 or 2";
        const auto factor = ParseNumber<double>(part.substr(equals + 1));
        if (!factor || !std::isfinite(*factor) || !(*factor > 0.0))
            return "--head '" + text + "': the factor must be a number above 0";
        if (!factors.emplace(*head, *factor).second)
            return "--head: head " + std::to_string(*head) + " is given twice";
    }
    return {};
}

// The FID pair of one --fid value; the message for a bad one, or empty.
inline std::string ParseFidPair(const std::string& value, std::pair<int, int>& fid)
{
    const auto parts = SplitAtCommas(value);
    std::optional<int> first, second;
    if (parts.size() == 2) {
        first = ParseNumber<int>(parts[0]);
        second = ParseNumber<int>(parts[1]);
    }
    if (!first || !second)
        return "--fid '" + value + "' is not two whole numbers F1M,F2M in the int range";
    fid = {*first, *second};
    return {};
}

} // namespace Simulation
