// The log of a run that the program ran, found in its folder without the
// run's time: log names begin with their run's time, so the greatest name is
// the newest.
#pragma once

#include <filesystem>
#include <string>

namespace CalibrateTest {

// The newest file in `folder` whose name ends in `suffix` and holds more;
// empty when there is none.
inline std::filesystem::path NewestFileEndingIn(const std::filesystem::path& folder,
                                                const std::string& suffix)
{
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix) &&
            (newest.empty() || name > newest.filename().string())) {
            newest = entry.path();
        }
    }
    return newest;
}

} // namespace CalibrateTest
