#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "TestSupport/PlatformScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/NativeString.h"

namespace CalibrationTest {

// Table files in a folder of the test's own, with CP932 as the ANSI code
// page so that the messages come out as they do on the target systems.
class TableFileTest : public ::testing::Test
{
protected:
    std::wstring Write(const std::string& name, const std::string& bytes)
    {
        return TestSupport::Wide(folder_.Write(name, bytes));
    }
    std::string PathOf(const std::string& name) const { return folder_ / name; }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedAnsiCodePage codePage_{932};
};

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
    try {
        read();
        ADD_FAILURE() << "no exception, expected: " << function;
    } catch (const CalibrationRuntimeException& e) {
        EXPECT_EQ(static_cast<int>(e.Code()), code) << function;
        EXPECT_EQ(e.Function(), function);
        EXPECT_EQ(std::string(e.what()), message) << function;
    }
}

// FNV-1a over the bit patterns: equal only when every value is equal to
// the last bit.
template <typename Values> std::uint64_t BitHash(const Values& values)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const double value : values) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (const unsigned char byte : bytes) {
            hash ^= byte;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

} // namespace CalibrationTest
