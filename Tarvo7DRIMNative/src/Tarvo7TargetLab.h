#pragma once

#include <array>

namespace Tarvo7DRIMNative {

// Target L*, a*, b* of one wave and dot class: entry nozzle * 7 + level,
// level 0 for the table's paper colour and 1..6 for the duties 42, 84, 126,
// 169, 212 and 255.
using TargetLabTable = std::array<std::array<float, 3>, 12 * 7>;

extern const TargetLabTable kTargetLabWave0Dot0;
extern const TargetLabTable kTargetLabWave0Dot12;
extern const TargetLabTable kTargetLabWave4Dot0;
extern const TargetLabTable kTargetLabWave4Dot12;

// The level of a duty, 0 for a duty that is none of the six tones.
int TargetLabLevel(int duty);

// The table of a wave and dot, or nullptr for a wave without targets.
const TargetLabTable* TargetLabTableOf(int wave, int dot);

} // namespace Tarvo7DRIMNative
