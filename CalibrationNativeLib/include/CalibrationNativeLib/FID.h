#pragma once

#include <string>
#include <utility>

namespace CalibrationNativeLib {

// The two FID values of the printer's heads.
class FID
{
public:
    explicit FID(const std::wstring& path);
    explicit FID(const std::pair<int, int>& fid);

    // The first data line of the file, which must hold exactly two ints;
    // the rest of the file is not read.
    static std::pair<int, int> ReadFID(const std::wstring& path);

    std::pair<int, int> fid_;
};

} // namespace CalibrationNativeLib
