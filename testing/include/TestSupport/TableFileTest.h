#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestSupport/PlatformScopes.h"
#include "TestSupport/TemporaryFolder.h"

namespace TestSupport {

// Table files in a folder of the test's own, with CP932 as the ANSI code
// page so that messages come out as they do on the target systems.
class TableFileTest : public ::testing::Test
{
protected:
    std::wstring Write(const std::string& name, const std::string& bytes)
    {
        return Wide(folder_.Write(name, bytes));
    }
    std::string PathOf(const std::string& name) const { return folder_ / name; }

    TemporaryFolder folder_;
    ScopedAnsiCodePage codePage_{932};
};

// Runs `call` and checks that it ends with an exception of type E (one of
// the system's, with Code, Function and Line) carrying this code, function
// name, line (0: any) and what() text.
template <typename E, typename Call>
void ExpectFailure(Call call, int code, const std::string& function, int line,
                   const std::string& what)
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << function;
    } catch (const E& e) {
        EXPECT_EQ(static_cast<int>(e.Code()), code) << function;
        EXPECT_EQ(e.Function(), function);
        if (line != 0) {
            EXPECT_EQ(e.Line(), line) << function;
        }
        EXPECT_EQ(std::string(e.what()), what) << function;
    }
}

} // namespace TestSupport
