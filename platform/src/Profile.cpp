#include "win32/Profile.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <cwctype>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "LastError.h"
#include "YenoPlatform/NativePath.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/Text.h"

namespace {

struct ProfileEntry
{
    std::wstring key;
    std::wstring value;
    std::wstring line;
};

struct ProfileSection
{
    std::wstring name;
    std::vector<ProfileEntry> entries;
    // Folded key -> its first entry; the keys in file order, each once.
    std::unordered_map<std::wstring, std::size_t> firstEntry;
    std::vector<std::wstring> keys;
};

// A file as parsed, looked up by folded names.
struct ParsedProfile
{
    std::vector<ProfileSection> sections;
    std::unordered_map<std::wstring, std::size_t> sectionOfName;

    const ProfileSection* FindSection(const wchar_t* name) const;
};

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f';
}

std::wstring Trim(const std::wstring& text, std::size_t begin, std::size_t end)
{
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Case is folded with the Unicode rules of the C library, independent of the
// process's locale. Two names match when their folded forms are equal.
std::wstring Folded(std::wstring_view name)
{
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::wstring folded(name);
    for (auto& c : folded) {
        c = unicode != static_cast<locale_t>(0)
                ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), unicode))
                : static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return folded;
}

const ProfileSection* ParsedProfile::FindSection(const wchar_t* name) const
{
    const auto found = sectionOfName.find(Folded(name));
    return found == sectionOfName.end() ? nullptr : &sections[found->second];
}

const ProfileEntry* FindEntry(const ProfileSection& section, const wchar_t* key)
{
    const auto found = section.firstEntry.find(Folded(key));
    return found == section.firstEntry.end() ? nullptr : &section.entries[found->second];
}

std::wstring DecodeUtf16Le(const std::string& bytes, std::size_t start)
{
    std::wstring text;
    text.reserve((bytes.size() - start) / 2);
    auto unit = [&bytes](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    // A trailing odd byte is no character and is dropped.
    for (std::size_t at = start; at + 1 < bytes.size(); at += 2) {
        const unsigned first = unit(at);
        if (first >= 0xD800 && first <= 0xDBFF && at + 3 < bytes.size()) {
            const unsigned second = unit(at + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                text.push_back(
                    static_cast<wchar_t>(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00)));
                at += 2;
                continue;
            }
        }
        const bool lone = first >= 0xD800 && first <= 0xDFFF;
        text.push_back(lone ? static_cast<wchar_t>(0xFFFD) : static_cast<wchar_t>(first));
    }
    return text;
}

std::wstring DecodeMultiByte(UINT codePage, const std::string& bytes, std::size_t start)
{
    if (bytes.size() <= start) return {};
    const char* data = bytes.data() + start;
    const int length = static_cast<int>(bytes.size() - start);
    const int count = MultiByteToWideChar(codePage, 0, data, length, nullptr, 0);
    if (count <= 0) return {};
    std::wstring text(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(codePage, 0, data, length, text.data(), count);
    return text;
}

bool HasUtf16Mark(const std::string& bytes)
{
    return bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
}

bool HasUtf8Mark(const std::string& bytes)
{
    return bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF';
}

std::wstring Decode(const std::string& bytes)
{
    if (HasUtf16Mark(bytes)) return DecodeUtf16Le(bytes, 2);
    if (HasUtf8Mark(bytes)) return DecodeMultiByte(CP_UTF8, bytes, 3);
    return DecodeMultiByte(CP_ACP, bytes, 0);
}

std::wstring Unquote(std::wstring value)
{
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

ParsedProfile Parse(const std::wstring& text)
{
    ParsedProfile parsed;
    ProfileSection* current = nullptr;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find_first_of(std::wstring_view(L"\r\n\0", 3), begin);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = Trim(text, begin, end);
        begin = end + 1;
        if (line.empty() || line[0] == L';') continue;
        if (line[0] == L'[') {
            std::size_t close = line.find(L']');
            if (close == std::wstring::npos) close = line.size();
            const std::wstring name = Trim(line, 1, close);
            // A later section of a name already seen is ignored whole.
            if (parsed.sectionOfName.emplace(Folded(name), parsed.sections.size()).second) {
                parsed.sections.push_back({name, {}, {}, {}});
                current = &parsed.sections.back();
            } else {
                current = nullptr;
            }
            continue;
        }
        if (current == nullptr) continue;
        const std::size_t equals = line.find(L'=');
        ProfileEntry entry;
        entry.line = line;
        if (equals == std::wstring::npos) {
            entry.key = line;
        } else {
            entry.key = Trim(line, 0, equals);
            entry.value = Unquote(Trim(line, equals + 1, line.size()));
        }
        if (current->firstEntry.emplace(Folded(entry.key), current->entries.size()).second) {
            current->keys.push_back(entry.key);
        }
        current->entries.push_back(std::move(entry));
    }
    return parsed;
}

// What tells one state of a file from another: a write changes the size or
// the modification time, a replacement the file's identity, and any change,
// a reset of the modification time included, the status-change time.
struct FileState
{
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
};

bool operator==(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const FileState& a, const FileState& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified == b.modified && a.changed == b.changed;
}

FileState StateOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// A file's times come from a coarse clock, and some file systems keep them
// to two seconds, so a file changed twice within that time may show one
// state for two contents. The state alone is trusted only for a file whose
// last change lies this far before the read.
constexpr std::int64_t SettledNanoseconds = 3'000'000'000;

std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool SettledBefore(const FileState& state, const timespec& readStart)
{
    const std::int64_t limit = Nanoseconds(readStart) - SettledNanoseconds;
    return Nanoseconds(state.changed) < limit && Nanoseconds(state.modified) < limit;
}

// The parsed form of one file, kept with what it was made from.
struct CachedProfile
{
    FileState state;
    bool settled;
    std::string bytes;
    // The ANSI code page's codeset that decoded a file without a byte-order
    // mark; empty for a file with one.
    std::string codeset;
    std::shared_ptr<const ParsedProfile> parsed;
};

// The parsed forms of the files read last, by name. Every call still looks
// at the file: a settled file in the state it was parsed in is used as
// parsed; any other is read again, and parsed again unless its bytes are
// the same. The lock is never held while a file is read or parsed.
class ProfileCache
{
public:
    std::shared_ptr<const CachedProfile> Find(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        const auto found = files_.find(path);
        return found == files_.end() ? nullptr : found->second;
    }

    void Keep(const std::string& path, std::shared_ptr<const CachedProfile> profile)
    {
        std::lock_guard lock(mutex_);
        if (files_.size() >= MaximumFiles && files_.find(path) == files_.end()) {
            files_.erase(files_.begin());
        }
        files_[path] = std::move(profile);
    }

private:
    static constexpr std::size_t MaximumFiles = 16;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const CachedProfile>> files_;
};

ProfileCache& Cache()
{
    static ProfileCache* cache = new ProfileCache; // outlives static destructors
    return *cache;
}

bool ReadFile(const std::string& path, std::string& bytes, FileState& state)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file < 0) return YenoPlatform::FailFromErrno(false);
    struct stat status;
    bool ok = fstat(file, &status) == 0;
    if (ok) {
        state = StateOf(status);
        bytes.reserve(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0));
        char chunk[16384];
        ssize_t count = 0;
        while ((count = read(file, chunk, sizeof chunk)) > 0) {
            bytes.append(chunk, static_cast<std::size_t>(count));
        }
        ok = count == 0;
    }
    const int error = errno;
    close(file);
    if (!ok) {
        errno = error;
        return YenoPlatform::FailFromErrno(false);
    }
    return true;
}

std::shared_ptr<const ParsedProfile> Load(LPCWSTR fileName)
{
    using Parsed = std::shared_ptr<const ParsedProfile>;
    if (fileName == nullptr) return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, Parsed());
    const std::string path = YenoPlatform::NativePath(fileName);
    if (path.empty()) return YenoPlatform::Fail(ERROR_FILE_NOT_FOUND, Parsed());
    const std::string codeset = YenoPlatform::CodesetOfCodePage(CP_ACP);
    const auto cached = Cache().Find(path);
    auto decodedAlike = [&](const CachedProfile& profile) {
        return profile.codeset.empty() || profile.codeset == codeset;
    };

    struct stat status;
    if (cached && cached->settled && decodedAlike(*cached) && stat(path.c_str(), &status) == 0 &&
        StateOf(status) == cached->state) {
        return cached->parsed;
    }

    timespec readStart{};
    clock_gettime(CLOCK_REALTIME, &readStart);
    auto profile = std::make_shared<CachedProfile>();
    if (!ReadFile(path, profile->bytes, profile->state)) return nullptr;
    profile->settled = SettledBefore(profile->state, readStart);
    const bool marked = HasUtf16Mark(profile->bytes) || HasUtf8Mark(profile->bytes);
    profile->codeset = marked ? std::string() : codeset;
    if (cached && decodedAlike(*cached) && cached->bytes == profile->bytes) {
        profile->parsed = cached->parsed;
    } else {
        profile->parsed = std::make_shared<const ParsedProfile>(Parse(Decode(profile->bytes)));
    }
    Parsed parsed = profile->parsed;
    Cache().Keep(path, std::move(profile));
    return parsed;
}

// One string: cut to the buffer, the result never counting the terminator.
DWORD CopyString(const std::wstring& text, LPWSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0) return 0;
    if (text.size() < size) {
        text.copy(buffer, text.size());
        buffer[text.size()] = L'\0';
        return static_cast<DWORD>(text.size());
    }
    text.copy(buffer, size - 1);
    buffer[size - 1] = L'\0';
    return YenoPlatform::Fail(ERROR_MORE_DATA, size - 1);
}

// A list of NUL-ended strings ended by one more NUL. What does not fit is
// cut and ended by two NULs; the result is then size - 2.
DWORD CopyList(const std::vector<std::wstring>& items, LPWSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0) return 0;
    std::wstring list;
    for (const auto& item : items) {
        list += item;
        list.push_back(L'\0');
    }
    if (list.size() < size) {
        list.copy(buffer, list.size());
        buffer[list.size()] = L'\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = L'\0';
        return YenoPlatform::Fail(ERROR_MORE_DATA, DWORD{0});
    }
    list.copy(buffer, size - 2);
    buffer[size - 2] = L'\0';
    buffer[size - 1] = L'\0';
    return YenoPlatform::Fail(ERROR_MORE_DATA, size - 2);
}

DWORD CopyDefault(LPCWSTR defaultValue, LPWSTR buffer, DWORD size)
{
    std::wstring value = defaultValue != nullptr ? defaultValue : L"";
    while (!value.empty() && value.back() == L' ') value.pop_back();
    const DWORD error = GetLastError();
    const DWORD result = CopyString(value, buffer, size);
    if (GetLastError() != ERROR_MORE_DATA) SetLastError(error);
    return result;
}

std::vector<std::wstring> NamesOf(const ParsedProfile& profile)
{
    std::vector<std::wstring> names;
    for (const auto& section : profile.sections) names.push_back(section.name);
    return names;
}

} // namespace

DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue,
                               LPWSTR returnedString, DWORD size, LPCWSTR fileName)
{
    const auto profile = Load(fileName);
    if (!profile) return CopyDefault(defaultValue, returnedString, size);
    SetLastError(ERROR_SUCCESS);
    if (appName == nullptr) return CopyList(NamesOf(*profile), returnedString, size);
    const ProfileSection* section = profile->FindSection(appName);
    if (section == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CopyDefault(defaultValue, returnedString, size);
    }
    if (keyName == nullptr) return CopyList(section->keys, returnedString, size);
    if (const ProfileEntry* entry = FindEntry(*section, keyName)) {
        return CopyString(entry->value, returnedString, size);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyDefault(defaultValue, returnedString, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR returnBuffer, DWORD size, LPCWSTR fileName)
{
    const auto profile = Load(fileName);
    if (!profile) return CopyList({}, returnBuffer, size);
    SetLastError(ERROR_SUCCESS);
    return CopyList(NamesOf(*profile), returnBuffer, size);
}

DWORD GetPrivateProfileSectionW(LPCWSTR appName, LPWSTR returnedString, DWORD size,
                                LPCWSTR fileName)
{
    const auto profile = Load(fileName);
    if (!profile) return CopyList({}, returnedString, size);
    SetLastError(ERROR_SUCCESS);
    const ProfileSection* section = appName != nullptr ? profile->FindSection(appName) : nullptr;
    if (section == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CopyList({}, returnedString, size);
    }
    std::vector<std::wstring> lines;
    for (const auto& entry : section->entries) lines.push_back(entry.line);
    return CopyList(lines, returnedString, size);
}
