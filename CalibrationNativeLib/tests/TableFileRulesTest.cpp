/*
 * Checks the rules that the table readers have in common, from single tokens up to whole files,
 * and the path and exception types they rely on. The list parsers are fed lines directly, then
 * files go through the readers to test comments, blanks, line ends and refusals. A table of
 * readers runs the same bad input through each of them and compares code, function and message.
 * The remaining cases cover text encodings and what a thrown exception carries.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

#include "CalibrationNativeLib/CidCalcRange.h"
#include "CalibrationNativeLib/FID.h"
#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/PathString.h"
#include "CalibrationNativeLib/ReflectionEstimateCoeff.h"
#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationNativeLib/WeightTable.h"
#include "CalibrationTestSupport.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"

using namespace CalibrationNativeLib;
using CalibrationTest::ExpectCalibrationError;
using CalibrationTest::Expected;

namespace {

enum class Parser { Double, Int, IntAsDouble };

// Brings the three parsers to one signature, so that one list of cases serves them all. The
// integer branch replaces the content of out, while the others append to it, so callers pass an
// empty vector. Values read before a bad token are copied even when the parse fails.
bool Parse(Parser parser, const std::string& line, std::vector<double>& out)
{
    if (parser == Parser::Double) return ParseDoubleList(line, out);
    if (parser == Parser::IntAsDouble) return ParseIntListAsDouble(line, out);
    std::vector<int> ints;
    const bool ok = ParseIntList(line, ints);
    out.assign(ints.begin(), ints.end());
    return ok;
}

TEST(ParseList, LinesForEveryParser)
{
    struct Case
    {
        std::string line;
        bool ok;
        std::vector<double> values; // appended, also before a bad token
    };
    // At this level a comma at either end is an error; it is the file reader that tolerates one.
    // "1," yields nothing at all, while "1,,2" still delivers the 1 before the empty token. The
    // last case holds the two ends of the int range.
    const Case cases[] = {
        {" 1 ,2,\t3", true, {1, 2, 3}},
        {"", true, {}},
        {"-7", true, {-7}},
        {"+4 \t", true, {4}},
        {"1,,2", false, {1}},
        {",1", false, {}},
        {"1 2", false, {}},
        {"1,", false, {}},
        {"1, ,2", false, {1}},
        {"1,x,3", false, {1}},
        {"5;", false, {}},
        {"2147483647,-2147483648", true, {2147483647.0, -2147483648.0}},
    };
    for (const Parser parser : {Parser::Double, Parser::Int, Parser::IntAsDouble}) {
        for (const auto& c : cases) {
            std::vector<double> values;
            EXPECT_EQ(Parse(parser, c.line, values), c.ok) << '"' << c.line << '"';
            EXPECT_EQ(values, c.values) << '"' << c.line << '"';
        }
    }
}

TEST(ParseList, NumberFormsDifferBetweenIntsAndDoubles)
{
    struct Case
    {
        std::string token;
        bool asDouble;
        bool asInt;
    };
    // 2147483648 is one past the largest int, so it is valid as a double alone. Hexadecimal, nan
    // and inf are refused although the C library's strtod would take them, and 1e999 is refused
    // because it overflows.
    const Case cases[] = {
        {"1.5", true, false},         {"-.25", true, false},   {"1e3", true, false},
        {"2E-2", true, false},        {"0x10", false, false},  {"2147483648", true, false},
        {"-2147483649", true, false}, {"1e999", false, false}, {"nan", false, false},
        {"inf", false, false},        {"1e", false, false},    {"--1", false, false},
    };
    for (const auto& c : cases) {
        std::vector<double> doubles;
        std::vector<int> ints;
        EXPECT_EQ(ParseDoubleList(c.token, doubles), c.asDouble) << c.token;
        EXPECT_EQ(ParseIntList(c.token, ints), c.asInt) << c.token;
        EXPECT_EQ(ParseIntListAsDouble(c.token, doubles), c.asInt) << c.token;
    }
    std::vector<double> values{9.0};
    EXPECT_TRUE(ParseDoubleList("1.5,2e-1", values));
    EXPECT_EQ(values, (std::vector<double>{9.0, 1.5, 0.2})); // never cleared
}

using TableFileRules = CalibrationTest::TableFileTest;

TEST_F(TableFileRules, CommentsIdeographicSpacesBlankLinesAndLineEnds)
{
    // The literal is split after \x40 because a hexadecimal escape takes in all hex digits that
    // follow: \x406 would be read as one character. The lines also try a comma at either end, a
    // carriage return before the line feed, and a last line without a line end.
    const std::string file = "\x81\x40"
                             "1,2 ; first\n"
                             "; a comment line\n"
                             " \t \n"
                             "\n"
                             "3,4,\n"
                             ",5\x81\x40,\x81\x40"
                             "6\t\r\n"
                             "7,\t8;\r\n"
                             "9,10";
    const auto coeff = ReflectionEstimateCoeff::ReadCoeff(Write("coeff.txt", file));
    const std::vector<std::pair<double, double>> expected{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    EXPECT_EQ(coeff, expected);
    // A blank line at the end adds no row.
    EXPECT_EQ(ReflectionEstimateCoeff::ReadCoeff(Write("final.txt", "1,2\n\n")).size(), 1u);
    // For this reader an empty file is an empty table and not an error.
    EXPECT_TRUE(ReflectionEstimateCoeff::ReadCoeff(Write("empty.txt", "")).empty());
}

// Every reader of this layer, with its function name, kinds and its message
// for a line that does not parse.
struct Reader
{
    const char* function;
    // The name in the message can differ between a failed open and bad content; ReflectionRate and
    // ReflectionRateData are such a pair.
    const char* openKind;
    const char* contentKind;
    const char* badLine;
    std::function<void(const std::wstring&)> read;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The index is not checked and must be below ReaderCount.
const Reader& ReaderAt(std::size_t i)
{
    static const Reader readers[] = {
        {"CalibrationNativeLib::ReflectionRateData::ReadReflectionRateFile", "ReflectionRate",
         "ReflectionRateData", ")の内容が正しくありません",
         [](const std::wstring& p) { ReflectionRateData::ReadReflectionRateFile(p); }},
        {"CalibrationNativeLib::ReflectionEstimateCoeff::ReadCoeff", "ReflectionEstimateCoeff",
         "ReflectionEstimateCoeff", ")の内容が正しくありません",
         [](const std::wstring& p) { ReflectionEstimateCoeff::ReadCoeff(p); }},
        {"CalibrationNativeLib::CidCalcRange::ReadCidCalcRange", "CidCalcRange", "CidCalcRange",
         ")の指定が正しくありません",
         [](const std::wstring& p) { CidCalcRange::ReadCidCalcRange(p); }},
        {"CalibrationNativeLib::WeightTable::ReadWeightTableFile", "WeightTable", "WeightTable",
         ")の重みの指定が正しくありません",
         [](const std::wstring& p) { WeightTable::ReadWeightTableFile(p); }},
        {"CalibrationNativeLib::FID::ReadFID", "FID", "FID", ")の内容が正しくありません",
         [](const std::wstring& p) { FID::ReadFID(p); }},
    };
    return readers[i];
}
// Has to match the number of entries in ReaderAt: a smaller value leaves readers untested, a
// larger one reads past the array.
constexpr std::size_t ReaderCount = 5;

TEST_F(TableFileRules, EveryReaderRefusesMissingUnreadableAndBadFiles)
{
    mkdir(PathOf("folder").c_str(), 0700);
    // Separators without a value are refused as bad content, unlike lines of blanks alone, which
    // are skipped.
    const std::string badFiles[] = {
        "1,x\n",       // a token that is not a number
        " , ,\t,\n",   // commas, blanks and tabs alone
        "1,,2\n",      // an empty token
        "\x81\x40,\n", // an ideographic space and a comma
    };
    for (std::size_t i = 0; i < ReaderCount; ++i) {
        const Reader& reader = ReaderAt(i);
        // A directory exists but holds no readable text; it must be reported as a failed open,
        // with code 1, just like a missing file.
        for (const std::string name : {"missing.txt", "folder"}) {
            const std::string path = PathOf(name);
            ExpectCalibrationError([&] { reader.read(TestSupport::Wide(path)); }, 1,
                                   reader.function,
                                   Expected(std::string(reader.openKind) + "のファイル(" + path +
                                            ")のオープンに失敗しました"));
        }
        for (const auto& bytes : badFiles) {
            const std::wstring path = Write("bad.txt", bytes);
            ExpectCalibrationError([&] { reader.read(path); }, 2, reader.function,
                                   Expected(std::string(reader.contentKind) + "のファイル(" +
                                            PathOf("bad.txt") + reader.badLine));
        }
    }
}

TEST_F(TableFileRules, MessagesAreInTheAnsiCodePage)
{
    // "FIDのファイル(" + path + ")のオープンに失敗しました" in CP932.
    const std::string path = PathOf("none");
    // The expected bytes are written out here and do not come from the helper the other cases use,
    // so a fault in the UTF-8 conversion cannot hide by appearing on both sides.
    try {
        FID::ReadFID(TestSupport::Wide(path));
        FAIL();
    } catch (const YenoCommonNative::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "FID\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b(" + path +
                                             ")\x82\xcc\x83\x49\x81\x5b\x83\x76\x83\x93\x82\xc9"
                                             "\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd");
    }
}

TEST_F(TableFileRules, NonAsciiPathsOpenAndAppearInTheCodePage)
{
    // "表.txt": the file is found under its UTF-8 name; the message carries
    // the name in CP932.
    const std::wstring wide = TestSupport::Wide(folder_.Path().string() + "/") + L"\u8868.txt";
    folder_.Write("\xe8\xa1\xa8.txt", "10,20\n");
    EXPECT_EQ(FID::ReadFID(wide), std::make_pair(10, 20));
    // The same file now has one value, to provoke a message that contains the path.
    folder_.Write("\xe8\xa1\xa8.txt", "10\n");
    // The second byte of this character in CP932 is 0x5C, the code of the backslash. Code that
    // takes the path apart byte by byte would mistake it for a separator.
    ExpectCalibrationError([&] { FID::ReadFID(wide); }, 2, "CalibrationNativeLib::FID::ReadFID",
                           "FID" + Expected("のファイル(") + folder_.Path().string() +
                               "/\x95\x5c.txt" + Expected(")のFIDの個数が正しくありません"));
}

TEST(PathString, FormsAreMadeOnRequestAndKept)
{
    TestSupport::ScopedAnsiCodePage codePage(932);
    PathString empty(std::wstring{});
    // The second round asks again for forms that were already requested, and an empty result must
    // stay valid then too.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(empty.ToWide(), L"");
        EXPECT_EQ(empty.ToAnsi(), "");
        EXPECT_EQ(empty.ToUtf8(), "");
    }

    // Bytes that are no CP932 text come back untouched: no conversion runs.
    PathString ansi("/data/\x82\x21\xff");
    EXPECT_EQ(ansi.ToAnsi(), "/data/\x82\x21\xff");

    // Narrow text is taken as ANSI, so the two bytes become one wide character and three bytes of
    // UTF-8.
    PathString fromAnsi(std::string("/\x95\x5c"));
    EXPECT_EQ(fromAnsi.ToWide(), L"/\u8868");
    EXPECT_EQ(fromAnsi.ToUtf8(), "/\xe8\xa1\xa8");

    PathString fromWide(L"/\u8868");
    EXPECT_EQ(fromWide.ToAnsi(), "/\x95\x5c");
    EXPECT_EQ(fromWide.ToUtf8(), "/\xe8\xa1\xa8");
    // The casts select the constructors that take plain pointers, one wide and one narrow.
    EXPECT_EQ(PathString(static_cast<const wchar_t*>(L"a")).ToAnsi(), "a");
    EXPECT_EQ(PathString(static_cast<const char*>("a")).ToWide(), L"a");
}

TEST(CalibrationRuntimeException, KeepsTheMessageAndIsAFoundationException)
{
    // A last error is set beforehand so that there is a system message for the exception to hold.
    SetLastError(ERROR_ACCESS_DENIED);
    try {
        throw CalibrationRuntimeException("Internal error.", 3, "f.cpp", "A::B::C", 7);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Internal error.");
        const auto* base = dynamic_cast<const YenoCommonNative::Exception*>(&e);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(static_cast<int>(base->Code()), 3);
        EXPECT_EQ(base->File(), "f.cpp");
        EXPECT_EQ(base->Line(), 7);
        EXPECT_FALSE(base->SystemMessage().empty());
        // Handlers for YenoRuntimeException do not catch this type; only the common base
        // Exception, or something above it, does.
        EXPECT_EQ(dynamic_cast<const YenoCommonNative::YenoRuntimeException*>(&e), nullptr);
    }
}

TEST(CalibrationRuntimeException, NeverExtendsItsMessageEvenWithTheWin32Number)
{
    SetLastError(ERROR_ACCESS_DENIED);
    const CalibrationRuntimeException e("FID", 12, "f.cpp", "A::B", 7);
    // The system text must stay out of what(), even with a last error set and a code other than 1
    // to 3.
    EXPECT_STREQ(e.what(), "FID");
}

TEST(CalibrationRuntimeException, EveryThrowOfTheFamilyKeepsThePlace)
{
    struct Case
    {
        const char* name;
        std::function<void()> thrower;
        int code;
        std::string what;
    };
    // The first helper takes message and code from its caller, while the second supplies both
    // itself. The place is given as fixed values so that it can be compared exactly.
    const Case cases[] = {
        {"any code",
         [] { ThrowCalibrationError("m", CalibrationContentError, "f.cpp", "A::B", 36); },
         CalibrationContentError, "m"},
        {"internal", [] { ThrowInternalError("f.cpp", "A::B", 36); }, CalibrationInternalError,
         "Internal error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, so a case does not depend on what the one before left behind.
        SetLastError(ERROR_ACCESS_DENIED);
        try {
            c.thrower();
            // Reached only if the call returns. ADD_FAILURE records the failure and lets the loop
            // go on to the next case.
            ADD_FAILURE() << "nothing thrown";
        } catch (const CalibrationRuntimeException& e) {
            EXPECT_EQ(e.what(), c.what);
            EXPECT_EQ(static_cast<int>(e.Code()), c.code);
            EXPECT_EQ(e.File(), "f.cpp");
            EXPECT_EQ(e.Function(), "A::B");
            EXPECT_EQ(e.Line(), 36);
            EXPECT_FALSE(e.SystemMessage().empty());
        }
    }
}

} // namespace
