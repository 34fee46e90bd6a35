#pragma once

#include <string>
#include <vector>

namespace YenoCommonNative {

// The Windows version, the executable, the command line and list-valued
// environment variables.
class Environment
{
public:
    static bool IsWindowsXPOrLater();
    static bool IsWindowsVistaOrLater();
    static bool IsWindows7OrLater();

    // Empty when the path cannot be read or does not fit 260 characters.
    static std::wstring GetExecutablePath();
    // The program path first; empty when the command line cannot be split.
    static std::vector<std::wstring> GetCommandLineArgs();
    // The variable's value split at ";", without empty pieces; empty when
    // the variable is not set.
    static std::vector<std::wstring> GetEnvironmentVariableList(const std::wstring& name);
    static std::vector<std::wstring> GetEnvironmentVariableList(const std::string& name);
};

} // namespace YenoCommonNative
