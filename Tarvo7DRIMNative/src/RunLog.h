#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tarvo7DRIMNative/RunLogNames.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "YenoCommonNative/DateTime.h"

namespace Tarvo7DRIMNative {

// The text files of one colour-ID run under "./log", named by RunLogNames.
//
// Every file is written with the process switched into "./log" and back.
// Logging never fails the run: a file that cannot be opened is skipped.
class RunLog
{
public:
    RunLog(const YenoCommonNative::DateTime& time, const std::wstring& serialNumber);

    // The file name of one kind ("cid", "Lab0", ...).
    std::wstring FileName(const std::wstring& kind) const { return names_.FileName(kind); }

    void WriteCidFromHID(const std::vector<std::uint8_t>& cidFromHID) const;
    void WriteCid(const std::vector<std::uint8_t>& inkOverflowCID,
                  const std::vector<std::uint8_t>& cid) const;
    void WriteHeadCorrection(const std::vector<std::uint8_t>& headCorrection) const;
    void WriteFID(int f1m, int f2m) const;
    // The L*a*b* file and the spectrum file of one page.
    void WritePage(int page, const std::vector<Tarvo7DRIMManagerNative::Lab>& lab,
                   const std::vector<Tarvo7DRIMManagerNative::Spectrum>& spectrum) const;

private:
    RunLogNames names_;
};

} // namespace Tarvo7DRIMNative
