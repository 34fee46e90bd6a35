#pragma once

#include <functional>
#include <string>

namespace YenoCommonNative {

// The line rules that every calibration table file shares: comments after
// ";", ideographic spaces as blanks, blank lines skipped, blanks, tabs and
// commas trimmed at both ends. Each reader adds its own parser, record shape
// and messages on top.
class TableFileReader
{
public:
    enum class Result {
        Read,           // the whole file, or up to where the handler stopped
        CannotRead,     // the file cannot be opened, or reading it failed
        SeparatorsOnly, // a line held nothing but commas, blanks and tabs
    };
    // Gets each data line, cleaned; returns false to stop reading.
    using LineHandler = std::function<bool(const std::string& line)>;

    // Reads the file named by `path` as text (CR LF counts as LF) and hands
    // its data lines to `handler` in file order.
    static Result Read(const std::wstring& path, const LineHandler& handler);

    enum class Line { Skip, Data, SeparatorsOnly };
    // Applies the rules to one line (without its line break), in place.
    static Line Clean(std::string& line);

    // kind + "のファイル(" + path + suffix; kind and suffix are UTF-8 and
    // come out in the system ANSI code page, ansiPath is already in it.
    static std::string Message(const char* kind, const std::string& ansiPath, const char* suffix);
};

} // namespace YenoCommonNative
