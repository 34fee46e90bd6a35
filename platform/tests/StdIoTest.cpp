#include <gtest/gtest.h>

#include <string>

#include "win32/StdIo.h"

namespace {

TEST(SwprintfS, FormatsIntoTheBufferAndCountsWithoutTheTerminator)
{
    wchar_t buffer[16];
    EXPECT_EQ(swprintf_s(buffer, 16, L"lab_%03d.txt", 7), 11);
    EXPECT_EQ(std::wstring(buffer), L"lab_007.txt");
}

TEST(SwprintfS, TextThatDoesNotFitLeavesAnEmptyBuffer)
{
    wchar_t buffer[8] = L"old";
    // Seven characters and the terminator fit; eight do not.
    EXPECT_EQ(swprintf_s(buffer, 8, L"%07d", 1), 7);
    EXPECT_EQ(swprintf_s(buffer, 8, L"%08d", 1), -1);
    EXPECT_EQ(buffer[0], L'\0');
}

TEST(SwprintfS, NullOrEmptyArgumentsFail)
{
    wchar_t buffer[4] = L"x";
    EXPECT_EQ(swprintf_s(nullptr, 4, L"%d", 1), -1);
    EXPECT_EQ(swprintf_s(buffer, 0, L"%d", 1), -1);
    EXPECT_EQ(swprintf_s(buffer, 4, nullptr), -1);
    EXPECT_EQ(buffer[0], L'\0');
}

} // namespace
