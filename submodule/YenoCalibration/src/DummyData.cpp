#include "YenoCalibration/DummyData.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "YenoCommonNative/IniFile.h"
#include "YenoCommonNative/SharedHandle.h"
#include "YenoCommonNative/Utility.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoPlatform/NativePath.h"
#include "win32/Win32.h"

namespace YenoCalibration {
namespace {

constexpr std::size_t NameLength = 260;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool ParseField(std::string_view field, float& value)
{
    const char* end = field.data() + field.size();
    if (field.size() >= 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
        std::uint64_t whole = 0;
        const auto [rest, error] = std::from_chars(field.data() + 2, end, whole, 16);
        if (error != std::errc() || rest != end) return false;
        value = static_cast<float>(whole);
        return true;
    }
    // A stream reads an explicit plus sign; from_chars does not. One sign
    // only: "+-5" is no number.
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (!field.empty() && field.front() == '-') return false;
    }
    const auto [rest, error] = std::from_chars(field.data(), end, value);
    // Neither "inf" nor "nan" is a number a stream would read.
    return error == std::errc() && rest == end && std::isfinite(value);
}

using YenoCommonNative::ThrowWin32Error;

// A file that cannot be read, or a line or name the reader refuses; the
// last error tells which.
constexpr const char* BadData = "Can not read dummy data";

// The lines of the file, without their line breaks (a CR before the LF
// belongs to the break, as in a text-mode read).
std::vector<std::string> ReadLines(const std::wstring& path, const DummyDataSource& source,
                                   int line)
{
    // Only a regular file is a data file: the open of a FIFO waits for a
    // writer that may never come, and a device such as /dev/zero never
    // ends. A name that cannot be looked up (one that does not exist, a
    // folder without access) is left to the open, which tells why.
    std::error_code statusError;
    const auto status = std::filesystem::status(YenoPlatform::NativePath(path), statusError);
    if (!statusError && status.type() != std::filesystem::file_type::regular) {
        SetLastError(ERROR_INVALID_FUNCTION);
        ThrowWin32Error(BadData, __FILE__, source.function, line);
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) ThrowWin32Error(BadData, __FILE__, source.function, line);
    const YenoCommonNative::SharedHandle handle = YenoCommonNative::MakeSharedHandle(file);
    // A file already over the cap is refused without reading it; the read
    // below still stops at the cap for one that grows meanwhile.
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) &&
        static_cast<std::uint64_t>(size.QuadPart) > MaxDummyDataFileBytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        ThrowWin32Error(BadData, __FILE__, source.function, line);
    }

    std::string text;
    std::vector<std::uint8_t> chunk(64 * 1024);
    bool tooLarge = false;
    try {
        while (const DWORD count = YenoCommonNative::Utility::ReadFile(handle, chunk)) {
            // No data file comes near the cap; reading on would only fill
            // memory, also with a file that keeps growing while it is read.
            if (text.size() + count > MaxDummyDataFileBytes) {
                tooLarge = true;
                break;
            }
            text.append(chunk.begin(), chunk.begin() + count);
        }
    } catch (const YenoCommonNative::Exception&) {
        // The last error still tells why the read failed.
        ThrowWin32Error(BadData, __FILE__, source.function, line);
    }
    if (tooLarge) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        ThrowWin32Error(BadData, __FILE__, source.function, line);
    }

    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        else if (end > begin && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text, begin, end - begin);
        begin = next;
    }
    return lines;
}

// Appends the records of one file; every record holds exactly N values.
template <std::size_t N>
void ReadRecords(const std::wstring& path, const DummyDataSource& source, int line,
                 std::deque<std::array<float, N>>& queue)
{
    std::vector<float> values;
    for (const std::string& text : ReadLines(path, source, line)) {
        if (Trim(text).empty()) continue;
        values.clear();
        if (!ParseDummyDataLine(text, values) || values.size() != N) {
            SetLastError(ERROR_INVALID_DATA);
            ThrowWin32Error(BadData, __FILE__, source.function, line);
        }
        std::array<float, N> record;
        std::copy(values.begin(), values.end(), record.begin());
        queue.push_back(record);
    }
}

std::wstring FileName(const YenoCommonNative::IniFile& ini, const wchar_t* key, int index,
                      const DummyDataSource& source, int line)
{
    std::wstring name;
    if (!FormatDummyDataName(ini.Read<std::wstring>(L"offline", key), index, name)) {
        SetLastError(ERROR_INVALID_NAME);
        ThrowWin32Error(BadData, __FILE__, source.function, line);
    }
    return name;
}

} // namespace

bool ParseDummyDataLine(const std::string& line, std::vector<float>& out)
{
    if (!line.empty() && line.back() == ',') return false;
    std::string_view rest = line;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view field = Trim(rest.substr(0, comma));
        float value = 0.0f;
        if (field.empty() || !ParseField(field, value)) return false;
        out.push_back(value);
        if (comma == std::string_view::npos) return true;
        rest.remove_prefix(comma + 1);
    }
}

bool FormatDummyDataName(const std::wstring& pattern, int index, std::wstring& name)
{
    // Only a pattern known to take one int, or none, reaches the formatter.
    int conversions = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != L'%') continue;
        ++i;
        if (i < pattern.size() && pattern[i] == L'%') continue;
        while (i < pattern.size() &&
               std::wstring_view(L"-+ #0").find(pattern[i]) != std::wstring_view::npos) {
            ++i;
        }
        std::size_t width = 0;
        while (i < pattern.size() && pattern[i] >= L'0' && pattern[i] <= L'9') {
            width = width * 10 + static_cast<std::size_t>(pattern[i] - L'0');
            // No wider field fits into the name.
            if (width >= NameLength) return false;
            ++i;
        }
        if (i == pattern.size() || (pattern[i] != L'd' && pattern[i] != L'i')) return false;
        if (++conversions > 1) return false;
    }
    if (pattern.find(L'\0') != std::wstring::npos) return false;

    wchar_t buffer[NameLength] = {};
    if (swprintf_s(buffer, NameLength, pattern.c_str(), index) < 0) return false;
    name = buffer;
    return true;
}

void ReadDummyData(const DummyDataSource& source, std::deque<LabRecord>& labQueue,
                   std::deque<SpectrumRecord>& spectrumQueue)
{
    ReadDummyData(L"settings.ini", source, labQueue, spectrumQueue);
}

void ReadDummyData(const std::wstring& settings, const DummyDataSource& source,
                   std::deque<LabRecord>& labQueue, std::deque<SpectrumRecord>& spectrumQueue)
{
    const YenoCommonNative::IniFile ini(settings);
    const int chartNum = ini.Read<int>(L"offline", L"chartNum");
    for (int chart = 0; chart < chartNum; ++chart) {
        ReadRecords(FileName(ini, L"lab", chart, source, source.labLine), source, source.labLine,
                    labQueue);
        ReadRecords(FileName(ini, L"spectrum", chart, source, source.spectrumLine), source,
                    source.spectrumLine, spectrumQueue);
    }
    if (labQueue.size() != spectrumQueue.size()) {
        SetLastError(ERROR_INVALID_DATA);
        ThrowWin32Error("dummy data num is different", __FILE__, source.function, source.countLine);
    }
}

} // namespace YenoCalibration
