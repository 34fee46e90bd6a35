#pragma once

#include <string>

#include "YenoCommonNative/DateTime.h"

namespace Tarvo7DRIMNative {

// The names of the log files of one colour-ID run, each
// time "_" serialNumber "_" kind ".txt" with the run's UTC time stamp. The
// writer of the logs names its files with it, and a reader that knows the
// run's time and serial number asks it for them instead of searching.
class RunLogNames
{
public:
    RunLogNames(const YenoCommonNative::DateTime& time, const std::wstring& serialNumber);

    // The serial number as it goes into the names: characters that would
    // take a name out of the folder ('/', '\' and control characters) become
    // '_', and the end is cut where the longest name of the run would not
    // fit in a file name.
    static std::wstring NameSafeSerialNumber(std::wstring serialNumber, const std::wstring& time);

    // The file name of one kind ("cid", "Lab0", ...).
    std::wstring FileName(const std::wstring& kind) const;

private:
    std::wstring prefix_; // time "_" serial number "_"
};

} // namespace Tarvo7DRIMNative
