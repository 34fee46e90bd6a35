/*
 * Checks the model tables that are loaded from text files. Each test writes a file into a
 * temporary folder, builds a table from it and compares either the values or the complete error.
 * Several good files are printed from the built-in tables, so the loaded table must equal the
 * default one; the bad files differ from a good one in a single place. Write remembers its path
 * and the expected messages quote it, so a message has to be built after the Write it belongs to.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ModelTestSupport.h"
#include "TestSupport/PlatformScopes.h"
#include "TestSupport/TemporaryFolder.h"

using namespace Tarvo7CalibrationNativeLib;
using ModelTest::Ansi;
using ModelTest::ExpectError;

namespace {

class Tarvo7ModelTableFiles : public ::testing::Test
{
protected:
    std::wstring Write(const std::string& name, const std::string& text)
    {
        // Replaces what Path() reports. Writing the same name again overwrites the file, which the
        // tests rely on when they go from one version to the next.
        path_ = folder_.Write(name, text);
        return TestSupport::Wide(path_);
    }
    // The path as the messages show it (test paths are ASCII).
    const std::string& Path() const { return path_; }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedAnsiCodePage codePage_{932};
    std::string path_;
};

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    // With CR LF endings, the tone-jump and CID-range readers must not let the CR become part of a
    // value.
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// Nineteen lines but sixteen values: the comment lines and the blank one hold none, and text after
// ; and the last comma are ignored. The first four values are the limits and the other twelve the
// start tones, so element n from 7 on holds start tone n - 7.
const std::vector<std::string> toneJumpLines = {"; limits",
                                                "0.0",
                                                "1.6 ; first difference",
                                                "-0.08",
                                                "0.08",
                                                "",
                                                "; start tones",
                                                "-1",
                                                "-1",
                                                "-1",
                                                "-1",
                                                "109",
                                                "116",
                                                "70",
                                                "-1",
                                                "239",
                                                "70",
                                                "210",
                                                "-1,"};

TEST_F(Tarvo7ModelTableFiles, ToneJumpFileHoldsFourLimitsAndTwelveStartTones)
{
    auto lines = toneJumpLines;
    // 0x81 0x40 is the full-width space of code page 932, which must be skipped like the tab after
    // the number. The literal is split because a hex escape takes in every hex digit that follows
    // and would swallow the 1.
    lines[2] = "\x81\x40"
               "1.5\t";
    // Element 12 is start tone 5 (12 - 7), so 116 becomes 100 in the sixth place below.
    lines[12] = "  100 ";
    const Tarvo7ToneJumpTable table(Write("tj.txt", Lines(lines)));
    EXPECT_EQ(table.Differential(), (std::array<double, 4>{0.0, 1.5, -0.08, 0.08}));
    EXPECT_EQ(table.CorrectionStartTone(),
              (std::array<int, 12>{-1, -1, -1, -1, 109, 100, 70, -1, 239, 70, 210, -1}));
    EXPECT_EQ(Tarvo7ToneJumpTable::ReadParameter(TestSupport::Wide(Path())).size(), 16u);
}

TEST_F(Tarvo7ModelTableFiles, ToneJumpFileErrorsAreCodeOne)
{
    const std::string constructor =
        "Tarvo7CalibrationNativeLib::Tarvo7ToneJumpTable::Tarvo7ToneJumpTable";
    const std::string reader = "Tarvo7CalibrationNativeLib::Tarvo7ToneJumpTable::ReadParameter";
    // Reads Path() when called, not when defined, so each call quotes the path set last.
    const auto message = [this](const std::string& suffix) {
        return Ansi("ToneJumpのファイル(") + Path() + Ansi(suffix);
    };
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        std::string function;
        int line; // 0: not given
        const char* suffix;
    };
    auto without = toneJumpLines;
    without.pop_back();
    auto extra = toneJumpLines;
    extra.push_back("5");
    auto badLimit = toneJumpLines;
    badLimit[4] = "0.08x";
    // Element 10 is start tone 3; a decimal point is refused here although the limits accept one.
    auto badTone = toneJumpLines;
    badTone[10] = "1.5";
    auto highTone = toneJumpLines;
    highTone[14] = "256";
    // A line of separators without a value already fails in ReadParameter, before the constructor
    // can count the values.
    auto separators = toneJumpLines;
    separators[9] = " , ,";
    const Case cases[] = {
        {"15 lines", without, constructor, 36, ")の個数が正しくありません"},
        {"17 lines", extra, constructor, 36, ")の個数が正しくありません"},
        {"bad limit", badLimit, constructor, 41, ")の微分値が正しくありません"},
        {"start tone with a point", badTone, constructor, 61,
         ")の修正開始階調の指定が正しくありません"},
        {"start tone above 255", highTone, constructor, 0,
         ")の修正開始階調の指定が正しくありません"},
        {"separators only", separators, reader, 0, ")の修正開始階調の指定が正しくありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = Write("tj.txt", Lines(c.lines));
        ExpectError([&] { Tarvo7ToneJumpTable{path}; }, {1, c.function, c.line, message(c.suffix)});
    }
    const auto missing = TestSupport::Wide(folder_ / "missing.txt");
    // Nothing is written in this case, so path_ is set by hand for the message to quote.
    path_ = folder_ / "missing.txt";
    ExpectError([&] { Tarvo7ToneJumpTable{missing}; },
                {1, reader, 104, message(")のオープンに失敗しました")});
}

TEST_F(Tarvo7ModelTableFiles, WeightFileMustHoldTwelveRows)
{
    std::ostringstream row;
    // Each row has 36 weights, the first ten 1 and the rest 0, so the checks of columns 9 and 10
    // below catch a shift by one column.
    for (int b = 0; b < 36; ++b) row << (b == 0 ? "" : ",") << (b < 10 ? 1 : 0);
    std::string text;
    for (int n = 0; n < 11; ++n) text += row.str() + "\n";
    const auto eleven = Write("w.txt", text);
    ExpectError([&] { Tarvo7WeightTable{eleven}; },
                {1, "Tarvo7CalibrationNativeLib::Tarvo7WeightTable::Tarvo7WeightTable", 47,
                 Ansi("WeightTableのファイル(") + Path() +
                     Ansi(")に含まれているパラメータの個数が正しくありません")});
    const auto twelve = Write("w.txt", text + row.str() + "\n");
    const auto weights = Tarvo7WeightTable(twelve).Weight();
    ASSERT_EQ(weights.size(), 12u);
    EXPECT_EQ(weights[11][9], 1.0);
    EXPECT_EQ(weights[11][10], 0.0);
}

TEST_F(Tarvo7ModelTableFiles, CidRangeFileMustHold72UsableValues)
{
    std::vector<std::string> values;
    for (int v : Tarvo7CidCalcRange::DefaultCidCalcRange()) values.push_back(std::to_string(v));
    Tarvo7CidCalcRange read(Write("r.txt", Lines(values)));
    EXPECT_EQ(read.cidCalcRange_, Tarvo7CidCalcRange::DefaultCidCalcRange());
    EXPECT_EQ(read.GetCalcRange(0, 0, 9), 43);

    const std::string function =
        "Tarvo7CalibrationNativeLib::Tarvo7CidCalcRange::Tarvo7CidCalcRange";
    auto check = [&](std::vector<std::string> lines, const char* suffix) {
        const auto path = Write("r.txt", Lines(lines));
        ExpectError([&] { Tarvo7CidCalcRange{path}; },
                    {2, function, 0, Ansi("CidCalcRangeのファイル(") + Path() + Ansi(suffix)});
    };
    auto shorter = values;
    shorter.pop_back();
    check(shorter, ")の数が正しくありません");
    auto longer = values;
    longer.push_back("42");
    check(longer, ")の数が正しくありません");
    // Values from -1 to 255 are accepted; these two are the nearest ones outside.
    for (const char* bad : {"256", "-2"}) {
        auto lines = values;
        lines[7] = bad;
        check(lines, ")の指定が正しくありません");
    }
    auto edges = values;
    edges[0] = "255";
    edges[1] = "-1";
    // The second value belongs to wave 0, dot 1, nozzle 0, and -1 there gives a count of 0 tones.
    // The 255 in first place only has to load without an error.
    EXPECT_EQ(Tarvo7CidCalcRange(Write("r.txt", Lines(edges))).GetCalcRange(0, 1, 0), 0);
}

TEST_F(Tarvo7ModelTableFiles, BaseRateFileMustHoldSixtyRows)
{
    std::string text;
    for (const auto& row : Tarvo7BaseReflectionRateData::DefaultReflectionRate()) {
        std::ostringstream line;
        // 17 significant digits bring a double back exactly from text, which the exact comparison
        // below needs.
        line.precision(17);
        for (int i = 0; i < 7; ++i) line << (i == 0 ? "" : ", ") << row[i];
        text += line.str() + "\n";
    }
    const Tarvo7BaseReflectionRateData read(Write("b.txt", text));
    EXPECT_EQ(read.ReflectionRates(), Tarvo7BaseReflectionRateData().ReflectionRates());

    // Drops the last row: the search starts before the final line break, finds the one that ends
    // row 59 of 60 and keeps the text up to and including it.
    const auto shorter = Write("b.txt", text.substr(0, text.rfind('\n', text.size() - 2) + 1));
    ExpectError(
        [&] { Tarvo7BaseReflectionRateData{shorter}; },
        {2,
         "Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::Tarvo7BaseReflectionRateData",
         35,
         Ansi("Tarvo7BaseReflectionRateDataのファイル(") + Path() +
             Ansi(")の基準反射率の数が正しくありません")});
}

TEST_F(Tarvo7ModelTableFiles, CoeffFileIsArrangedPerNozzle)
{
    std::string text;
    for (const auto& [a, b] : Tarvo7ReflectionEstimateCoeff::DefaultCoeff()) {
        std::ostringstream line;
        line.precision(17);
        line << a << "," << b << "\n";
        text += line.str();
    }
    const Tarvo7ReflectionEstimateCoeff read(Write("c.txt", text));
    EXPECT_EQ(read.ArrangedCoeff(), Tarvo7ReflectionEstimateCoeff().ArrangedCoeff());

    // Cuts off the last pair in the same way, leaving 83 of 84. The count is checked in
    // ArrangeCoeff, which is given only the pairs, so this message quotes no path.
    const auto shorter = Write("c.txt", text.substr(0, text.rfind('\n', text.size() - 2) + 1));
    ExpectError([&] { Tarvo7ReflectionEstimateCoeff{shorter}; },
                {2, "Tarvo7ReflectionEstimateCoeff::ArrangeCoeff", 136,
                 Ansi("反射率予測係数の個数が正しくありません")});
}

} // namespace
