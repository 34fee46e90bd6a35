#pragma once

#include "YenoHost/Export.h"

#include "System/Collections/Generic/Dictionary.h"
#include "System/Collections/Generic/List.h"
#include "System/Object.h"
#include "System/String.h"

namespace YenoCommonCLI {

// Lets the host read any ini file with the rules of the native reader. Each
// call works on a fresh native reader and keeps nothing; a native failure
// (a missing file, say) reaches the host as the native exception itself.
class YENO_API IniFileCLI : public System::Object
{
public:
    // Nothing is tested or opened here.
    explicit IniFileCLI(System::String fileName);

    // The section names in file order, upper-cased.
    System::Ref<System::Collections::Generic::List<System::String>> SectionNames() const;
    // One cleaned value, empty when missing. It passes through the ANSI
    // code page, so characters the code page lacks do not survive.
    System::String Read(const System::String& section, const System::String& key) const;
    // Every entry of a section, keys upper-cased, added in ascending key order.
    System::Ref<System::Collections::Generic::Dictionary<System::String, System::String>>
    Read(const System::String& section) const;

private:
    static std::wstring SystemStringToNativeString(const System::String& text);

    System::String fileName_;
};

} // namespace YenoCommonCLI
