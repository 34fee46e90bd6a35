#include "win32/Profile.h"

#include <cerrno>
#include <cstdio>
#include <cwctype>
#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

#include "LastError.h"
#include "YenoPlatform/NativePath.h"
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
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f'; }

std::wstring Trim(const std::wstring& text, std::size_t begin, std::size_t end)
{
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Case is folded with the Unicode rules of the C library, independent of the
// process's locale.
wchar_t FoldCase(wchar_t c)
{
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (unicode != static_cast<locale_t>(0)) return static_cast<wchar_t>(towupper_l(c, unicode));
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

bool SameName(const std::wstring& a, const wchar_t* b)
{
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == L'\0' || FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return b[i] == L'\0';
}

bool ReadBytes(LPCWSTR fileName, std::string& bytes)
{
    const std::string path = YenoPlatform::NativePath(fileName);
    if (path.empty()) return YenoPlatform::Fail(ERROR_FILE_NOT_FOUND, false);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return YenoPlatform::FailFromErrno(false);
    char chunk[4096];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, count);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        errno = error;
        return YenoPlatform::FailFromErrno(false);
    }
    return true;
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
                text.push_back(static_cast<wchar_t>(0x10000 + ((first - 0xD800) << 10) +
                                                    (second - 0xDC00)));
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

std::wstring Decode(const std::string& bytes)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        return DecodeUtf16Le(bytes, 2);
    }
    if (bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF') {
        return DecodeMultiByte(CP_UTF8, bytes, 3);
    }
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

ProfileSection* FindSection(std::vector<ProfileSection>& sections, const wchar_t* name)
{
    for (auto& section : sections) {
        if (SameName(section.name, name)) return &section;
    }
    return nullptr;
}

std::vector<ProfileSection> Parse(const std::wstring& text)
{
    std::vector<ProfileSection> sections;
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
            if (FindSection(sections, name.c_str()) != nullptr) {
                // A later section of a name already seen is ignored whole.
                current = nullptr;
            } else {
                sections.push_back({name, {}});
                current = &sections.back();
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
        current->entries.push_back(std::move(entry));
    }
    return sections;
}

bool Load(LPCWSTR fileName, std::vector<ProfileSection>& sections)
{
    if (fileName == nullptr) return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, false);
    std::string bytes;
    if (!ReadBytes(fileName, bytes)) return false;
    sections = Parse(Decode(bytes));
    return true;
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
    SetLastError(ERROR_MORE_DATA);
    return size - 1;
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
        SetLastError(ERROR_MORE_DATA);
        return 0;
    }
    list.copy(buffer, size - 2);
    buffer[size - 2] = L'\0';
    buffer[size - 1] = L'\0';
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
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

std::vector<std::wstring> NamesOf(const std::vector<ProfileSection>& sections)
{
    std::vector<std::wstring> names;
    for (const auto& section : sections) names.push_back(section.name);
    return names;
}

} // namespace

DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue,
                               LPWSTR returnedString, DWORD size, LPCWSTR fileName)
{
    std::vector<ProfileSection> sections;
    if (!Load(fileName, sections)) return CopyDefault(defaultValue, returnedString, size);
    SetLastError(ERROR_SUCCESS);
    if (appName == nullptr) return CopyList(NamesOf(sections), returnedString, size);
    const ProfileSection* section = FindSection(sections, appName);
    if (section == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CopyDefault(defaultValue, returnedString, size);
    }
    if (keyName == nullptr) {
        std::vector<std::wstring> keys;
        for (const auto& entry : section->entries) {
            bool seen = false;
            for (const auto& key : keys) seen = seen || SameName(key, entry.key.c_str());
            if (!seen) keys.push_back(entry.key);
        }
        return CopyList(keys, returnedString, size);
    }
    for (const auto& entry : section->entries) {
        if (SameName(entry.key, keyName)) return CopyString(entry.value, returnedString, size);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyDefault(defaultValue, returnedString, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR returnBuffer, DWORD size, LPCWSTR fileName)
{
    std::vector<ProfileSection> sections;
    if (!Load(fileName, sections)) return CopyList({}, returnBuffer, size);
    SetLastError(ERROR_SUCCESS);
    return CopyList(NamesOf(sections), returnBuffer, size);
}

DWORD GetPrivateProfileSectionW(LPCWSTR appName, LPWSTR returnedString, DWORD size,
                                LPCWSTR fileName)
{
    std::vector<ProfileSection> sections;
    if (!Load(fileName, sections)) return CopyList({}, returnedString, size);
    SetLastError(ERROR_SUCCESS);
    const ProfileSection* section = appName != nullptr ? FindSection(sections, appName) : nullptr;
    if (section == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CopyList({}, returnedString, size);
    }
    std::vector<std::wstring> lines;
    for (const auto& entry : section->entries) lines.push_back(entry.line);
    return CopyList(lines, returnedString, size);
}
