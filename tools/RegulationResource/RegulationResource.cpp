// Writes a regulation resource file ("CIRG") for work without the one that
// comes with the printer. By default it holds the 70 tables the colour-ID
// writing looks up, each the row index, so the computed CID goes to the
// printer unchanged. `--help` says what the options mean.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "CommandLine/CommandLine.h"
#include "CommandLine/RunMaker.h"
#include "CommandLine/WholeFiles.h"
#include "Simulation/FileWriting.h"
#include "Simulation/NumberText.h"
#include "Simulation/RegulationImage.h"

namespace {

// Turns a command line into one regulation file. Take collects the words one at a time into
// Options, whose request describes the image. Each word is checked against those taken before it,
// so a contradiction is reported at the later of the two words. Once Start lets the program go on,
// main builds the image in memory from that request, refuses an output that exists unless forced,
// and only then writes the file and prints its size.
constexpr const char* Usage =
    "usage: yeno-regulation-resource OUTPUT [--date YYYYMMDDhhmmss] [--all TABLE]\n"
    "       [--table GROUP,KIND,INK=TABLE]... [--omit GROUP,KIND,INK]... [--force] [--help]\n"
    "       [--version]\n";

// The count of 70 is ten ink codes times seven group and kind pairs: three groups of kind 7, one
// of kind 9, three of kind 8. The ranges given here are enforced by ParseKey and ParseDate, so a
// change there needs one here too.
constexpr const char* Help =
    "Writes a regulation resource file for work without the printer's own: the 70\n"
    "tables that the colour-ID writing looks up (for the ink codes 5, 1, 11, 9, 13,\n"
    "12, 14, 15, 7, 3: kind 7 of groups 0 to 2, kind 9 of group 0, kind 8 of groups\n"
    "0 to 2), each the row index unless chosen otherwise, so the computed colour ID\n"
    "goes to the printer unchanged.\n"
    "\n"
    "  OUTPUT          the file to write; its folder must be there. A file that is\n"
    "                  there already is left as it is, unless --force is given.\n"
    "  --date D        the file's date and time, YYYYMMDDhhmmss: a real date of the\n"
    "                  years 1601 to 9999, hours 0-23, minutes and seconds 0-59\n"
    "                  (default 20260101000000).\n"
    "  --all TABLE     the table of the 70 keys (default row).\n"
    "  --table GROUP,KIND,INK=TABLE\n"
    "                  the table of one key, one of the 70 or another, one --table\n"
    "                  a key; GROUP, KIND and INK are whole numbers 0 to 255.\n"
    "  --omit GROUP,KIND,INK\n"
    "                  leaves one of the 70 keys out of the file (not one that\n"
    "                  --table gives a table).\n"
    "  --force         replaces OUTPUT when it is there.\n"
    "  --help          this text.\n"
    "  --version       the program's version.\n"
    "\n"
    "TABLE is one of:\n"
    "  row             the computed value passes unchanged;\n"
    "  clamp:LOW-HIGH  the computed value held within LOW and HIGH, 0 <= LOW <= HIGH\n"
    "                  <= 255;\n"
    "  file:PATH       65,536 values 0 to 255 as text, row after row, separated by\n"
    "                  commas, blanks or line ends; ';' starts a comment.\n"
    "\n"
    "The file is written whole beside OUTPUT and then renamed onto it: when it can\n"
    "not be written whole (a full disk, say), OUTPUT stays as it was.\n"
    "\n"
    "Exit status: 0 written, 1 the file could not be written (OUTPUT stays as it\n"
    "was), 2 a bad argument or a file there already (nothing was written).\n";

constexpr CommandLine::Program Program{"yeno-regulation-resource", Usage, Help};
// Options in the second list carry a value, which Take reads from the word. Take's last branch
// treats whatever it has not matched as --omit, so an option added here needs its own branch
// there.
const CommandLine::Grammar Syntax{{"--force"}, {"--date", "--all", "--table", "--omit"}, true};

// A key's three numbers, each 0 to 255; with `rest`, "=TABLE" follows.
bool ParseKey(const std::string& text, Simulation::RegulationImage::Key& key, std::string* rest)
{
    const std::size_t equals = text.find('=');
    // A null `rest` forbids '=' and a given one requires it, so --omit refuses "0,7,5=row" and
    // --table refuses "0,7,5".
    if ((rest == nullptr) != (equals == std::string::npos)) return false;
    // For "0,7,5=row" `equals` is 5 and the key part is "0,7,5". Without '=' the length is npos,
    // which takes the whole text.
    const auto parts = Simulation::SplitAtCommas(std::string_view(text).substr(0, equals));
    if (parts.size() != 3) return false;
    int numbers[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto number = Simulation::ParseNumber<int>(parts[i]);
        if (!number || *number < 0 || *number > 255) return false;
        numbers[i] = *number;
    }
    if (rest != nullptr) {
        *rest = text.substr(equals + 1);
        if (rest->empty()) return false;
    }
    // `key` is set only once everything has passed; `rest` may already have been changed when
    // false is returned.
    key = Simulation::RegulationImage::MakeKey(numbers[0], numbers[1], numbers[2]);
    return true;
}

// The date of --date into the request; false when it is no real date and time.
bool ParseDate(const std::string& text, Simulation::RegulationRequest& request)
{
    // Fourteen is the sum of the widths below, which keeps each substr within the text.
    if (text.size() != 14) return false;
    int fields[6] = {};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    std::size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        const auto digits = std::string_view(text).substr(at, static_cast<std::size_t>(widths[i]));
        // Checked before the parse because its result is dereferenced untested: a field is now two
        // or four plain digits, with no sign or blank, and fits an int.
        if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
        fields[i] = *Simulation::ParseNumber<int>(digits);
        at += static_cast<std::size_t>(widths[i]);
    }
    const auto [year, month, day, hour, minute, second] = fields;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years: 20240229120000 passes, 20230229120000 does not, and
    // neither does month or day 00. The fields can't be negative, so the time needs upper limits
    // only.
    if (year < 1601 || !date.ok() || hour > 23 || minute > 59 || second > 59) return false;
    // The request is written after the last check, so a refused date leaves it untouched. The
    // narrowing casts lose nothing, as the year is at most 9999 and the others at most 59.
    request.year = static_cast<std::uint16_t>(year);
    request.month = static_cast<std::uint8_t>(month);
    request.day = static_cast<std::uint8_t>(day);
    request.hour = static_cast<std::uint8_t>(hour);
    request.minute = static_cast<std::uint8_t>(minute);
    request.second = static_cast<std::uint8_t>(second);
    return true;
}

// A table's text as --all or --table give it; the message when it is none.
std::string CheckTable(const std::string& option, const std::string& value,
                       const std::string& table)
{
    try {
        // Called only for the exception it throws on a bad text; the table itself is dropped and
        // the request keeps the text. Exceptions other than invalid_argument pass through to the
        // caller.
        Simulation::RegulationTable(table);
    } catch (const std::invalid_argument& e) {
        // The reason only: the option names the table already.
        std::string why = e.what();
        // rfind with position 0 tests for a prefix only. The 2 is the length of ": ".
        if (why.rfind(table + ": ", 0) == 0) why.erase(0, table.size() + 2);
        return option + " '" + value + "': " + why;
    }
    return {};
}

// What the command line asked for, filled by Take and read by main. An empty `output` stands for
// "not given yet", which both Take and Lacking rely on.
struct Options
{
    std::string output;
    Simulation::RegulationRequest request;
    bool force = false;
    bool help = false;
};

using Key = Simulation::RegulationImage::Key;

// "GROUP,KIND,INK" of a key.
std::string KeyText(const Key& key)
{
    // A key holds the ink first, then group and kind, so the indexes run 1, 2, 0 to give back the
    // order the user typed: ink 5, group 0, kind 7 reads "0,7,5".
    return std::to_string(key[1]) + "," + std::to_string(key[2]) + "," + std::to_string(key[0]);
}

// The table text that an earlier --table gave `key`, or nullptr.
const std::string* TableOf(const Options& options, const Key& key)
{
    for (const auto& [chosen, table] : options.request.tables) {
        // The pointer leads into the request's vector, so it holds only until another table is
        // added; both callers use it at once.
        if (chosen == key) return &table;
    }
    return nullptr;
}

// Why --table for `key` contradicts an earlier word, or empty.
std::string ContradictsTable(const Options& options, const Key& key, const std::string& value)
{
    const auto& omitted = options.request.omitted;
    // ContradictsOmit makes the opposite check, so --table and --omit for one key clash in
    // whichever order they come.
    if (std::find(omitted.begin(), omitted.end(), key) != omitted.end())
        return "--table '" + value + "' contradicts --omit " + KeyText(key) + ": key " +
               KeyText(key) + " is either left out or given a table";
    // Refusing a second table keeps at most one entry per key in the list, so TableOf's first
    // match is the only one.
    if (const std::string* table = TableOf(options, key))
        return "--table '" + value + "': key " + KeyText(key) + " has a table already ('" + *table +
               "'); give each key one --table";
    return {};
}

// Why --omit of `key` contradicts an earlier word or leaves out nothing, or
// empty.
std::string ContradictsOmit(const Options& options, const Key& key, const std::string& value)
{
    // Comes before the search of the 70 keys, so that a key outside them that was given a table is
    // reported as a contradiction, not as absent from the file.
    if (const std::string* table = TableOf(options, key))
        return "--omit '" + value + "' contradicts --table " + KeyText(key) + "=" + *table +
               ": key " + KeyText(key) + " is either left out or given a table";
    const auto keys = Simulation::RegulationImage::CidKeys();
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        return "--omit '" + value + "': key " + KeyText(key) +
               " is not in the file, which holds the 70 keys of the colour-ID writing (see "
               "--help) and those of --table";
    return {};
}

// Takes one word of the command line into `options`; the message when it
// is refused.
std::string Take(const CommandLine::Word& word, Options& options)
{
    const std::string& value = word.value;
    Simulation::RegulationImage::Key key{};
    if (word.IsOperand()) {
        if (!options.output.empty()) return "one OUTPUT only: '" + value + "' is a second";
        options.output = value;
    } else if (word.option == "--help") {
        options.help = true;
    } else if (word.option == "--force") {
        options.force = true;
    } else if (word.option == "--date") {
        if (!ParseDate(value, options.request))
            return "--date '" + value +
                   "' is not a real date and time YYYYMMDDhhmmss of the years 1601 to 9999";
    } else if (word.option == "--all") {
        if (auto bad = CheckTable(word.option, value, value); !bad.empty()) return bad;
        options.request.all = value;
    } else if (word.option == "--table") {
        std::string table;
        if (!ParseKey(value, key, &table))
            return "--table '" + value +
                   "' is not GROUP,KIND,INK=TABLE with GROUP, KIND and INK 0 to 255";
        // The order matters: the key must be parsed before it can be compared, and the entry is
        // added last, or ContradictsTable would find the new entry itself.
        if (auto bad = CheckTable(word.option, value, table); !bad.empty()) return bad;
        if (auto bad = ContradictsTable(options, key, value); !bad.empty()) return bad;
        options.request.tables.emplace_back(key, table);
    } else {
        if (!ParseKey(value, key, nullptr))
            return "--omit '" + value + "' is not GROUP,KIND,INK with each 0 to 255";
        if (auto bad = ContradictsOmit(options, key, value); !bad.empty()) return bad;
        options.request.omitted.push_back(key);
    }
    return {};
}

// What the whole command line lacks once every word was taken, or empty.
std::string Lacking(const Options& options)
{
    // --help needs no file name, so it excuses a missing OUTPUT.
    if (options.output.empty() && !options.help) return "the OUTPUT file is missing";
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // A status means the program ends here, with nothing written; otherwise `options` is filled
    // in.
    if (const auto status = CommandLine::Start(Program, options, argc, argv, Syntax, Take, Lacking))
        return *status;
    return CommandLine::RunMaker(Program, [&] {
        // Building the whole image first means that a request that can't be turned into one fails
        // before the output is touched.
        const auto bytes = Simulation::MakeRegulationImage(options.request).Bytes();
        // A file that is there already is checked first, so that a full
        // disk is not what tells the user about it.
        std::error_code ignored;
        // symlink_status looks at the link itself, so even a dangling link counts as a file in the
        // way. With an error code it doesn't throw: a path that can't be examined counts as
        // absent, and the writing goes on.
        if (!options.force &&
            std::filesystem::exists(std::filesystem::symlink_status(options.output, ignored)))
            throw Simulation::FileInTheWay(options.output);
        CommandLine::WholeFiles file(options.force);
        // The view doesn't own the data; `bytes` lives until the end of the lambda, past
        // PutInPlace.
        file.Add(options.output,
                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        file.PutInPlace();
        // Reached only when nothing above threw, so the size is not reported for a failed write.
        std::printf("%s: %zu bytes\n", options.output.c_str(), bytes.size());
    });
}
