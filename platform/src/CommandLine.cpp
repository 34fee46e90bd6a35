// The command line as one text, and its splitting by the Windows rules.
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "LastError.h"
#include "YenoPlatform/NativePath.h"
#include "win32/Error.h"
#include "win32/Shell.h"
#include "win32/System.h"

using YenoPlatform::Fail;

namespace {

bool IsBlank(wchar_t character)
{
    return character == L' ' || character == L'\t';
}

// Quotes one argument so that the splitting below gives it back unchanged:
// backslashes count only before a quote, where they are doubled.
std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        if (character == L'"') {
            result.append(backslashes * 2 + 1, L'\\');
        } else {
            result.append(backslashes, L'\\');
        }
        backslashes = 0;
        result += character;
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

std::wstring BuildCommandLine()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring line;
    std::size_t start = 0;
    bool first = true;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos) end = bytes.size();
        const std::wstring argument = YenoPlatform::WidePath(bytes.substr(start, end - start));
        if (!first) line += L' ';
        // The program name is read without escapes, so it is only enclosed.
        line += first ? (argument.find_first_of(L" \t") == std::wstring::npos
                             ? argument
                             : L"\"" + argument + L"\"")
                      : Quoted(argument);
        first = false;
        start = end + 1;
    }
    return line;
}

// The program name: up to the next quote when it starts with one, else up
// to the first blank; backslashes are plain characters.
const wchar_t* ReadProgramName(const wchar_t* p, std::wstring& name)
{
    if (*p == L'"') {
        for (++p; *p != L'\0' && *p != L'"'; ++p) name += *p;
        if (*p == L'"') ++p;
    } else {
        for (; *p != L'\0' && !IsBlank(*p); ++p) name += *p;
    }
    return p;
}

// One later argument: 2n backslashes and a quote give n backslashes and
// open or close quoting, 2n+1 give n and a literal quote; two quotes inside
// quoting give one literal quote; other backslashes are plain.
const wchar_t* ReadArgument(const wchar_t* p, std::wstring& argument)
{
    bool quoted = false;
    std::size_t backslashes = 0;
    for (; *p != L'\0'; ++p) {
        if (*p == L'\\') {
            ++backslashes;
            continue;
        }
        if (*p == L'"') {
            argument.append(backslashes / 2, L'\\');
            if (backslashes % 2 == 1) {
                argument += L'"';
            } else if (quoted && p[1] == L'"') {
                argument += L'"';
                ++p;
            } else {
                quoted = !quoted;
            }
            backslashes = 0;
            continue;
        }
        argument.append(backslashes, L'\\');
        backslashes = 0;
        if (IsBlank(*p) && !quoted) break;
        argument += *p;
    }
    argument.append(backslashes, L'\\');
    return p;
}

} // namespace

LPWSTR GetCommandLineW()
{
    static std::once_flag once;
    static std::wstring* line = nullptr;
    std::call_once(once, [] { line = new std::wstring(BuildCommandLine()); });
    return line->data();
}

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argumentCount)
{
    if (argumentCount == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    std::vector<std::wstring> arguments;
    if (commandLine == nullptr || commandLine[0] == L'\0') {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        arguments.emplace_back(path);
    } else {
        std::wstring name;
        const wchar_t* p = ReadProgramName(commandLine, name);
        arguments.push_back(std::move(name));
        for (;;) {
            while (IsBlank(*p)) ++p;
            if (*p == L'\0') break;
            std::wstring argument;
            p = ReadArgument(p, argument);
            arguments.push_back(std::move(argument));
        }
    }
    // One block: the pointers, a null one, then the texts.
    std::size_t characters = 0;
    for (const auto& argument : arguments) characters += argument.size() + 1;
    const std::size_t pointerBytes = (arguments.size() + 1) * sizeof(LPWSTR);
    auto* block = static_cast<unsigned char*>(
        LocalAlloc(LMEM_FIXED, pointerBytes + characters * sizeof(wchar_t)));
    if (block == nullptr) return nullptr;
    auto* pointers = reinterpret_cast<LPWSTR*>(block);
    auto* text = reinterpret_cast<wchar_t*>(block + pointerBytes);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        pointers[i] = text;
        std::wmemcpy(text, arguments[i].c_str(), arguments[i].size() + 1);
        text += arguments[i].size() + 1;
    }
    pointers[arguments.size()] = nullptr;
    *argumentCount = static_cast<int>(arguments.size());
    return pointers;
}
