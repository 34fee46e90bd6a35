#pragma once

#include <map>
#include <string>
#include <vector>

namespace YenoCommonNative {

// Reads an initialisation file through the system's private-profile
// functions. Nothing is cached: every read goes to the file, so edits made
// between two reads are seen. Section and key names are upper-cased; a value
// ends before its first ';' and loses the spaces, ideographic spaces and
// tabs around it.
class IniFile
{
public:
    // The path must name an existing file that is not a directory.
    explicit IniFile(const std::wstring& path);

    // The absolute form of `path`, which must name an existing file that is
    // not a directory.
    static std::wstring FullPath(const std::wstring& path);

    // All section names in file order, upper-cased.
    std::vector<std::wstring> SectionNames() const;
    // Every entry of one section; of two keys that differ only in case, the
    // first line wins.
    std::map<std::wstring, std::wstring> Read(const std::wstring& section) const;
    // One value as std::wstring (empty when missing), int (whole integers
    // only) or std::string (in the ANSI code page).
    template <typename T> T Read(const std::wstring& section, const std::wstring& key) const;

private:
    std::wstring path_;
};

template <>
std::wstring IniFile::Read<std::wstring>(const std::wstring& section,
                                         const std::wstring& key) const;
template <> int IniFile::Read<int>(const std::wstring& section, const std::wstring& key) const;
template <>
std::string IniFile::Read<std::string>(const std::wstring& section, const std::wstring& key) const;

} // namespace YenoCommonNative
