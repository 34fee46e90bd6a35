#pragma once

#include <string>
#include <vector>

namespace YenoCalibration {

// A chart arrangement as read from a file: its values line by line, left to
// right. Neither their number nor their range is judged here.
class ArrangeTable
{
public:
    explicit ArrangeTable(const std::wstring& path);
    explicit ArrangeTable(const std::vector<int>& arrangeTable);

    static std::vector<int> ReadArrangeTable(const std::wstring& path);

    const std::vector<int>& Values() const { return arrangeTable_; }

private:
    std::vector<int> arrangeTable_;
};

} // namespace YenoCalibration
