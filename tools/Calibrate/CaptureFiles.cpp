#include "CaptureFiles.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>
#include <tuple>

namespace Calibrate {
namespace {

constexpr std::string_view Suffix = "_ReceiveCommand";
constexpr std::string_view Extension = ".bin";
// "YYYY-MM-DD-hh-mm-ss_": digits, with '-' between and '_' after.
constexpr std::string_view StampForm = "0000-00-00-00-00-00_";

struct Capture
{
    std::string stamp;
    long number = 1;
    std::string name;
    std::filesystem::path path;
};

bool IsDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// The capture that `name` is, when it is one: its second and its number.
bool ParseCapture(const std::string& name, Capture& capture)
{
    if (name.size() < StampForm.size() + Suffix.size() + Extension.size())
        return false;
    for (std::size_t i = 0; i < StampForm.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (StampForm[i] == '0' ? !digit : name[i] != StampForm[i])
            return false;
    }
    if (!name.ends_with(Extension))
        return false;
    std::string_view rest = std::string_view(name).substr(0, name.size() - Extension.size());
    capture.number = 1;
    if (const std::size_t dash = rest.rfind('-');
        dash != std::string_view::npos && dash + 1 < rest.size() &&
        IsDigits(rest.substr(dash + 1)) && rest.substr(0, dash).ends_with(Suffix) &&
        rest.size() - dash <= 6) {
        capture.number = std::stol(std::string(rest.substr(dash + 1)));
        rest = rest.substr(0, dash);
    }
    if (!rest.ends_with(Suffix) || rest.size() < StampForm.size() + Suffix.size())
        return false;
    capture.stamp = name.substr(0, StampForm.size());
    capture.name = name;
    return true;
}

} // namespace

std::vector<std::filesystem::path> CaptureFilesInOrder(const std::filesystem::path& folder)
{
    std::vector<Capture> captures;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        Capture capture;
        if (entry.is_regular_file(error) &&
            ParseCapture(entry.path().filename().string(), capture)) {
            capture.path = entry.path();
            captures.push_back(std::move(capture));
        }
    }
    std::sort(captures.begin(), captures.end(), [](const Capture& a, const Capture& b) {
        return std::tie(a.stamp, a.number, a.name) < std::tie(b.stamp, b.number, b.name);
    });
    std::vector<std::filesystem::path> paths;
    for (auto& capture : captures)
        paths.push_back(std::move(capture.path));
    return paths;
}

std::vector<std::filesystem::path>
CaptureFilesSince(const std::filesystem::path& folder,
                  const std::vector<std::filesystem::path>& before)
{
    std::vector<std::filesystem::path> captures;
    for (auto& capture : CaptureFilesInOrder(folder)) {
        if (std::find(before.begin(), before.end(), capture) == before.end())
            captures.push_back(std::move(capture));
    }
    return captures;
}

std::string CaptureNumberNote(const std::filesystem::path& capture)
{
    Capture parsed;
    if (!ParseCapture(capture.filename().string(), parsed) || parsed.number == 1)
        return {};
    return "numbered " + std::to_string(parsed.number) +
           ": the name of its second was taken by an earlier capture, which it kept";
}

} // namespace Calibrate
