#include "CommandLine.h"

#include <algorithm>
#include <cstdio>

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
            read.value = argv[++i];
        }
        if (std::string bad = take(read); !bad.empty())
            return bad;
    }
    return {};
}

int BadArgument(const Program& program, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n%s", program.name, why.c_str(), program.usage);
    return 2;
}

int PrintHelp(const Program& program)
{
    std::printf("%s\n%s", program.usage, program.help);
    return 0;
}

int PrintVersion(const Program& program)
{
    std::printf("%s %s\n", program.name, YENO_VERSION);
    return 0;
}

} // namespace CommandLine
