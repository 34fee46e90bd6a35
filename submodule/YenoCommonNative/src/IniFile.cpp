#include "YenoCommonNative/IniFile.h"

#include <cwctype>
#include <locale>
#include <sstream>

#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Win32.h"

namespace YenoCommonNative {
namespace {

constexpr DWORD PathLength = 260;
constexpr std::size_t NameLength = 128;
constexpr DWORD ValueLength = 2048;

// Every failure of the reader but a bad integer is a Win32 failure (code
// 12): its text ends with the system text of the last error, the function
// and the line of the throw. Where a name is too long the last error is set
// to ERROR_INVALID_PARAMETER first, so that text says why.

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\x3000' || c == L'\t';
}

// Blanks at the end go first, then those at the start.
std::wstring Trim(std::wstring text)
{
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    return text.substr(start);
}

std::wstring Upper(std::wstring text)
{
    for (auto& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

bool IsExistingFile(const wchar_t* path)
{
    return PathFileExistsW(path) && !PathIsDirectoryW(path);
}

// A name goes to the system through a buffer of 128 characters. A longer one
// is refused rather than cut, so that it cannot match another key.
std::wstring NameForLookup(const std::wstring& name)
{
    if (name.size() >= NameLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        ThrowWin32Error("", __FILE__, "YenoCommonNative::IniFile::Read", __LINE__);
    }
    return Upper(name);
}

// The NUL-separated strings of a list, up to the empty one that ends it.
template <typename Visit> void WalkList(const wchar_t* list, std::size_t length, Visit visit)
{
    std::size_t at = 0;
    while (at < length && list[at] != L'\0') {
        std::size_t end = at;
        while (end < length && list[end] != L'\0') ++end;
        visit(std::wstring(list + at, end - at));
        at = end + 1;
    }
}

} // namespace

IniFile::IniFile(const std::wstring& path) : path_(FullPath(path))
{
    if (!IsExistingFile(path_.c_str())) {
        ThrowWin32Error("No ini File", __FILE__, "YenoCommonNative::IniFile::IniFile", 52);
    }
}

std::wstring IniFile::FullPath(const std::wstring& path)
{
    wchar_t buffer[PathLength] = {};
    if (GetFullPathNameW(path.c_str(), PathLength, buffer, nullptr) == 0) {
        ThrowWin32Error("", __FILE__, "YenoCommonNative::IniFile::FullPath", __LINE__);
    }
    // A full path of 260 characters or more does not fit: the buffer stays
    // empty and names nothing.
    if (!IsExistingFile(buffer))
        ThrowWin32Error("", __FILE__, "YenoCommonNative::IniFile::FullPath", __LINE__);
    return buffer;
}

std::vector<std::wstring> IniFile::SectionNames() const
{
    wchar_t buffer[ValueLength] = {};
    if (GetPrivateProfileSectionNamesW(buffer, ValueLength, path_.c_str()) == ValueLength - 2) {
        ThrowWin32Error("", __FILE__, "YenoCommonNative::IniFile::SectionNames", __LINE__);
    }
    std::vector<std::wstring> names;
    WalkList(buffer, ValueLength, [&names](std::wstring name) { names.push_back(Upper(name)); });
    return names;
}

std::map<std::wstring, std::wstring> IniFile::Read(const std::wstring& section) const
{
    wchar_t buffer[ValueLength] = {};
    if (GetPrivateProfileSectionW(section.c_str(), buffer, ValueLength, path_.c_str()) ==
        ValueLength - 2) {
        ThrowWin32Error("", __FILE__, "YenoCommonNative::IniFile::Read", __LINE__);
    }
    std::map<std::wstring, std::wstring> entries;
    WalkList(buffer, ValueLength, [&entries](const std::wstring& line) {
        const std::size_t equals = line.find(L'=');
        std::wstring key = Upper(line.substr(0, equals));
        std::wstring value;
        if (equals != std::wstring::npos) {
            const std::size_t comment = line.find(L';', equals + 1);
            value = line.substr(equals + 1, comment == std::wstring::npos ? std::wstring::npos
                                                                          : comment - equals - 1);
        }
        // emplace keeps what is there: the first line of a key wins.
        entries.emplace(Trim(std::move(key)), Trim(std::move(value)));
    });
    return entries;
}

template <>
std::wstring IniFile::Read<std::wstring>(const std::wstring& section, const std::wstring& key) const
{
    const std::wstring sectionName = NameForLookup(section);
    const std::wstring keyName = NameForLookup(key);
    wchar_t buffer[ValueLength] = {};
    const DWORD count = GetPrivateProfileStringW(sectionName.c_str(), keyName.c_str(), L"", buffer,
                                                 ValueLength, path_.c_str());
    // 2047 means the value was cut. 2046 would still fit, but the two are
    // refused alike.
    if (count == ValueLength - 1 || count == ValueLength - 2) {
        ThrowWin32Error("", __FILE__, "YenoCommonNative::IniFile::Read", __LINE__);
    }
    std::wstring value(buffer, count);
    // There is no escape for ';' and quotes do not protect it.
    const std::size_t comment = value.find(L';');
    if (comment != std::wstring::npos) value.erase(comment);
    if (value.empty()) return {};
    return Trim(std::move(value));
}

template <> int IniFile::Read<int>(const std::wstring& section, const std::wstring& key) const
{
    std::wistringstream stream(Read<std::wstring>(section, key));
    stream.imbue(std::locale::classic());
    int number = 0;
    stream >> number;
    if (stream.fail() || !stream.eof()) {
        ThrowYenoError("IniFile Read Error", YENO_ERROR_FORMAT, __FILE__,
                       "YenoCommonNative::IniFile::Read", __LINE__);
    }
    return number;
}

template <>
std::string IniFile::Read<std::string>(const std::wstring& section, const std::wstring& key) const
{
    return NativeString::WSTRINGToSJIS(Read<std::wstring>(section, key));
}

} // namespace YenoCommonNative
