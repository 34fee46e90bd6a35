#pragma once

#include "YenoCalibration/ChartInfo.h"

namespace Calibrate {

// The calibration chart as the run scans it: two sheets of two pages, pages
// 0 and 1 on the first sheet, each page strips of 24 patches. The chart
// layer holds its geometry; the run names the parts it uses.
inline constexpr int PageCount = YenoCalibration::ChartInfo::PageCount;
inline constexpr int PagesPerSheet = YenoCalibration::ChartInfo::PagesPerSheet;
inline constexpr int PatchesPerStrip = YenoCalibration::ChartInfo::PatchesPerStrip;
inline constexpr const auto& StripsOfPage = YenoCalibration::ChartInfo::StripsOfPage;

// What prints the chart: per sheet, a folder of print files sent in name
// order.
inline constexpr int PrintFilesPerSheet = 14;
inline constexpr const char* SheetPrintFolders[] = {"resource/prnFile/011_RNX1",
                                                    "resource/prnFile/012_RNX5"};

} // namespace Calibrate
