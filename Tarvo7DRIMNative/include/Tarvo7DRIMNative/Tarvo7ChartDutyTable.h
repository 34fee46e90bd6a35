#pragma once

#include <string>
#include <vector>

namespace Tarvo7DRIMNative {

// Per chart position, the duty (tone) printed there.
class Tarvo7ChartDutyTable
{
public:
    // The built-in duties of one sheet, once for each of the two sheets.
    Tarvo7ChartDutyTable();
    // The duties of one sheet from a duty file, doubled likewise. Defined
    // with the table-file readers.
    explicit Tarvo7ChartDutyTable(const std::wstring& path);

    // The values followed by a second copy of them.
    static std::vector<int> Duplicate(const std::vector<int>& duty);

    // The 456 built-in duties of one sheet.
    static std::vector<int> DefaultChartDuty();

    const std::vector<int>& Values() const { return patchDuty_; }

private:
    std::vector<int> patchDuty_;
};

} // namespace Tarvo7DRIMNative
