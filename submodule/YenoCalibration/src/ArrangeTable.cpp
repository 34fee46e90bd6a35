/*
 * Keeps a list of integers, either copied from the caller's vector or read from a file by the
 * shared ReadIntTableFile, which is steered by this table's own descriptor.
 */
#include "YenoCalibration/ArrangeTable.h"

#include "IntTableFile.h"

namespace YenoCalibration {

ArrangeTable::ArrangeTable(const std::wstring& path) : arrangeTable_(ReadArrangeTable(path)) {}

ArrangeTable::ArrangeTable(const std::vector<int>& arrangeTable) : arrangeTable_(arrangeTable) {}

// Runs while arrangeTable_ is still being initialised, so it must not use that member.
std::vector<int> ArrangeTable::ReadArrangeTable(const std::wstring& path)
{
    static constexpr IntTableFile File{"ArrangeTable",
                                       YenoCommonNative::YENO_ERROR_ARRANGE_TABLE,
                                       66,
                                       96,
                                       "YenoCalibration::ArrangeTable::ReadArrangeTable",
                                       2048};
    return ReadIntTableFile(path, File);
}

} // namespace YenoCalibration
