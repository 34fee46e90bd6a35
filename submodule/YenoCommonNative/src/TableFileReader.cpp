#include "YenoCommonNative/TableFileReader.h"

#include <fstream>

#include "YenoCommonNative/NativeString.h"
#include "YenoPlatform/NativePath.h"

namespace YenoCommonNative {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsSeparator(char c)
{
    return IsBlank(c) || c == ',';
}

// The two bytes of the Shift-JIS ideographic space become one blank. A
// blank never forms a new pair with its neighbours, so one pass from the
// left gives what searching again from the start after every replacement
// gives.
void ReplaceIdeographicSpaces(std::string& line)
{
    std::size_t out = 0;
    for (std::size_t in = 0; in < line.size(); ++in) {
        if (line[in] == '\x81' && in + 1 < line.size() && line[in + 1] == '\x40') {
            line[out++] = ' ';
            ++in;
        } else {
            line[out++] = line[in];
        }
    }
    line.resize(out);
}

} // namespace

TableFileReader::Line TableFileReader::Clean(std::string& line)
{
    const std::size_t comment = line.find(';');
    if (comment != std::string::npos) line.erase(comment);
    ReplaceIdeographicSpaces(line);

    std::size_t last = line.size();
    while (last > 0 && IsBlank(line[last - 1])) --last;
    if (last == 0) return Line::Skip;

    while (last > 0 && IsSeparator(line[last - 1])) --last;
    // Commas, blanks and tabs alone: there is no value to start from. The
    // readers report such a line as bad content.
    if (last == 0) return Line::SeparatorsOnly;
    std::size_t first = 0;
    while (IsSeparator(line[first])) ++first;
    line = line.substr(first, last - first);
    return Line::Data;
}

TableFileReader::Result TableFileReader::Read(const std::wstring& path, const LineHandler& handler)
{
    std::ifstream in(YenoPlatform::NativePath(path));
    if (!in.is_open()) return Result::CannotRead;
    std::string line;
    while (std::getline(in, line)) {
        // The file is text: a CR before the LF belongs to the line break.
        if (!in.eof() && !line.empty() && line.back() == '\r') line.pop_back();
        switch (Clean(line)) {
        case Line::Skip:
            continue;
        case Line::SeparatorsOnly:
            return Result::SeparatorsOnly;
        case Line::Data:
            if (!handler(line)) return Result::Read;
            break;
        }
    }
    // getline stops at the end of the file or at a failed read (a directory,
    // an I/O error); only the first is a complete read.
    if (in.bad() || !in.eof()) return Result::CannotRead;
    return Result::Read;
}

std::string TableFileReader::Message(const char* kind, const std::string& ansiPath,
                                     const char* suffix)
{
    using YenoCommonNative::NativeString;
    return NativeString::UTF8ToSJIS(std::string(kind) + "のファイル(") + ansiPath +
           NativeString::UTF8ToSJIS(suffix);
}

} // namespace YenoCommonNative
