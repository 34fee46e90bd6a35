#include "CaptureFiles.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>

namespace Calibrate {
namespace {

// Every capture ends so, numbered or not; the number joins the printer's name.
constexpr std::string_view Ending = "_ReceiveCommand.bin";
// "YYYY-MM-DD-hh-mm-ss_": digits, with '-' between and '_' after.
constexpr std::string_view StampForm = "0000-00-00-00-00-00_";
// The simulated printer numbers up to this within a second.
constexpr std::size_t NumberDigits = 4;

struct ParsedCapture
{
    std::string stamp;
    // The printer's part of the name, without the number.
    std::string printer;
    long number = 1;
    std::string name;
    std::filesystem::path path;
};

bool IsNumber(std::string_view text)
{
    return !text.empty() && text.size() <= NumberDigits && text.front() != '0' &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string CaptureFileName(const std::string& stamp, const std::string& printer, long number)
{
    return stamp + printer + (number == 1 ? "" : "-" + std::to_string(number)) +
           std::string(Ending);
}

// The capture that `name` is, when it is one: its second, and the number
// when its printer's part ends in one. Whether that is a number or a part of
// the printer's name, only the capture without it can tell (KeepNumberWhere).
bool ParseCapture(const std::string& name, ParsedCapture& capture)
{
    if (name.size() < StampForm.size() + Ending.size() || !name.ends_with(Ending)) return false;
    for (std::size_t i = 0; i < StampForm.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (StampForm[i] == '0' ? !digit : name[i] != StampForm[i]) return false;
    }
    capture.stamp = name.substr(0, StampForm.size());
    capture.printer = name.substr(StampForm.size(), name.size() - StampForm.size() - Ending.size());
    capture.number = 1;
    capture.name = name;
    if (const std::size_t dash = capture.printer.rfind('-');
        dash != std::string::npos && IsNumber(std::string_view(capture.printer).substr(dash + 1))) {
        const long number = std::stol(capture.printer.substr(dash + 1));
        if (number >= 2) {
            capture.number = number;
            capture.printer.resize(dash);
        }
    }
    return true;
}

// A printer's part that ends in "-2" is a number only beside the capture of
// the same second without it: the simulated printer numbers only a taken
// name. Otherwise the printer's name itself ends so.
void KeepNumberWhere(ParsedCapture& capture, const std::function<bool(const std::string&)>& exists)
{
    if (capture.number != 1 && !exists(CaptureFileName(capture.stamp, capture.printer, 1))) {
        capture.printer += "-" + std::to_string(capture.number);
        capture.number = 1;
    }
}

std::string JoinedWithAnd(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

} // namespace

std::vector<std::filesystem::path> CaptureFilesInOrder(const std::filesystem::path& folder)
{
    std::vector<ParsedCapture> captures;
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        ParsedCapture capture;
        if (entry.is_regular_file(error) &&
            ParseCapture(entry.path().filename().string(), capture)) {
            capture.path = entry.path();
            names.insert(capture.name);
            captures.push_back(std::move(capture));
        }
    }
    for (auto& capture : captures)
        KeepNumberWhere(capture, [&](const std::string& name) { return names.count(name) != 0; });
    std::sort(captures.begin(), captures.end(), [](const ParsedCapture& a, const ParsedCapture& b) {
        return std::tie(a.stamp, a.printer, a.number) < std::tie(b.stamp, b.printer, b.number);
    });
    std::vector<std::filesystem::path> paths;
    for (auto& capture : captures) paths.push_back(std::move(capture.path));
    return paths;
}

void RunCaptures::Start(const std::filesystem::path& folder)
{
    folder_ = folder;
    before_ = CaptureFilesInOrder(folder_);
    captures_.clear();
}

void RunCaptures::Record(const std::string& operation)
{
    for (auto& path : CaptureFilesInOrder(folder_)) {
        const auto same = [&](const Capture& capture) { return capture.path == path; };
        if (std::find(before_.begin(), before_.end(), path) == before_.end() &&
            std::none_of(captures_.begin(), captures_.end(), same)) {
            captures_.push_back({std::move(path), operation});
        }
    }
}

std::string RunCaptures::NumberNote(const std::filesystem::path& capture) const
{
    ParsedCapture parsed;
    if (!ParseCapture(capture.filename().string(), parsed)) return {};
    const std::filesystem::path folder = capture.parent_path();
    KeepNumberWhere(parsed, [&](const std::string& name) {
        std::error_code error;
        return std::filesystem::exists(folder / name, error);
    });
    if (parsed.number == 1) return {};
    // Each name before it went to an operation of this run or to a capture
    // that stood before; the simulated printer kept each.
    std::vector<std::string> operations;
    long earlier = 0;
    for (long number = 1; number < parsed.number; ++number) {
        const std::string name = CaptureFileName(parsed.stamp, parsed.printer, number);
        const auto run = std::find_if(captures_.begin(), captures_.end(),
                                      [&](const Capture& c) { return c.path.filename() == name; });
        if (run == captures_.end())
            ++earlier;
        else if (std::find(operations.begin(), operations.end(), run->operation) ==
                 operations.end())
            operations.push_back(run->operation);
    }
    std::vector<std::string> takers;
    if (!operations.empty()) takers.push_back(JoinedWithAnd(operations) + " of this run");
    if (earlier == 1)
        takers.push_back("an earlier capture, which it kept");
    else if (earlier > 1)
        takers.push_back(std::to_string(earlier) + " earlier captures, which it kept");
    const bool several = parsed.number > 2;
    return "numbered " + std::to_string(parsed.number) + ": the name" + (several ? "s" : "") +
           " of its second " + (several ? "were" : "was") + " taken by " + JoinedWithAnd(takers);
}

} // namespace Calibrate
