#include "OfflineFolderFiles.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "FolderRefused.h"
#include "Simulation/Fnv1a.h"
#include "WorkingFolderLock.h"
#include "YenoCommonNative/SystemErrorText.h"
#include "YenoPlatform/NativePath.h"
#include "win32/Win32.h"

namespace Calibrate {
namespace {

namespace fs = std::filesystem;

// Per file name, every checksum that counts as made by a run.
using Record = std::map<std::string, std::set<std::string>>;

constexpr const char* RecordHeader =
    "; yeno-calibrate made this offline folder. Each line names a file it made,\n"
    "; with the file's checksum and size as made. A later offline run here\n"
    "; replaces only files that are still as made; a file changed since is the\n"
    "; user's, and the run leaves it as it is and reads it.\n";

// The most bytes handed to one write.
constexpr DWORD MostBytesPerWrite = 1u << 20;

std::string Checksum(std::string_view bytes)
{
    Simulation::Fnv1a hash;
    for (const char c : bytes) hash.Add(static_cast<std::uint8_t>(c));
    char text[40];
    std::snprintf(text, sizeof text, "%016" PRIx64 " %zu", hash.Value(), bytes.size());
    return text;
}

std::optional<std::string> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

// The system's text for `error`, to stand inside a sentence: the same
// words as the run's other messages give for the same reason.
std::string SystemReason(DWORD error)
{
    std::string message = YenoCommonNative::SystemErrorText(error).Text();
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : message;
}

std::wstring Wide(const fs::path& path)
{
    return YenoPlatform::WidePath(path.string());
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

constexpr const char* ChooseAnother = "Give --offline a new or empty folder.";

std::string Refusal(const fs::path& folder, const std::string& why,
                    const char* advice = ChooseAnother)
{
    return "--offline " + folder.string() + ": " + why + "; nothing was written. " + advice;
}

// The record as it is written, before it is moved into place.
fs::path NextRecord(const fs::path& folder)
{
    return folder / (std::string(OfflineFolderFiles::RecordName) + ".new");
}

fs::path Making(const fs::path& file)
{
    return file.string() + OfflineFolderFiles::MakingEnding;
}

// A record's lines, or nothing when one is not as a run writes them.
std::optional<Record> ParseRecord(const std::string& text)
{
    Record record;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';') continue;
        // "<16 hexadecimal digits> <size> <name>"
        const std::size_t second = line.find(' ', 17);
        const bool wellFormed = line.size() > 17 && line[16] == ' ' &&
                                line.find_first_not_of("0123456789abcdef") == 16 &&
                                second != std::string::npos && second > 17 &&
                                line.find_first_not_of("0123456789", 17) == second &&
                                second + 1 < line.size();
        if (!wellFormed) return std::nullopt;
        record[line.substr(second + 1)].insert(line.substr(0, second));
    }
    return record;
}

struct FoundRecord
{
    Record record;
    // Only the record that was to replace it is there: a run stopped
    // between removing the old one and moving the new one into place.
    bool onlyNext = false;
};

// The record of an earlier run, or nothing when the folder has none.
std::optional<FoundRecord> ReadRecord(const fs::path& folder)
{
    const fs::path file = folder / OfflineFolderFiles::RecordName;
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    if (!fs::exists(status)) {
        // Written whole before the old record goes; one cut short while it
        // was written is no record.
        const fs::path next = NextRecord(folder);
        if (!fs::is_regular_file(fs::symlink_status(next, error))) return std::nullopt;
        const auto text = ReadFile(next);
        auto record = text ? ParseRecord(*text) : std::nullopt;
        if (!record) return std::nullopt;
        return FoundRecord{std::move(*record), true};
    }
    const auto text = fs::is_regular_file(status) ? ReadFile(file) : std::nullopt;
    if (!text) throw FolderRefused(Refusal(folder, file.string() + " can not be read"));
    auto record = ParseRecord(*text);
    if (!record)
        throw FolderRefused(Refusal(folder, file.string() + " is not as yeno-calibrate writes it"));
    return FoundRecord{std::move(*record), false};
}

// Writes `bytes` as `file`, which is the run's own or not there; a file cut
// short is removed again. `shown` names it in the message.
void WriteWhole(const fs::path& file, const std::string& bytes, const fs::path& shown)
{
    const std::wstring name = Wide(file);
    HANDLE out = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        throw std::runtime_error("can not write " + shown.string() + ": " +
                                 SystemReason(GetLastError()));
    DWORD error = ERROR_SUCCESS;
    for (std::size_t at = 0; at < bytes.size() && error == ERROR_SUCCESS;) {
        const DWORD piece =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, MostBytesPerWrite));
        DWORD written = 0;
        if (!WriteFile(out, bytes.data() + at, piece, &written, nullptr) || written == 0) {
            error = GetLastError();
            if (error == ERROR_SUCCESS) error = ERROR_DISK_FULL;
        }
        at += written;
    }
    if (!CloseHandle(out) && error == ERROR_SUCCESS) error = GetLastError();
    if (error != ERROR_SUCCESS) {
        DeleteFileW(name.c_str());
        throw std::runtime_error("can not write " + shown.string() + ": " + SystemReason(error));
    }
}

// Moves the whole file `from` to `to`, in place of the run's own file there.
void MoveIntoPlace(const fs::path& from, const fs::path& to)
{
    if (Exists(to) && !DeleteFileW(Wide(to).c_str()))
        throw std::runtime_error("can not replace " + to.string() + ": " +
                                 SystemReason(GetLastError()));
    if (!MoveFileW(Wide(from).c_str(), Wide(to).c_str()))
        throw std::runtime_error("can not write " + to.string() + ": " +
                                 SystemReason(GetLastError()));
}

void WriteRecord(const fs::path& folder, const Record& record)
{
    std::string text = RecordHeader;
    for (const auto& [name, checksums] : record) {
        for (const auto& checksum : checksums) text += checksum + " " + name + "\n";
    }
    // Written beside and moved over, so the record is always whole.
    const fs::path file = folder / OfflineFolderFiles::RecordName;
    WriteWhole(NextRecord(folder), text, file);
    MoveIntoPlace(NextRecord(folder), file);
}

// Makes the folders of `folder` that are missing; the error and the folder
// that could not be made, or ERROR_SUCCESS.
std::pair<DWORD, fs::path> MakeFolders(const fs::path& folder)
{
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        const auto status = fs::status(at, error);
        if (fs::is_directory(status)) break;
        if (fs::exists(status)) return {ERROR_DIRECTORY, at};
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (!CreateDirectoryW(Wide(*at).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return {GetLastError(), *at};
    }
    return {ERROR_SUCCESS, {}};
}

// Why `folder` could not be made, where `at` is the folder of its path that
// failed.
std::string FolderFailure(DWORD error, const fs::path& at, const fs::path& folder)
{
    if (error == ERROR_DIRECTORY)
        return "can not make the folder " + folder.string() + ": " + at.string() +
               " is a file, not a folder";
    return "can not make the folder " + at.string() + ": " + SystemReason(error);
}

// Whose the file `name` in `folder` is, when it is there: the run's own,
// as a run made it and the record lists it, or the user's. FolderRefused
// when it can be neither replaced nor read.
enum class Owner { Nobody, Run, User };

Owner OwnerOf(const fs::path& folder, const std::string& name, const Record* record)
{
    const fs::path file = folder / name;
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    if (!fs::exists(status)) return Owner::Nobody;
    if (record == nullptr)
        throw FolderRefused(
            Refusal(folder, file.string() + " is there, and no offline run made this folder"));
    if (!fs::is_regular_file(status))
        throw FolderRefused(
            Refusal(folder, file.string() + " is not the file an offline run made there"));
    const auto made = record->find(name);
    const auto now = made == record->end() ? std::nullopt : ReadFile(file);
    return now && made->second.count(Checksum(*now)) != 0 ? Owner::Run : Owner::User;
}

} // namespace

OfflineFolderFiles::OfflineFolderFiles(Files files) : files_(std::move(files)) {}

std::vector<std::string> OfflineFolderFiles::Check(const fs::path& folder) const
{
    std::error_code error;
    const auto status = fs::status(folder, error);
    if (!fs::exists(status)) return {};
    if (!fs::is_directory(status))
        throw FolderRefused(Refusal(folder, "it is a file, not a folder"));
    const auto found = ReadRecord(folder);
    const Record* record = found ? &found->record : nullptr;
    std::vector<std::string> users;
    for (const auto& [name, bytes] : files_) {
        if (OwnerOf(folder, name, record) == Owner::User) {
            users.push_back(name);
            continue;
        }
        // What stands where the file is written before it goes into place
        // is a run's own only when the record lists it.
        const fs::path making = Making(folder / name);
        if (record && Exists(making) &&
            (!fs::is_regular_file(fs::symlink_status(making, error)) ||
             record->count(name + MakingEnding) == 0)) {
            throw FolderRefused(
                Refusal(folder, making.string() + " is there, and no offline run made it",
                        "Move it out of the folder, or give --offline a new or empty folder."));
        }
    }
    if (record) return users;
    // Not a folder of an earlier run: it must be empty but for a run's lock
    // and the record that a run stopped before it was whole.
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(Wide(folder / "*").c_str(), &entry);
    DWORD listed = find == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    for (bool more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &entry)) {
        const std::string name = YenoPlatform::NativePath(entry.cFileName);
        if (name == "." || name == ".." || name == WorkingFolderLock::FileName ||
            folder / name == NextRecord(folder))
            continue;
        FindClose(find);
        throw FolderRefused(Refusal(folder, (folder / name).string() +
                                                " is there, and no offline run made this folder"));
    }
    if (find != INVALID_HANDLE_VALUE) {
        listed = GetLastError();
        FindClose(find);
    }
    if (listed != ERROR_SUCCESS && listed != ERROR_NO_MORE_FILES && listed != ERROR_FILE_NOT_FOUND)
        throw FolderRefused(Refusal(folder, "it can not be read: " + SystemReason(listed)));
    return users;
}

std::vector<std::string> OfflineFolderFiles::Write(const fs::path& folder) const
{
    const std::vector<std::string> users = Check(folder);
    if (const auto [error, at] = MakeFolders(folder); error != ERROR_SUCCESS)
        throw std::runtime_error(FolderFailure(error, at, folder));
    auto found = ReadRecord(folder);
    if (found && found->onlyNext) MoveIntoPlace(NextRecord(folder), folder / RecordName);
    const Record old = found ? std::move(found->record) : Record{};
    const auto isUsers = [&](const std::string& name) {
        return std::find(users.begin(), users.end(), name) != users.end();
    };

    Record writing = old;
    for (const auto& [name, bytes] : files_) {
        if (isUsers(name)) continue;
        writing[name].insert(Checksum(bytes));
        writing[name + MakingEnding].insert(Checksum(bytes));
    }
    WriteRecord(folder, writing);

    Record made = old;
    for (const auto& [name, bytes] : files_) {
        const fs::path file = folder / name;
        const fs::path making = Making(file);
        if (isUsers(name)) {
            // The user's file is no longer the run's; what a stopped run
            // left beside it goes.
            made.erase(name);
            if (old.count(name + MakingEnding) != 0 && Exists(making))
                DeleteFileW(Wide(making).c_str());
        } else {
            if (const auto [error, at] = MakeFolders(file.parent_path()); error != ERROR_SUCCESS)
                throw std::runtime_error(FolderFailure(error, at, file.parent_path()));
            WriteWhole(making, bytes, file);
            MoveIntoPlace(making, file);
            made[name] = {Checksum(bytes)};
        }
        if (!Exists(making)) made.erase(name + MakingEnding);
    }
    WriteRecord(folder, made);
    return users;
}

void OfflineFolderFiles::MakeFolder(const fs::path& folder)
{
    const auto [error, at] = MakeFolders(folder);
    if (error == ERROR_SUCCESS) return;
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) {
        throw FolderRefused(Refusal(folder, FolderFailure(error, at, folder),
                                    "Give --offline a folder that you can write to."));
    }
    throw std::runtime_error(FolderFailure(error, at, folder));
}

} // namespace Calibrate
