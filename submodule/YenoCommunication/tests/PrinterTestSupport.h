#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport/ManualTime.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TableFileTest.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/TimeScopes.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace PrinterTests {

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
inline std::string TextOf(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// What the constructor of a printer outside wrap mode sends: the strong
// cancel, the exit packet and the initialise command.
inline std::string ResetAndInitialize()
{
    static const std::string exitPacket("\0\0\0\x1B\x01@KZB 1284.4\n@KZB     \n", 27);
    return std::string(16 * 1024, '\x11') + exitPacket + "\x1B@\x1B@";
}

// An offline printer's surroundings: a current folder of the test's own, a
// fixed zone and a clock that moves only by the pauses asked for.
class OfflinePrinterTest : public ::testing::Test
{
protected:
    std::string Capture(const std::string& name) const
    {
        return TestSupport::TemporaryFolder::Read(folder_ / name);
    }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
    TestSupport::ScopedTimeZone zone_{"UTC0"};
    TestSupport::ManualTime time_{{2025, 7, 0, 3, 14, 5, 9, 0}};
};

// Runs `call` and checks that it ends with a code-12 YenoRuntimeException
// of this function and line whose text starts with the message and ends
// with the place; the system text between is the last error's (checked
// when given).
template <typename Call>
void ExpectWin32Failure(Call call, const std::string& function, int line,
                        const std::string& message, const std::string& systemText = "")
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const YenoCommonNative::YenoRuntimeException& e) {
        EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_WIN32) << message;
        EXPECT_EQ(e.Function(), function) << message;
        EXPECT_EQ(e.Line(), line) << message;
        const std::string what = e.what();
        const std::string place = " " + function + "(" + std::to_string(line) + ")";
        EXPECT_EQ(what.rfind(message, 0), 0u) << what;
        EXPECT_EQ(what, message + e.SystemMessage() + place);
        if (!systemText.empty()) {
            EXPECT_EQ(e.SystemMessage(), systemText);
        }
    }
}

} // namespace PrinterTests
