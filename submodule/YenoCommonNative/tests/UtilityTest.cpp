/*
 * Checks the Utility functions: integer and unit arithmetic, colour conversion, hex digits, clock
 * times, and reading files through shared handles. The arithmetic tests pin results at the edges
 * of the int range, where wrapping and saturation are part of the expected behaviour. The file
 * tests share a fixture that points TMPDIR at its own folder, so that temporary files can be
 * counted, and a helper that checks failures by code, function and start of the text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/TimeScopes.h"
#include "YenoCommonNative/Utility.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Win32.h"

using TestSupport::Wide;
using YenoCommonNative::Utility;
using YenoCommonNative::YenoRuntimeException;

namespace {

TEST(Utility, DivisorsAndMultiples)
{
    struct Case
    {
        int a;
        int b;
        int gcd;
        int lcm;
    };
    // A zero argument gives GCD -1 and LCM 0. The LCM keeps the sign of the product: 12 x -18 =
    // -216, divided by 6, is -36. INT_MIN with itself gives INT_MIN, as 2147483648 does not fit an
    // int. INT_MAX x 2 wraps to -2.
    const Case cases[] = {
        {12, -18, 6, -36},
        {0, 5, -1, 0},
        {5, 0, -1, 0},
        {4, 6, 2, 12},
        {-4, 6, 2, -12},
        {-4, -6, 2, 12},
        {7, 13, 1, 91},
        {INT_MIN, 6, 2, 0},
        {INT_MIN, INT_MIN, INT_MIN, 0},
        // The product wraps at 32 bits before the division, as the system's
        // arithmetic does: 65536 x 65536 is 0, 100000 x 30000 is -1294967296.
        {65536, 65536, 65536, 0},
        {100000, 30000, 10000, -129496},
        {INT_MAX, 2, 1, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::GCD(c.a, c.b), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(Utility::LCM(c.a, c.b), c.lcm) << c.a << " " << c.b;
    }
}

TEST(Utility, MillimetresToDots)
{
    EXPECT_EQ(Utility::MmToDots(360, 25.4), 360);
    // Dots are resolution times millimetres divided by 25.4, rounded to the nearest: 720 / 25.4 =
    // 28.35 gives 28.
    EXPECT_EQ(Utility::MmToDots(720, 1.0), 28);
    EXPECT_EQ(Utility::MmToDots(360, 0.0), 0);
    EXPECT_EQ(Utility::MmToDots(360, 2.0), 28);
    EXPECT_EQ(Utility::MmToDots(254, 0.05), 1); // exactly half a dot rounds up
    // Beyond the int range, and NaN: the most negative int, as on Windows.
    EXPECT_EQ(Utility::MmToDots(254, 214'748'364.7), 2'147'483'647);
    // At 254 dots per inch a millimetre is exactly 10 dots, so this asks for 2147483648, one more
    // than an int holds. The line before it is the last value that fits.
    EXPECT_EQ(Utility::MmToDots(254, 214'748'364.8), INT_MIN);
    EXPECT_EQ(Utility::MmToDots(-254, 1e9), INT_MIN);
    EXPECT_EQ(Utility::MmToDots(360, std::numeric_limits<double>::quiet_NaN()), INT_MIN);
}

TEST(Utility, LabToRGB)
{
    struct Case
    {
        double L, a, b;
        unsigned red, green, blue;
    };
    const Case cases[] = {
        {100, 0, 0, 255, 254, 255}, {50, 0, 0, 118, 118, 118}, {0, 0, 0, 0, 0, 0},
        {50, 120, 0, 255, 0, 125},  {1, 0, 0, 3, 3, 3}, // below the companding knee: the linear
                                                        // branches
    };
    std::vector<float> lab;
    std::vector<COLORREF> expected;
    for (const auto& c : cases) {
        // A COLORREF has red in its lowest byte. Red 255, green 0 and blue 125 give 0x7D00FF.
        const COLORREF colour = c.red | c.green << 8 | c.blue << 16;
        EXPECT_EQ(Utility::LabToRGB(c.L, c.a, c.b), colour) << c.L << " " << c.a << " " << c.b;
        // The vector form takes a flat row of L, a, b values and returns one colour for three
        // floats, so the single results double as its expected ones.
        lab.insert(lab.end(),
                   {static_cast<float>(c.L), static_cast<float>(c.a), static_cast<float>(c.b)});
        expected.push_back(colour);
    }
    EXPECT_EQ(Utility::LabToRGB(lab), expected);
    lab.push_back(50);
    lab.push_back(0);
    // Seventeen floats are five whole triples and two left over, which add no colour. Fewer than
    // three floats give an empty result.
    EXPECT_EQ(Utility::LabToRGB(lab), expected); // the partial triple is ignored
    EXPECT_TRUE(Utility::LabToRGB(std::vector<float>{1, 2}).empty());
}

TEST(Utility, HexText)
{
    auto text = [](const auto& digits) { return std::string(digits.begin(), digits.end()); };
    // Eight characters for 32 bits and nothing more: there is no terminating NUL. The result must
    // be copied by its range, as text() does, and not be used as a C string.
    static_assert(sizeof(Utility::ToHexString(std::uint32_t{0})) == 8);
    EXPECT_EQ(text(Utility::ToHexString(std::uint32_t{0x1400})), "00001400");
    EXPECT_EQ(text(Utility::ToHexString(std::uint32_t{0xDEADBEEF})), "DEADBEEF");
    // The width follows the type and not the value, so 16 bits give four digits with leading
    // zeros.
    EXPECT_EQ(text(Utility::ToHexString(std::uint16_t{0xABC})), "0ABC");
    EXPECT_EQ(text(Utility::ToHexString(std::uint8_t{5})), "05");
    EXPECT_EQ(text(Utility::ToHexString(std::uint8_t{0xFF})), "FF");
}

TEST(Utility, CurrentTimesAndAddedMinutes)
{
    TestSupport::ScopedTimeZone zone("UTC+3"); // POSIX sign: three hours behind UTC
    SYSTEMTIME now{};
    now.wYear = 2022;
    now.wMonth = 1;
    now.wDay = 1;
    now.wHour = 1;
    // Time is fixed at 01:00 UTC on 1 January 2022, so the results do not depend on when the test
    // runs.
    TestSupport::FixedClock clock(now);
    const SYSTEMTIME utc = Utility::SystemTime();
    EXPECT_EQ(utc.wYear, 2022);
    EXPECT_EQ(utc.wHour, 1);
    // The weekday was left at 0 in the fixed time. Getting 6, a Saturday, shows that it is worked
    // out from the date.
    EXPECT_EQ(utc.wDayOfWeek, 6);
    const SYSTEMTIME local = Utility::LocalTime();
    // Three hours before 01:00 is 22:00 on the previous day, which here is also the previous year.
    EXPECT_EQ(local.wYear, 2021);
    EXPECT_EQ(local.wDay, 31);
    EXPECT_EQ(local.wHour, 22);

    // 59 days are the 31 of January and the 28 of February 2022, which leads to 1 March at the
    // same hour.
    const SYSTEMTIME later = Utility::AddMinutes(utc, 60 * 24 * 59);
    EXPECT_EQ(later.wMonth, 3);
    EXPECT_EQ(later.wDay, 1);
    EXPECT_EQ(later.wHour, 1);
    // 61 minutes back from 01:00 crosses midnight to 23:59 on 31 December 2021.
    const SYSTEMTIME earlier = Utility::AddMinutes(utc, -61);
    EXPECT_EQ(earlier.wYear, 2021);
    EXPECT_EQ(earlier.wHour, 23);
    EXPECT_EQ(earlier.wMinute, 59);
}

// Files of the utilities live in a folder of the test's own, which also
// stands in for the system's temporary folder.
class UtilityFiles : public ::testing::Test
{
protected:
    UtilityFiles()
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned. Having no value means that the variable was not set.
        if (const char* previous = std::getenv("TMPDIR")) previous_ = previous;
        setenv("TMPDIR", folder_.Path().c_str(), 1);
    }
    // Runs before the members are destroyed, so TMPDIR no longer names the folder when folder_
    // goes. A variable that was not set before is removed, not left empty.
    ~UtilityFiles() override
    {
        if (previous_) {
            setenv("TMPDIR", previous_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    std::vector<std::filesystem::path> Files() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            files.push_back(entry.path());
        }
        return files;
    }

    static void ExpectFailure(const std::function<void()>& action, const std::string& message,
                              const std::string& function)
    {
        try {
            action();
            ADD_FAILURE() << "no exception, expected " << message;
        } catch (const YenoRuntimeException& e) {
            EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_WIN32);
            EXPECT_EQ(e.Function(), function);
            // A prefix test: the message, the system's text, a blank and the function must open
            // the text. Whatever comes after the function name is not compared.
            EXPECT_EQ(std::string(e.what()).rfind(message + e.SystemMessage() + " " + function, 0),
                      0u)
                << e.what();
        }
    }

    TestSupport::TemporaryFolder folder_;
    std::optional<std::string> previous_;
};

TEST_F(UtilityFiles, TemporaryFileIsExclusiveAndGoesWithItsLastOwner)
{
    YenoCommonNative::SharedHandle file = Utility::CreateTemporaryFile();
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("KW", 0), 0u) << files[0];
    EXPECT_EQ(std::filesystem::file_size(files[0]), 0u);

    const std::wstring name = Wide(files[0].string());
    // This open offers to share both reading and writing, so the refusal stems from the terms on
    // which the first handle is held.
    HANDLE second = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

    const char byte = 'x';
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file.get(), &byte, 1, &written, nullptr));
    YenoCommonNative::SharedHandle copy = file;
    // The copy still owns the handle, so the file stays until the copy is reset as well.
    file.reset();
    EXPECT_EQ(Files().size(), 1u);
    copy.reset();
    EXPECT_TRUE(Files().empty());
}

TEST_F(UtilityFiles, WholeFileReads)
{
    const std::string function = "YenoCommonNative::Utility::ReadAllFile";
    const YenoCommonNative::FileContents one =
        Utility::ReadAllFile(Wide(folder_.Write("one.bin", "\xA5")));
    // Stops here on a wrong length, since the next line reads the first byte.
    ASSERT_EQ(one.length, 1);
    // The comparison with 0xA5 holds only if the bytes are unsigned. As a signed char the value
    // would be negative.
    EXPECT_EQ(one.data[0], 0xA5);

    const std::string bytes = "0123456789";
    const std::wstring ten = Wide(folder_.Write("ten.bin", bytes));
    const auto all = Utility::ReadAllFile(ten);
    EXPECT_EQ(std::string(all.data.get(), all.data.get() + all.length), bytes);

    const std::wstring empty = Wide(folder_.Write("empty.bin", ""));
    // An empty file is an error, not a result of length 0, and it is reported by the size check.
    ExpectFailure([&] { Utility::ReadAllFile(empty); }, "GetFileSize ERROR", function);
    ExpectFailure([&] { Utility::ReadAllFile(Wide(folder_ / "missing.bin")); }, "CreateFile ERROR",
                  function);
    // Sizes that are no positive int32, as sparse files: 2 GiB, and 4 GiB + 1,
    // whose low half alone would read as one byte.
    for (std::uintmax_t size : {std::uintmax_t{1} << 31, (std::uintmax_t{1} << 32) + 1}) {
        const std::string big = folder_.Write("big.bin", "");
        std::filesystem::resize_file(big, size);
        ExpectFailure([&] { Utility::ReadAllFile(Wide(big)); }, "GetFileSize ERROR", function);
    }

    // The handle form reads the file's size from where the handle stands and
    // says how many bytes came.
    const YenoCommonNative::SharedHandle handle = YenoCommonNative::MakeSharedHandle(
        CreateFileW(ten.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER distance{};
    distance.QuadPart = 4;
    ASSERT_TRUE(SetFilePointerEx(handle.get(), distance, nullptr, FILE_BEGIN));
    // The file has 10 bytes and the handle stands at 4, so six are read. The length must be those
    // six, or the copy below would take in bytes that were not read.
    const auto rest = Utility::ReadAllFile(handle);
    EXPECT_EQ(std::string(rest.data.get(), rest.data.get() + rest.length), "456789");
}

TEST_F(UtilityFiles, BufferReadsAndModuleName)
{
    const std::wstring path = Wide(folder_.Write("data.bin", "abc"));
    const YenoCommonNative::SharedHandle handle = YenoCommonNative::MakeSharedHandle(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    // The filler 0xEE shows what the read leaves behind: three bytes from the file and zeros in
    // the other two places.
    std::vector<std::uint8_t> buffer(5, 0xEE);
    EXPECT_EQ(Utility::ReadFile(handle, buffer), 3u);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0}));
    // At the end of the file the count is 0 and the whole buffer is cleared, so the data of the
    // previous read does not remain.
    EXPECT_EQ(Utility::ReadFile(handle, buffer), 0u);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(5, 0));
    std::vector<std::uint8_t> none;
    // An empty buffer is a valid request for nothing and returns 0 without an exception.
    EXPECT_EQ(Utility::ReadFile(handle, none), 0u);

    const YenoCommonNative::SharedHandle invalid =
        YenoCommonNative::MakeSharedHandle(INVALID_HANDLE_VALUE);
    // An invalid handle throws, which keeps it apart from the plain 0 at the end of a file.
    ExpectFailure([&] { Utility::ReadFile(invalid, buffer); }, "ReadFile ERROR",
                  "YenoCommonNative::Utility::ReadFile");

    // The name comes without folder or extension. It is that of the test program itself, so
    // renaming the program means changing this line.
    EXPECT_EQ(Utility::ModuleFileName(), L"YenoCommonNative_tests");
}

} // namespace
