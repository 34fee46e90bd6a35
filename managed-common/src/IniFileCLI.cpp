/*
 * Answers each host query by building a native reader over the stored file name, asking it once
 * and converting the result to host strings. Names go in as wide text; only the single-value read
 * comes back as narrow bytes that need decoding.
 */
#include "YenoCommonCLI/IniFileCLI.h"

#include "YenoCommonNative/IniFile.h"
#include "YenoCommonNative/NativeString.h"

using System::Ref;
using System::String;
using YenoCommonCLI::IniFileCLI;

IniFileCLI::IniFileCLI(String fileName) : fileName_(std::move(fileName)) {}

std::wstring IniFileCLI::SystemStringToNativeString(const String& text)
{
    return text.ToWide();
}

Ref<System::Collections::Generic::List<String>> IniFileCLI::SectionNames() const
{
    YenoCommonNative::IniFile file(SystemStringToNativeString(fileName_));
    auto names = System::gcnew<System::Collections::Generic::List<String>>();
    for (const auto& name : file.SectionNames()) names->Add(String::FromWide(name));
    return names;
}

String IniFileCLI::Read(const String& section, const String& key) const
{
    YenoCommonNative::IniFile file(SystemStringToNativeString(fileName_));
    // The narrow overload yields code-page bytes, so the value must be decoded before it can
    // become a host string.
    std::string value = file.Read<std::string>(SystemStringToNativeString(section),
                                               SystemStringToNativeString(key));
    return String::FromWide(YenoCommonNative::NativeString::SJISToWSTRING(value));
}

Ref<System::Collections::Generic::Dictionary<String, String>>
IniFileCLI::Read(const String& section) const
{
    YenoCommonNative::IniFile file(SystemStringToNativeString(fileName_));
    auto entries = System::gcnew<System::Collections::Generic::Dictionary<String, String>>();
    for (const auto& [key, value] : file.Read(SystemStringToNativeString(section))) {
        // Key and value are already wide here, so a character outside the code page survives,
        // unlike in the single-value read.
        entries->Add(String::FromWide(key), String::FromWide(value));
    }
    return entries;
}
