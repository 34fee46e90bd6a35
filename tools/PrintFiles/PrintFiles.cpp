// Makes a print-file folder for work without the printer's own print files:
// 14 files "01.prn" to "14.prn" (or as many as asked), which the chart
// printing sends in name order. The files are not printable pages; they
// only have the count, names and sizes that the chart printing works with.
// `--help` says what the options mean.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CommandLine/CommandLine.h"
#include "CommandLine/RunMaker.h"
#include "CommandLine/WholeFiles.h"
#include "Simulation/FileWriting.h"
#include "Simulation/NumberText.h"
#include "Simulation/PrintFiles.h"

namespace {

constexpr const char* Usage =
    "usage: yeno-print-files FOLDER [--count N] [--size BYTES] [--force] [--help]\n"
    "       [--version]\n";

constexpr unsigned long long MaxCount = 99;
constexpr unsigned long long MaxSize = 1ull << 32;

constexpr const char* Help =
    "Writes stand-in print files \"01.prn\", \"02.prn\", ... into FOLDER (made when\n"
    "missing), for work without the printer's own. The chart printing reads\n"
    "\"./resource/prnFile/011_RNX1\" (sheet 1) and \"./resource/prnFile/012_RNX5\"\n"
    "(sheet 2), 14 files each. The files are not printable pages.\n"
    "\n"
    "  --count N       how many files, 0 to 99 (default 14).\n"
    "  --size BYTES    the size of each file, 0 to 4294967296 bytes (default 4096).\n"
    "  --force         replaces print files of those names that are there; without\n"
    "                  it, one that is there stops the tool before anything is\n"
    "                  written.\n"
    "  --help          this text.\n"
    "  --version       the program's version.\n"
    "\n"
    "Each file is written whole beside its name and then renamed onto it: a file\n"
    "that can not be written whole (a full disk, say) leaves none of them written.\n"
    "\n"
    "Exit status: 0 written, 1 a file could not be written (none was), 2 a bad\n"
    "argument or a file there already (nothing was written).\n";

constexpr CommandLine::Program Program{"yeno-print-files", Usage, Help};
const CommandLine::Grammar Syntax{{"--force"}, {"--count", "--size"}, true};

struct Options
{
    std::string folder;
    unsigned long long count = 14;
    unsigned long long size = 4096;
    bool force = false;
    bool help = false;
};

// Takes one word of the command line into `options`; the message when it
// is refused.
std::string Take(const CommandLine::Word& word, Options& options)
{
    if (word.IsOperand()) {
        if (!options.folder.empty()) return "one FOLDER only: '" + word.value + "' is a second";
        options.folder = word.value;
    } else if (word.option == "--help") {
        options.help = true;
    } else if (word.option == "--force") {
        options.force = true;
    } else {
        const auto number = Simulation::ParseNumber<unsigned long long>(word.value);
        if (word.option == "--count") {
            if (!number || *number > MaxCount)
                return "--count '" + word.value + "' is not a whole number 0 to 99";
            options.count = *number;
        } else {
            if (!number || *number > MaxSize)
                return "--size '" + word.value + "' is not a whole number 0 to 4294967296";
            options.size = *number;
        }
    }
    return {};
}

// What the whole command line lacks once every word was taken, or empty.
std::string Lacking(const Options& options)
{
    if (options.folder.empty() && !options.help) return "the FOLDER is missing";
    return {};
}

// Writes the print files into `folder`, all or none; their paths.
std::vector<std::filesystem::path> WritePrintFiles(const Options& options)
{
    const int count = static_cast<int>(options.count);
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(std::filesystem::path(options.folder) / Simulation::PrintFileName(i));
    // One file in the way stops the folder before anything is written.
    if (!options.force) {
        std::error_code ignored;
        for (const auto& path : paths) {
            if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored)))
                throw Simulation::FileInTheWay(path);
        }
    }
    Simulation::MakeFolders(options.folder);
    CommandLine::WholeFiles files(options.force);
    for (int i = 0; i < count; ++i) {
        const auto bytes = Simulation::PrintFileBytes(i, static_cast<std::size_t>(options.size));
        files.Add(paths[static_cast<std::size_t>(i)],
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    files.PutInPlace();
    return paths;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const auto status = CommandLine::Start(Program, options, argc, argv, Syntax, Take, Lacking))
        return *status;
    return CommandLine::RunMaker(Program, [&] {
        const auto paths = WritePrintFiles(options);
        std::printf("%s: %zu print files of %llu bytes\n", options.folder.c_str(), paths.size(),
                    options.size);
    });
}
