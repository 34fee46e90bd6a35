#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "YenoCommonNative/YenoErrorCode.h"

namespace YenoCalibration {

// What differs between the arrangement and the duty file: the kind word of
// the messages, the error code, the lines of the two throws, the reader's
// name and the room reserved.
struct IntTableFile
{
    const char* kind;
    YenoCommonNative::YENO_ERROR_CODE code;
    int openLine;
    int contentLine;
    const char* function;
    std::size_t reserve;
};

// All values of the file, by the table-file line rules and ParseHexIntList.
std::vector<int> ReadIntTableFile(const std::wstring& path, const IntTableFile& file);

} // namespace YenoCalibration
