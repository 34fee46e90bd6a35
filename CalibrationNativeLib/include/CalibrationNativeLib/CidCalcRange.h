#pragma once

#include <string>
#include <vector>

namespace CalibrationNativeLib {

// The CID calculation ranges, in file order. The model's subclass maps wave,
// dot and nozzle to an entry.
class CidCalcRange
{
public:
    virtual int GetCalcRange(int wave, int dot, int nozzle) const = 0;

    // One line of exactly one int per range.
    static std::vector<int> ReadCidCalcRange(const std::wstring& path);

    std::vector<int> cidCalcRange_;

protected:
    explicit CidCalcRange(const std::wstring& path);
    explicit CidCalcRange(const std::vector<int>& cidCalcRange);
    CidCalcRange(const CidCalcRange&) = default;
    CidCalcRange& operator=(const CidCalcRange&) = default;
    // Not virtual: objects are used and destroyed as the subclass.
    ~CidCalcRange() = default;
};

} // namespace CalibrationNativeLib
