/*
 * Turns argv into words handed one at a time to a callback, and prints the help, version and
 * bad-argument texts, whose functions return the exit status. Read stops at the first message, its
 * own or the callback's, so the words before it have been taken by then. PrintHelp and
 * PrintVersion both end in Delivered, which flushes standard output so that a failed write shows
 * before the status is chosen.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace CommandLine {
namespace {

bool Lists(const std::vector<std::string_view>& options, const std::string& option)
{
    return std::find(options.begin(), options.end(), option) != options.end();
}

} // namespace

std::string Read(int argc, char** argv, const Grammar& grammar,
                 const std::function<std::string(const Word&)>& take)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        Word read;
        if (word == "--help" || word == "-h") {
            read.option = "--help";
        } else if (word == "--version" || Lists(grammar.flags, word)) {
            read.option = word;
        } else if (grammar.operands && (word.empty() || word[0] != '-')) {
            read.value = word;
        } else if (!Lists(grammar.valued, word)) {
            return "unknown option '" + word + "'";
        } else if (i + 1 >= argc) {
            return word + " needs a value";
        } else {
            read.option = word;
            // The next word is taken unexamined and skipped by the loop: "--size --force" gives
            // "--size" the value "--force", which is then not read as a flag.
            read.value = argv[++i];
        }
        if (std::string bad = take(read); !bad.empty()) return bad;
    }
    return {};
}

int BadArgument(const Program& program, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n%s", program.name, why.c_str(), program.usage);
    return 2;
}

namespace {

// Standard output on a full device or a closed pipe takes nothing; the text
// asked for was not given, so the program does not end as if it had been.
int Delivered(const Program& program, const char* what)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // Copied at once, since the fprintf below may change errno.
    const int error = errno;
    std::fprintf(stderr, "%s: standard output did not take the %s (%s)\n", program.name, what,
                 std::strerror(error));
    return 1;
}

} // namespace

int PrintHelp(const Program& program)
{
    std::printf("%s\n%s", program.usage, program.help);
    return Delivered(program, "help");
}

int PrintVersion(const Program& program)
{
    std::printf("%s %s\n", program.name, YENO_VERSION);
    return Delivered(program, "version");
}

} // namespace CommandLine
