#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "Simulation/Fnv1a.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/NativeString.h"

namespace CalibrationTest {

using TableFileTest = TestSupport::TableFileTest;

// The message of a table reader, written in UTF-8 as the sources hold it.
inline std::string Expected(const std::string& utf8Message)
{
    return YenoCommonNative::NativeString::UTF8ToSJIS(utf8Message);
}

// Runs `read` and checks that it ends with the calibration exception of
// this code, function and message.
template <typename Read>
void ExpectCalibrationError(Read read, int code, const std::string& function,
                            const std::string& message)
{
    TestSupport::ExpectFailure<CalibrationRuntimeException>(read, code, function, 0, message);
}

// The hash of the values as doubles: equal only when every value is equal
// to the last bit.
template <typename Values> std::uint64_t BitHash(const Values& values)
{
    Simulation::Fnv1a hash;
    for (const double value : values) hash.Add(value);
    return hash.Value();
}

} // namespace CalibrationTest
