#pragma once

#include <string>
#include <vector>

namespace Tarvo7DRIMNative {

// Per chart position, the 1-based number of the patch printed there in the
// 324-entry patch list, or 0 or less for paper.
class Tarvo7ArrangeTable
{
public:
    // The built-in 912-position chart.
    Tarvo7ArrangeTable();
    // An 864-position table from an arrangement file, numbered like the
    // built-in one before the shift. Defined with the table-file readers.
    explicit Tarvo7ArrangeTable(const std::wstring& path);

    // The chart's numbers 1..216 count the kinds of waves 0 and 4 only; this
    // maps them in place onto the patch list, which also holds the wave-2
    // kinds that are never printed. Values below 37, paper among them, stay.
    static void ShiftIndex(std::vector<int>& arrange);

    // The 912 built-in values, before the shift.
    static std::vector<int> DefaultArrangeTable();

    const std::vector<int>& Values() const { return arrangeTable_; }

private:
    std::vector<int> arrangeTable_;
};

} // namespace Tarvo7DRIMNative
