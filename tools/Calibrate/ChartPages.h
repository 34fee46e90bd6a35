#pragma once

namespace Calibrate {

// The calibration chart as the run scans it: two sheets of two pages, pages
// 0 and 1 on the first sheet, each page strips of 24 patches.
inline constexpr int PageCount = 4;
inline constexpr int PagesPerSheet = 2;
inline constexpr int PatchesPerStrip = 24;
inline constexpr int StripsOfPage[PageCount] = {12, 7, 12, 7};

// What prints the chart: per sheet, a folder of print files sent in name
// order.
inline constexpr int PrintFilesPerSheet = 14;
inline constexpr const char* SheetPrintFolders[] = {"resource/prnFile/011_RNX1",
                                                    "resource/prnFile/012_RNX5"};

} // namespace Calibrate
