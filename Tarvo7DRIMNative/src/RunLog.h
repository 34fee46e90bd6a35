#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "YenoCommonNative/DateTime.h"

namespace Tarvo7DRIMNative {

// The text files of one colour-ID run under "./log", all named
// time "_" serialNumber "_" kind ".txt" with the run's UTC time stamp.
//
// Every file is written with the process switched into "./log" and back.
// Logging never fails the run: a file that cannot be opened is skipped.
class RunLog
{
public:
    RunLog(const YenoCommonNative::DateTime& time, const std::wstring& serialNumber);

    // The serial number as it goes into the names: characters that would
    // take a name out of the folder ('/', '\' and control characters) become
    // '_', and the end is cut where the longest name of the run would not
    // fit in a file name.
    static std::wstring NameSafeSerialNumber(std::wstring serialNumber, const std::wstring& time);

    // The file name of one kind ("cid", "Lab0", ...).
    std::wstring FileName(const std::wstring& kind) const;

    void WriteCidFromHID(const std::vector<std::uint8_t>& cidFromHID) const;
    void WriteCid(const std::vector<std::uint8_t>& inkOverflowCID,
                  const std::vector<std::uint8_t>& cid) const;
    void WriteHeadCorrection(const std::vector<std::uint8_t>& headCorrection) const;
    void WriteFID(int f1m, int f2m) const;
    // The L*a*b* file and the spectrum file of one page.
    void WritePage(int page, const std::vector<Tarvo7DRIMManagerNative::Lab>& lab,
                   const std::vector<Tarvo7DRIMManagerNative::Spectrum>& spectrum) const;

private:
    std::wstring prefix_; // time "_" serial number "_"
};

} // namespace Tarvo7DRIMNative
