/*
 * Turns printf-style calls into finished texts and hands them to the two virtual writers, so a
 * derived sink deals with plain text alone. Progress also updates the open-line state; problems
 * leave it untouched.
 */
#include "ReportSink.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace Calibrate {
namespace {

// Reads the list twice, once to measure and once to write, hence the copy. The caller still has to
// end its own list. A format error gives a negative length and so an empty text.
std::string Formatted(const char* format, va_list arguments)
{
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

} // namespace

void ReportSink::Say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Formatted(format, arguments);
    va_end(arguments);
    WriteProgress(text);
    if (!text.empty()) lineOpen_ = text.back() != '\n';
}

void ReportSink::Complain(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Formatted(format, arguments);
    va_end(arguments);
    WriteProblem(text);
}

void ReportSink::EndLine()
{
    // Goes through Say, which also marks the line as closed, so a second call adds nothing.
    if (lineOpen_) Say("\n");
}

} // namespace Calibrate
