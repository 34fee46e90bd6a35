#pragma once

#include <string>
#include <vector>

namespace YenoCalibration {

// Patch duties as read from a file: its values line by line, left to right.
// Neither their number nor their range is judged here.
class ChartDutyTable
{
public:
    explicit ChartDutyTable(const std::wstring& path);
    explicit ChartDutyTable(const std::vector<int>& patchDuty);

    static std::vector<int> ReadPatchDuty(const std::wstring& path);

    const std::vector<int>& Values() const { return patchDuty_; }

private:
    std::vector<int> patchDuty_;
};

} // namespace YenoCalibration
