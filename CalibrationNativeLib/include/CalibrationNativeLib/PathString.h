#pragma once

#include <string>

namespace CalibrationNativeLib {

// A file path held in the form it was given (wide or system code page), with
// the other forms made on first request and kept. An empty form counts as not
// yet made. A conversion the system refuses leaves the form empty.
class PathString
{
public:
    explicit PathString(const std::string& path);
    explicit PathString(const char* path);
    explicit PathString(const std::wstring& path);
    explicit PathString(const wchar_t* path);

    std::wstring ToWide();
    std::string ToAnsi();
    std::string ToUtf8();

private:
    std::wstring wide_;
    std::string ansi_;
    std::string utf8_;
};

} // namespace CalibrationNativeLib
