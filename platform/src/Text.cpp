#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <string>
#include <vector>

#include "LastError.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/Text.h"

using YenoPlatform::Fail;

namespace {

// Set when the thread's descriptors are closed at its end; a conversion
// that runs after that, in a destructor of the thread's exit, opens its own.
thread_local bool threadDescriptorsClosed = false;

// The conversion descriptors of the calling thread, one per pair of
// codesets, opened at first use and closed when the thread ends. iconv keeps
// state in a descriptor, so a descriptor is never shared between threads.
class ThreadDescriptors
{
public:
    ~ThreadDescriptors()
    {
        for (const auto& open : open_) {
            if (open.descriptor != Failed()) iconv_close(open.descriptor);
        }
        threadDescriptorsClosed = true;
    }

    // The descriptor, or (iconv_t)-1 for a pair iconv does not know.
    iconv_t Get(const std::string& to, const std::string& from)
    {
        for (const auto& open : open_) {
            if (open.to == to && open.from == from) return open.descriptor;
        }
        open_.push_back({to, from, iconv_open(to.c_str(), from.c_str())});
        return open_.back().descriptor;
    }

    static iconv_t Failed() { return reinterpret_cast<iconv_t>(-1); }

private:
    struct Open
    {
        std::string to;
        std::string from;
        iconv_t descriptor;
    };
    std::vector<Open> open_;
};

class Converter
{
public:
    Converter(const std::string& to, const std::string& from)
    {
        if (threadDescriptorsClosed) {
            descriptor_ = iconv_open(to.c_str(), from.c_str());
            owned_ = true;
        } else {
            thread_local ThreadDescriptors descriptors;
            descriptor_ = descriptors.Get(to, from);
            // A conversion starts from the initial shift state.
            if (IsOpen()) iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        }
    }
    ~Converter()
    {
        if (owned_ && IsOpen()) iconv_close(descriptor_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return descriptor_ != ThreadDescriptors::Failed(); }

    enum class Stop { Done, Invalid, Incomplete };

    // Converts as far as it can, appending to `output`; `input` and
    // `inputLeft` are advanced past what was converted.
    Stop Run(const char*& input, std::size_t& inputLeft, std::vector<char>& output)
    {
        char chunk[1024];
        while (inputLeft > 0) {
            char* out = chunk;
            std::size_t outLeft = sizeof chunk;
            const std::size_t result =
                iconv(descriptor_, const_cast<char**>(&input), &inputLeft, &out, &outLeft);
            output.insert(output.end(), chunk, out);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
            return errno == EINVAL ? Stop::Incomplete : Stop::Invalid;
        }
        return Stop::Done;
    }

private:
    iconv_t descriptor_;
    bool owned_ = false;
};

template <typename T> int CopyOut(const std::vector<T>& result, T* output, int outputCount)
{
    const int needed = static_cast<int>(result.size());
    if (outputCount == 0) return needed;
    if (needed > outputCount) {
        return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    }
    std::memcpy(output, result.data(), result.size() * sizeof(T));
    return needed;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByteStr, int multiByteCount,
                        LPWSTR wideCharStr, int wideCharCount)
{
    if (multiByteStr == nullptr || multiByteCount == 0 || multiByteCount < -1 ||
        wideCharCount < 0 || (wideCharCount > 0 && wideCharStr == nullptr)) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    if ((flags & ~MB_ERR_INVALID_CHARS) != 0) {
        return Fail(ERROR_INVALID_FLAGS, 0);
    }
    const std::string codeset = YenoPlatform::CodesetOfCodePage(codePage);
    Converter converter("WCHAR_T", codeset);
    if (codeset.empty() || !converter.IsOpen()) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    const std::size_t length = multiByteCount == -1 ? std::strlen(multiByteStr) + 1
                                                    : static_cast<std::size_t>(multiByteCount);
    const char* input = multiByteStr;
    std::size_t inputLeft = length;
    std::vector<char> bytes;
    while (inputLeft > 0) {
        if (converter.Run(input, inputLeft, bytes) == Converter::Stop::Done) break;
        if (flags & MB_ERR_INVALID_CHARS) {
            return Fail(ERROR_NO_UNICODE_TRANSLATION, 0);
        }
        // A byte that starts no valid character stands for one replacement
        // character; conversion goes on after it.
        const wchar_t replacement = 0xFFFD;
        const char* raw = reinterpret_cast<const char*>(&replacement);
        bytes.insert(bytes.end(), raw, raw + sizeof replacement);
        ++input;
        --inputLeft;
    }
    std::vector<wchar_t> wide(bytes.size() / sizeof(wchar_t));
    std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
    return CopyOut(wide, wideCharStr, wideCharCount);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wideCharStr, int wideCharCount,
                        LPSTR multiByteStr, int multiByteCount, LPCCH defaultChar,
                        LPBOOL usedDefaultChar)
{
    const bool toUtf8 = codePage == CP_UTF8;
    if (wideCharStr == nullptr || wideCharCount == 0 || wideCharCount < -1 || multiByteCount < 0 ||
        (multiByteCount > 0 && multiByteStr == nullptr) ||
        (toUtf8 && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    if ((flags & ~WC_ERR_INVALID_CHARS) != 0 || ((flags & WC_ERR_INVALID_CHARS) && !toUtf8)) {
        return Fail(ERROR_INVALID_FLAGS, 0);
    }
    const std::string codeset = YenoPlatform::CodesetOfCodePage(codePage);
    Converter converter(codeset, "WCHAR_T");
    if (codeset.empty() || !converter.IsOpen()) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    const std::size_t length = wideCharCount == -1 ? std::wcslen(wideCharStr) + 1
                                                   : static_cast<std::size_t>(wideCharCount);
    const char* input = reinterpret_cast<const char*>(wideCharStr);
    std::size_t inputLeft = length * sizeof(wchar_t);
    std::vector<char> result;
    if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
    while (inputLeft > 0) {
        if (converter.Run(input, inputLeft, result) == Converter::Stop::Done) break;
        if (flags & WC_ERR_INVALID_CHARS) {
            return Fail(ERROR_NO_UNICODE_TRANSLATION, 0);
        }
        // A character the code page lacks becomes its default character:
        // '?' unless the caller gave one, U+FFFD in UTF-8.
        if (toUtf8) {
            result.insert(result.end(), {'\xEF', '\xBF', '\xBD'});
        } else if (defaultChar != nullptr && defaultChar[0] != '\0') {
            result.insert(result.end(), defaultChar, defaultChar + std::strlen(defaultChar));
        } else {
            result.push_back('?');
        }
        if (usedDefaultChar != nullptr) *usedDefaultChar = TRUE;
        input += sizeof(wchar_t);
        inputLeft -= inputLeft < sizeof(wchar_t) ? inputLeft : sizeof(wchar_t);
    }
    return CopyOut(result, multiByteStr, multiByteCount);
}
