#include "OfflineFolderFiles.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "FolderRefused.h"
#include "TestData/FileWriting.h"
#include "TestSupport/Fnv1a.h"
#include "WorkingFolderLock.h"

namespace Calibrate {
namespace {

namespace fs = std::filesystem;

// Per file name, every checksum that counts as made by a run.
using Record = std::map<std::string, std::set<std::string>>;

constexpr const char* RecordHeader =
    "; yeno-calibrate made this offline folder. Each line names a file it made,\n"
    "; with the file's checksum and size as made. A later offline run here\n"
    "; replaces only files that are still as made; a file changed since is the\n"
    "; user's, and the run leaves it and refuses.\n";

std::string Checksum(std::string_view bytes)
{
    TestSupport::Fnv1a hash;
    for (const char c : bytes)
        hash.Add(static_cast<std::uint8_t>(c));
    char text[40];
    std::snprintf(text, sizeof text, "%016" PRIx64 " %zu", hash.Value(), bytes.size());
    return text;
}

std::optional<std::string> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return bytes.str();
}

constexpr const char* ChooseAnother = "Give --offline a new or empty folder.";

std::string Refusal(const fs::path& folder, const std::string& why,
                    const char* advice = ChooseAnother)
{
    return "--offline " + folder.string() + ": " + why + "; nothing was written. " + advice;
}

// The record of an earlier run, or nothing when the folder has none.
std::optional<Record> ReadRecord(const fs::path& folder)
{
    const fs::path file = folder / OfflineFolderFiles::RecordName;
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    if (!fs::exists(status))
        return std::nullopt;
    const auto text = fs::is_regular_file(status) ? ReadFile(file) : std::nullopt;
    if (!text)
        throw FolderRefused(Refusal(folder, file.string() + " can not be read"));
    Record record;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';')
            continue;
        // "<16 hexadecimal digits> <size> <name>"
        const std::size_t second = line.find(' ', 17);
        const bool wellFormed = line.size() > 17 && line[16] == ' ' &&
                                line.find_first_not_of("0123456789abcdef") == 16 &&
                                second != std::string::npos && second > 17 &&
                                line.find_first_not_of("0123456789", 17) == second &&
                                second + 1 < line.size();
        if (!wellFormed)
            throw FolderRefused(
                Refusal(folder, file.string() + " is not as yeno-calibrate writes it"));
        record[line.substr(second + 1)].insert(line.substr(0, second));
    }
    return record;
}

// The record as it is written, before it is moved into place.
std::string NextRecordName()
{
    return std::string(OfflineFolderFiles::RecordName) + ".new";
}

void WriteRecord(const fs::path& folder, const Record& record)
{
    std::string text = RecordHeader;
    for (const auto& [name, checksums] : record) {
        for (const auto& checksum : checksums)
            text += checksum + " " + name + "\n";
    }
    // Written beside and moved over, so the record is always whole.
    const fs::path file = folder / OfflineFolderFiles::RecordName;
    const fs::path next = folder / NextRecordName();
    TestData::WriteFileBytes(next, text, true);
    std::error_code error;
    fs::rename(next, file, error);
    if (error)
        throw std::runtime_error("can not write " + file.string() + ": " + error.message());
}

// Why writing `name` into `folder` is refused, or empty.
std::string Obstacle(const fs::path& folder, const std::string& name,
                     const std::optional<Record>& record)
{
    const fs::path file = folder / name;
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    if (!fs::exists(status))
        return {};
    if (!record)
        return Refusal(folder, file.string() + " is there, and no offline run made this folder");
    if (!fs::is_regular_file(status))
        return Refusal(folder, file.string() + " is not the file an offline run made there");
    const auto made = record->find(name);
    if (made == record->end())
        return Refusal(folder, file.string() + " is there, and no offline run made it");
    const auto now = ReadFile(file);
    if (!now || made->second.count(Checksum(*now)) == 0) {
        return Refusal(folder,
                       file.string() + " was changed since an offline run made it, so it is "
                                       "yours now and stays as it is",
                       "Move it out of the folder to have it made again, or give --offline a "
                       "new or empty folder.");
    }
    return {};
}

} // namespace

OfflineFolderFiles::OfflineFolderFiles(Files files) : files_(std::move(files)) {}

void OfflineFolderFiles::Check(const fs::path& folder) const
{
    std::error_code error;
    const auto status = fs::status(folder, error);
    if (!fs::exists(status))
        return;
    if (!fs::is_directory(status))
        throw FolderRefused(Refusal(folder, "it is a file, not a folder"));
    const auto record = ReadRecord(folder);
    for (const auto& file : files_) {
        if (const std::string refusal = Obstacle(folder, file.first, record); !refusal.empty())
            throw FolderRefused(refusal);
    }
    if (record)
        return;
    // Not a folder of an earlier run: it must be empty but for a run's lock
    // and the record that a run stopped before it was in place.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const fs::path name = entry.path().filename();
        if (name == WorkingFolderLock::FileName || name == NextRecordName())
            continue;
        throw FolderRefused(Refusal(folder, entry.path().string() +
                                                " is there, and no offline run made this folder"));
    }
    if (error)
        throw FolderRefused(Refusal(folder, "it can not be read: " + error.message()));
}

void OfflineFolderFiles::Write(const fs::path& folder) const
{
    Check(folder);
    TestData::MakeFolders(folder);
    const Record old = ReadRecord(folder).value_or(Record{});
    Record made, both = old;
    for (const auto& [name, bytes] : files_) {
        made[name].insert(Checksum(bytes));
        both[name].insert(Checksum(bytes));
    }
    WriteRecord(folder, both);
    for (const auto& [name, bytes] : files_) {
        const fs::path file = folder / name;
        TestData::MakeFolders(file.parent_path());
        std::error_code error;
        // Checked above: a file there is one a run made, and is replaced.
        TestData::WriteFileBytes(file, bytes, fs::exists(fs::symlink_status(file, error)));
    }
    WriteRecord(folder, made);
}

} // namespace Calibrate
