/*
 * Compares a file on disk with what was asked to be written, either byte by byte or by counting
 * line ends. When something is lacking, the size of the gap is worked out and WhyNotTaken tries to
 * write as much into a temporary file in the same folder, to get the system's reason. That reason
 * describes the folder at the time of the check, not at the time of the first writing.
 */
#include "RecordCheck.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "YenoCommonNative/Exception.h"
#include "YenoPlatform/NativePath.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/Synch.h"

namespace Calibrate {
namespace {

// What a log whose length the run can not tell is probed with.
constexpr std::size_t UnknownLack = 64 * 1024;
// The trial data goes out in pieces of at most this size, so a large gap does not need a buffer as
// large.
constexpr std::size_t ProbePiece = 64 * 1024;

std::string LastErrorText()
{
    std::string text = YenoCommonNative::LastErrorMessage();
    // The system's full stop and line end are cut off because the text is placed inside brackets
    // and sentences.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text;
}

// The file's bytes; false when it can not be read.
bool ReadAll(const std::filesystem::path& path, std::string& content)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string Missing(const std::filesystem::path& path, std::size_t lack,
                    const std::string& folderName)
{
    return "missing (" + WhyNotTaken(path.parent_path(), lack, folderName) + ")";
}

} // namespace

// A file that is a true beginning of the text was cut short; any other difference means different
// content, for which room in the folder is no explanation. With 10 bytes expected and the first 4
// there, the line says "4 of 10 bytes" and the trial writes 6. An empty file is whole when the
// text is empty too.
RecordFile CheckTextFile(const std::filesystem::path& path, const std::string& text,
                         const std::string& folderName)
{
    RecordFile record{path, {}};
    std::string content;
    if (!ReadAll(path, content)) {
        record.problem = Missing(path, text.size(), folderName);
    } else if (content.size() < text.size() && text.starts_with(content)) {
        record.problem =
            (content.empty() ? "empty: 0" : "cut short: " + std::to_string(content.size())) +
            " of " + std::to_string(text.size()) + " bytes (" +
            WhyNotTaken(path.parent_path(), text.size() - content.size(), folderName) + ")";
    } else if (content != text) {
        record.problem = "not what the run measured: " + std::to_string(content.size()) +
                         " bytes where it wrote " + std::to_string(text.size());
    }
    return record;
}

RecordFile CheckLogFile(const std::filesystem::path& path, std::size_t lines,
                        const std::string& folderName)
{
    RecordFile record{path, {}};
    std::string content;
    if (!ReadAll(path, content)) {
        record.problem = Missing(path, UnknownLack, folderName);
        return record;
    }
    std::size_t whole = 0;
    // The search goes on 2 characters further, behind the pair just found, so each CR LF is
    // counted once.
    for (std::size_t at = content.find("\r\n"); at != std::string::npos;
         at = content.find("\r\n", at + 2)) {
        ++whole;
    }
    // Characters after the last CR LF are a line that was begun and not ended. The right count
    // alone is therefore not enough.
    const bool ended = content.empty() || content.ends_with("\r\n");
    if (whole == lines && ended) return record;
    // Must come before the gap is worked out: lines - whole is unsigned and would wrap round to a
    // huge number.
    if (whole > lines) {
        record.problem = "holds " + std::to_string(whole) + " lines, not " + std::to_string(lines);
        return record;
    }
    // The lines still to come, as long as those there.
    const std::size_t lack = whole == 0 ? UnknownLack : content.size() / whole * (lines - whole);
    // With 100 bytes in 4 of 10 lines the gap is 100 / 4 * 6 = 150 bytes. With all lines there and
    // a loose end behind them it comes to 0, so at least 1 byte is tried.
    record.problem =
        (content.empty() ? std::string("empty")
                         : "cut short: " + std::to_string(content.size()) + " bytes, " +
                               std::to_string(whole) + " of " + std::to_string(lines) + " lines") +
        " (" + WhyNotTaken(path.parent_path(), std::max<std::size_t>(lack, 1), folderName) + ")";
    return record;
}

// An empty folder path, as parent_path gives for a bare file name, stands for the current folder.
// The reason is fetched right after the failing call, before closing or deleting can replace the
// last error.
std::string WhyNotTaken(const std::filesystem::path& folder, std::size_t bytes,
                        const std::string& folderName)
{
    const std::wstring wideFolder = YenoPlatform::WidePath(folder.empty() ? "." : folder.string());
    wchar_t probe[MAX_PATH] = {};
    if (GetTempFileNameW(wideFolder.c_str(), L"yc", 0, probe) == 0)
        return folderName + " takes no new file now: " + LastErrorText();
    // GetTempFileNameW has already created the file, hence TRUNCATE_EXISTING, which opens a file
    // that exists.
    HANDLE file = CreateFileW(probe, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string reason;
    if (file == INVALID_HANDLE_VALUE) {
        reason = folderName + " takes no new file now: " + LastErrorText();
    } else {
        const std::vector<char> zeros(std::min(bytes, ProbePiece), 0);
        for (std::size_t at = 0; at < bytes && reason.empty();) {
            DWORD written = 0;
            const DWORD piece = static_cast<DWORD>(std::min(bytes - at, zeros.size()));
            // A write that succeeds with 0 bytes counts as a failure too; otherwise the loop would
            // go on for ever.
            if (!WriteFile(file, zeros.data(), piece, &written, nullptr) || written == 0)
                reason = folderName + " takes no more now: " + LastErrorText();
            at += written;
        }
        // Closing can report a failure that the writes did not. An earlier reason is kept, as it
        // is nearer to the cause.
        if (!CloseHandle(file) && reason.empty())
            reason = folderName + " takes no more now: " + LastErrorText();
    }
    DeleteFileW(probe);
    return reason.empty() ? "why can not be told: " + folderName + " takes as much now" : reason;
}

} // namespace Calibrate
