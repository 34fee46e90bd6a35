// The one reader of the programs' command lines: what each word becomes,
// and the first message that ends the reading.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include <string>
#include <vector>

#include "CommandLine/CommandLine.h"

namespace {

// One case for Read: the words after the program's name, whether the grammar has operands, and
// what must come out.
struct Reading
{
    const char* name;
    std::vector<std::string> words;
    bool operands;
    // Each word taken, as "option=value"; a program refuses the word "bad".
    std::vector<std::string> taken;
    // What Read must return; empty when every word was taken.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its name instead
// of as raw bytes.
void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << reading.name;
}

class CommandLineTest : public ::testing::TestWithParam<Reading>
{
};

TEST_P(CommandLineTest, TakesTheWordsInOrderUntilTheFirstMessage)
{
    const Reading& reading = GetParam();
    std::vector<char*> argv = {const_cast<char*>("program")};
    // The parameter is const, while argv needs pointers to mutable characters. The copy must not
    // grow or change once data() is taken, or the pointers in argv would dangle.
    std::vector<std::string> words = reading.words;
    for (auto& word : words) argv.push_back(word.data());
    const CommandLine::Grammar grammar{{"--force"}, {"--size"}, reading.operands};
    std::vector<std::string> taken;
    const std::string message = CommandLine::Read(
        static_cast<int>(argv.size()), argv.data(), grammar, [&](const CommandLine::Word& word) {
            // Recorded before the refusal, so a refused word still shows in the list, as "=bad".
            taken.push_back(word.option + "=" + word.value);
            return word.value == "bad" ? std::string("refused") : std::string();
        });
    EXPECT_EQ(taken, reading.taken);
    EXPECT_EQ(message, reading.message);
}

// In the last case "--bogus" would bring a message of its own, so getting "refused" shows that
// nothing after "bad" was read.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        Reading{"HelpInEitherSpelling", {"-h", "--help"}, false, {"--help=", "--help="}, ""},
        Reading{"VersionInEveryProgram", {"--version", "x"}, true, {"--version=", "=x"}, ""},
        Reading{"FlagAndValue", {"--force", "--size", "3"}, false, {"--force=", "--size=3"}, ""},
        Reading{"ValueThatLooksLikeAnOption", {"--size", "--force"}, false, {"--size=--force"}, ""},
        Reading{"ValueMissing", {"--force", "--size"}, false, {"--force="}, "--size needs a value"},
        Reading{"UnknownOption", {"--bogus", "--force"}, false, {}, "unknown option '--bogus'"},
        Reading{"WordWithoutOperands", {"x"}, false, {}, "unknown option 'x'"},
        Reading{"EmptyWordWithoutOperands", {""}, false, {}, "unknown option ''"},
        Reading{"Operands", {"x", "", "--force"}, true, {"=x", "=", "--force="}, ""},
        Reading{"DashWordIsNoOperand", {"-x"}, true, {}, "unknown option '-x'"},
        Reading{"RefusalEndsTheReading", {"bad", "--bogus"}, true, {"=bad"}, "refused"}),
    [](const ::testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

struct Options
{
    std::string operand;
};

// Leaves the operand empty for "--help", so a line with only that word gets as far as LacksOperand
// and its message.
std::string TakeOperand(const CommandLine::Word& word, Options& options)
{
    if (word.option == "--help") return {};
    options.operand = word.value;
    return word.value == "bad" ? "refused" : "";
}

std::string LacksOperand(const Options& options)
{
    return options.operand.empty() ? "the operand is missing" : "";
}

// What the whole line lacks is asked only once every word was taken.
TEST(CommandLineReadIntoTest, AsksWhatTheLineLacksAfterTheWords)
{
    const CommandLine::Grammar grammar{{}, {}, true};
    // The line "--bogus" lacks the operand too; its expected message shows that a bad word is
    // reported first and LacksOperand is not asked.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"x"}, ""},
        {{"--help"}, "the operand is missing"},
        {{"bad"}, "refused"},
        {{"--bogus"}, "unknown option '--bogus'"},
    };
    for (const auto& [words, message] : cases) {
        std::vector<std::string> kept = words;
        std::vector<char*> argv = {const_cast<char*>("program")};
        for (auto& word : kept) argv.push_back(word.data());
        Options options;
        EXPECT_EQ(CommandLine::ReadInto(options, static_cast<int>(argv.size()), argv.data(),
                                        grammar, TakeOperand, LacksOperand),
                  message)
            << ::testing::PrintToString(words);
    }
}

// Help or version text that standard output does not take (here a pipe
// whose reader is gone) is not given, and the program does not end with 0.
TEST(CommandLinePrintTest, TextThatStandardOutputDoesNotTakeIsAFailure)
{
    const CommandLine::Program program{"tool", "usage: tool\n", "help\n"};
    for (const auto print : {&CommandLine::PrintHelp, &CommandLine::PrintVersion}) {
        // Text still buffered goes to the real standard output now; after the dup2 below it would
        // go into the broken pipe.
        std::fflush(stdout);
        const int kept = dup(STDOUT_FILENO);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // With the only read end closed, a write to the pipe fails with EPIPE.
        close(ends[0]);
        // By default SIGPIPE would kill the test process before the write could return its error.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        dup2(ends[1], STDOUT_FILENO);
        // Descriptor 1 now refers to the write end, so this one is no longer needed.
        close(ends[1]);
        ::testing::internal::CaptureStderr();
        const int status = print(program);
        const std::string said = ::testing::internal::GetCapturedStderr();
        dup2(kept, STDOUT_FILENO);
        close(kept);
        // The failed flush leaves the error indicator of stdout set. Delivered checks ferror, so
        // without this the second round would fail on the old error, and so would later tests that
        // print.
        std::clearerr(stdout);
        std::signal(SIGPIPE, previous);
        EXPECT_EQ(status, 1);
        // rfind from position 0 matches only at the start. The rest of the message differs by
        // function ("help" or "version") and by the system's error text.
        EXPECT_EQ(said.rfind("tool: standard output did not take the ", 0), 0u) << said;
    }
}

} // namespace
