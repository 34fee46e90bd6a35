// How the programs of tools/ read their command lines, so that all of them
// take their words alike: "--help" (or "-h") asks for the help and
// "--version" for the version wherever they stand; a flag stands alone; any
// other option takes the word after it as its value; a word without a
// leading '-' is an operand, for the programs that take one. Each program
// says only what its own words mean.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

// What a program says about itself: its name, which starts its messages,
// the usage and the help.
struct Program
{
    const char* name;
    const char* usage;
    const char* help;
};

// The options a program knows, besides "--help", "-h" and "--version".
struct Grammar
{
    // Options without a value.
    std::vector<std::string_view> flags;
    // Options that take the next word as their value.
    std::vector<std::string_view> valued;
    // Whether words without a leading '-' (and the empty word) are the
    // program's operands; otherwise they are unknown options.
    bool operands = false;
};

// One word as read: an option with its value (empty for a flag; "-h" reads
// as "--help"; "--version" is a flag of every program), or an operand in
// `value` with `option` empty.
struct Word
{
    std::string option;
    std::string value;

    bool IsOperand() const { return option.empty(); }
};

// Hands the words after the program's name to `take` in order; `take`
// returns the message for a word it refuses, or empty. Returns the first
// message: one of `take`'s, an unknown option or an option without its
// value; empty when every word was taken.
std::string Read(int argc, char** argv, const Grammar& grammar,
                 const std::function<std::string(const Word&)>& take);

// Reads the command line into `options`: each word through `take`, then,
// once every word was taken, `lacking` (when given) says what the whole
// line lacks. Returns the first message, or empty.
template <typename Options>
std::string ReadInto(Options& options, int argc, char** argv, const Grammar& grammar,
                     std::string (*take)(const Word&, Options&),
                     std::string (*lacking)(const Options&) = nullptr)
{
    const std::string bad =
        Read(argc, argv, grammar, [&](const Word& word) { return take(word, options); });
    if (!bad.empty() || lacking == nullptr) return bad;
    return lacking(options);
}

// "NAME: WHY" and the usage on standard error; the exit status of a bad
// argument, 2.
int BadArgument(const Program& program, const std::string& why);

// The usage and the help on standard output; the exit status: 0, or 1 when
// standard output did not take them (said on standard error).
int PrintHelp(const Program& program);

// "NAME VERSION", the version of the project that the programs belong to,
// on standard output; the exit status as for PrintHelp.
int PrintVersion(const Program& program);

// The start of a program: reads the command line into `options` as
// ReadInto does, except for "--version", which Start takes itself; a line
// that asks for the version lacks nothing else. The exit status when the
// program ends there: 2 after a bad argument, 0 when `options.help` asks
// for the help or the line for the version (the help first); nothing when
// the program goes on to its work.
template <typename Options>
std::optional<int> Start(const Program& program, Options& options, int argc, char** argv,
                         const Grammar& grammar, std::string (*take)(const Word&, Options&),
                         std::string (*lacking)(const Options&) = nullptr)
{
    bool version = false;
    std::string bad = Read(argc, argv, grammar, [&](const Word& word) {
        if (word.option == "--version") {
            version = true;
            return std::string();
        }
        return take(word, options);
    });
    if (bad.empty() && lacking != nullptr && !version) bad = lacking(options);
    if (!bad.empty()) return BadArgument(program, bad);
    if (options.help) return PrintHelp(program);
    if (version) return PrintVersion(program);
    return std::nullopt;
}

} // namespace CommandLine
